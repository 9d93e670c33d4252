// SpatialGrid::Validate: the cells checked against the items they list.

#include <cmath>
#include <string>
#include <string_view>

#include "platform/core/invariant.h"
#include "platform/physics/spatial_grid.h"

namespace platform {

namespace {

// Recomputes what a build should have derived from the stored boxes and compares it with what the
// grid holds. A first pass over the items settles each one's listing kind and adds up how many
// listings the gridded ones need. A second pass walks the occupied cells and checks every listing
// against its item's range, and the hash table and query stamps come last. The order matters:
// later steps index arrays and use totals that earlier checks have settled.
constexpr std::string_view kGrid = "SpatialGrid";
// As in spatial_grid.cpp: 21 bits per coordinate, offset to be positive.
constexpr int kCoordinateBits = 21;
// Has to match kCoordinateLimit in spatial_grid.cpp, or decoded coordinates shift against the
// ranges they are compared with.
constexpr int kCoordinateOffset = 1 << 20;
constexpr std::uint64_t kEmptySlot = ~std::uint64_t{0};

// Undoes CellKey for one axis: x sits at shift 42, y at 21, z at 0. A stored field of 1048579
// gives back coordinate 3, and 0 gives -1048576.
int CoordinateOf(std::uint64_t key, int shift) {
    const std::uint64_t mask = (std::uint64_t{1} << kCoordinateBits) - 1;
    return static_cast<int>((key >> shift) & mask) - kCoordinateOffset;
}

bool IsFiniteBox(const Aabb& box) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(box.min[i]) || !std::isfinite(box.max[i])) return false;
    }
    return true;
}

// Subjects for the message (made only when a check fails).
std::string Item(std::uint32_t item) { return "item " + std::to_string(item); }
std::string Cell(std::uint32_t cell) { return "cell " + std::to_string(cell); }

}  // namespace

void SpatialGrid::Validate() const {
    const std::size_t items = _boxes.size();
    PLATFORM_INVARIANT(_listing.size() == items, kGrid, "the listing kinds do not match the items");
    std::size_t listings = 0;
    std::size_t large = 0;
    for (std::uint32_t item = 0; item < items; ++item) {
        const bool finite = IsFiniteBox(_boxes[item]);
        const Listing listing = _listing[item];
        if (listing == Listing::Out) {
            PLATFORM_INVARIANT(!finite, kGrid, "a finite box is left out", Item(item));
            continue;
        }
        PLATFORM_INVARIANT(finite, kGrid, "a non-finite box is listed", Item(item));
        // Without cells, finite items are marked Large but _large stays empty, so this branch
        // skips the cursor and the range checks below.
        if (_withoutCells) {
            PLATFORM_INVARIANT(listing == Listing::Large, kGrid,
                               "an item has cells in a grid without cells", Item(item));
            continue;
        }
        CellRange range;
        // The result can be ignored because the box was just found finite. A range of 4 by 4 by 4
        // cells counts 64 and stays gridded; 5 by 4 by 4 counts 80 and must be large.
        RangeOf(_boxes[item], range);
        const bool tooLarge = range.Count() > kMaxCellsPerItem;
        PLATFORM_INVARIANT(tooLarge == (listing == Listing::Large), kGrid,
                           "an item is kept aside as large or gridded wrongly", Item(item));
        if (listing == Listing::Large) {
            // Build appends large items in ascending order, so the running count doubles as the
            // position where this one must stand.
            PLATFORM_INVARIANT(large < _large.size() && _large[large] == item, kGrid,
                               "the large items' list is not every large item, in order",
                               Item(item));
            ++large;
            continue;
        }
        const CellRange& kept = _itemCells[item];
        for (int i = 0; i < 3; ++i) {
            PLATFORM_INVARIANT(kept.low[i] == range.low[i] && kept.high[i] == range.high[i], kGrid,
                               "an item's kept cell range is not its box's", Item(item));
        }
        listings += static_cast<std::size_t>(range.Count());
    }
    PLATFORM_INVARIANT(large == _large.size(), kGrid, "the large items' list holds extra entries");
    // Returns before the table and stamp checks, since BuildWithoutCells refreshes neither.
    if (_withoutCells) {
        PLATFORM_INVARIANT(_cellKeys.empty(), kGrid, "a grid without cells keeps cells");
        return;
    }

    // Every listing stands in a cell its item's range covers, once per cell;
    // with the total equal to the ranges' sizes, each item is in exactly the
    // cells it touches.
    const std::size_t cells = _cellKeys.size();
    // With no cells, the starts are empty before any build, or a single zero after one that
    // gridded nothing.
    PLATFORM_INVARIANT(_cellStarts.size() == cells + 1 || (cells == 0 && _cellStarts.size() <= 1),
                       kGrid, "cell starts do not match the cells");
    const std::size_t listed = cells == 0 ? 0 : _cellStarts[cells];
    PLATFORM_INVARIANT(listed == listings && _cellItems.size() == listings, kGrid,
                       "the cells hold more or fewer listings than the items' ranges cover");
    for (std::uint32_t cell = 0; cell < cells; ++cell) {
        const std::uint64_t key = _cellKeys[cell];
        // Comparing the index also catches a repeated key, as the lookup gives both cells the same
        // answer.
        PLATFORM_INVARIANT(FindCell(key) == cell, kGrid,
                           "the cell table does not find an occupied cell", Cell(cell));
        const int at[3] = {CoordinateOf(key, 2 * kCoordinateBits),
                           CoordinateOf(key, kCoordinateBits), CoordinateOf(key, 0)};
        const std::uint32_t start = _cellStarts[cell];
        const std::uint32_t end = _cellStarts[cell + 1];
        PLATFORM_INVARIANT(start <= end, kGrid, "cell starts go backwards", Cell(cell));
        for (std::uint32_t p = start; p < end; ++p) {
            const std::uint32_t item = _cellItems[p];
            PLATFORM_INVARIANT(item < items && _listing[item] == Listing::Gridded, kGrid,
                               "a cell lists an item that is not gridded", Item(item));
            PLATFORM_INVARIANT(p == start || _cellItems[p - 1] < item, kGrid,
                               "a cell's items are not ascending (one listed twice?)", Item(item));
            const CellRange& range = _itemCells[item];
            for (int i = 0; i < 3; ++i) {
                PLATFORM_INVARIANT(at[i] >= range.low[i] && at[i] <= range.high[i], kGrid,
                                   "an item is listed in a cell its box does not touch",
                                   Item(item));
            }
        }
    }
    // Every cell's key was found above, so an equal count leaves no slot for a stray key.
    std::size_t occupied = 0;
    for (const std::uint64_t key : _slotKeys) occupied += key != kEmptySlot ? 1 : 0;
    PLATFORM_INVARIANT(occupied == cells, kGrid,
                       "the cell table holds cells that are not occupied");
    PLATFORM_INVARIANT(_stamps.size() >= items, kGrid, "the query stamps do not cover the items");
    for (std::uint32_t item = 0; item < items; ++item) {
        // With _stamp at 5, an item stamped 7 would be skipped by the second query from now as
        // already reported.
        PLATFORM_INVARIANT(_stamps[item] <= _stamp, kGrid,
                           "an item is stamped by a query yet to come", Item(item));
    }
}

}  // namespace platform
