#include "platform/physics/spatial_grid.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

namespace {

// Cell coordinates are kept within 21 bits each so three fit one key; the
// far outside collapses onto the border cells, which stays correct, only
// slower.
constexpr int kCoordinateLimit = 1 << 20;
// No key has all bits set (the top bit of a key is always clear).
constexpr std::uint64_t kEmptySlot = ~std::uint64_t{0};
// A query spanning more cells than this scans the items instead.
constexpr std::int64_t kMaxQueryCells = 256;
constexpr std::size_t kFewItems = 16;

bool IsFinite(const Aabb& box) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(box.min[i]) || !std::isfinite(box.max[i])) return false;
    }
    return true;
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

// Fibonacci hashing: the top bits of the product depend on every bit of the
// key, so neighbouring cells spread over the table.
std::uint64_t SlotOf(std::uint64_t key, int bits) {
    return (key * 0x9E3779B97F4A7C15ull) >> (64 - bits);
}

// Sizes a working list for n entries. Capacity grows at least twofold, so a
// count that creeps up by one a frame (bodies crossing into new cells)
// allocates a few times, not every frame.
template <typename T, typename Value>
void AssignAhead(std::vector<T>& list, std::size_t n, Value value) {
    if (list.capacity() < n) list.reserve(std::max(n, 2 * list.capacity()));
    list.assign(n, value);
}
template <typename T>
void ResizeAhead(std::vector<T>& list, std::size_t n) {
    if (list.capacity() < n) list.reserve(std::max(n, 2 * list.capacity()));
    list.resize(n);
}

}  // namespace

std::int64_t SpatialGrid::CellRange::Count() const {
    // Callers only compare with small limits, so the count saturates. It
    // stops before the product could pass it: a box as wide as the clamped
    // world spans 2^21 cells an axis, and three such spans overflow int64.
    constexpr std::int64_t kSaturated = std::int64_t{1} << 42;
    std::int64_t count = 1;
    for (int i = 0; i < 3; ++i) {
        const std::int64_t span = static_cast<std::int64_t>(high[i]) - low[i] + 1;
        if (span <= 0) return 0;
        if (count > kSaturated / span) return kSaturated;
        count *= span;
    }
    return count;
}

int SpatialGrid::CellCoordinate(float value, int axis) const {
    // Floor by truncation, which compiles to plain instructions.
    const float scaled =
        std::clamp(value * _inverseCellSize[static_cast<std::size_t>(axis)],
                   -static_cast<float>(kCoordinateLimit), static_cast<float>(kCoordinateLimit - 1));
    int cell = static_cast<int>(scaled);
    if (static_cast<float>(cell) > scaled) --cell;
    return cell;
}

std::uint64_t SpatialGrid::CellKey(int x, int y, int z) {
    const auto bits = [](int c) {
        return static_cast<std::uint64_t>(std::int64_t{c} + kCoordinateLimit);
    };
    return (bits(x) << 42) | (bits(y) << 21) | bits(z);
}

bool SpatialGrid::RangeOf(const Aabb& box, CellRange& range) const {
    if (!IsFinite(box)) return false;
    for (int i = 0; i < 3; ++i) {
        range.low[i] = CellCoordinate(box.min[i], i);
        range.high[i] = CellCoordinate(box.max[i], i);
    }
    return true;
}

// --- the cell table ---

void SpatialGrid::PrepareTable(std::size_t cellsAtMost) {
    // At most half full, so probe runs stay short; it only ever grows.
    int bits = 4;
    while ((std::size_t{1} << bits) < 2 * cellsAtMost) ++bits;
    if (bits > _slotBits) {
        _slotKeys.resize(std::size_t{1} << bits);
        _slotCells.resize(std::size_t{1} << bits);
        _slotBits = bits;
    }
    std::fill(_slotKeys.begin(), _slotKeys.end(), kEmptySlot);
    _slotMask = _slotKeys.size() - 1;
}

std::uint32_t SpatialGrid::FindCell(std::uint64_t key) const {
    if (_slotKeys.empty()) return kNoCell;
    for (std::uint64_t slot = SlotOf(key, _slotBits);; slot = (slot + 1) & _slotMask) {
        if (_slotKeys[slot] == key) return _slotCells[slot];
        if (_slotKeys[slot] == kEmptySlot) return kNoCell;
    }
}

std::uint32_t SpatialGrid::FindOrAddCell(std::uint64_t key) {
    for (std::uint64_t slot = SlotOf(key, _slotBits);; slot = (slot + 1) & _slotMask) {
        if (_slotKeys[slot] == key) return _slotCells[slot];
        if (_slotKeys[slot] == kEmptySlot) {
            const auto cell = static_cast<std::uint32_t>(_cellKeys.size());
            _slotKeys[slot] = key;
            _slotCells[slot] = cell;
            _cellKeys.push_back(key);
            return cell;
        }
    }
}

// --- build ---

void SpatialGrid::Build(const std::vector<Aabb>& boxes, float cellSize, float cellHeight) {
    assert(cellSize > 0.0f && std::isfinite(cellSize) && "grid cells need a positive size");
    _cellSize = cellSize;
    const float height = cellHeight > 0.0f && std::isfinite(cellHeight) ? cellHeight : cellSize;
    _inverseCellSize = {1.0f / cellSize, 1.0f / height, 1.0f / cellSize};
    Take(boxes);
    ResizeAhead(_itemCells, boxes.size());
    AssignAhead(_stamps, boxes.size(), 0u);
    _stamp = 0;
    if (boxes.size() <= kFewItems) {
        ListWithoutCells(boxes);
        return;
    }
    _withoutCells = false;

    std::size_t listings = 0;
    for (std::uint32_t item = 0; item < boxes.size(); ++item) {
        CellRange range;
        if (!RangeOf(boxes[item], range)) continue;
        const std::int64_t count = range.Count();
        if (count > kMaxCellsPerItem) {
            _listing[item] = Listing::Large;
            _large.push_back(item);
            continue;
        }
        _listing[item] = Listing::Gridded;
        _itemCells[item] = range;
        listings += static_cast<std::size_t>(count);
    }

    PrepareTable(listings);
    _listingCells.clear();
    _listingItems.clear();
    for (std::uint32_t item = 0; item < boxes.size(); ++item) {
        if (_listing[item] != Listing::Gridded) continue;
        const CellRange& range = _itemCells[item];
        for (int x = range.low[0]; x <= range.high[0]; ++x) {
            for (int y = range.low[1]; y <= range.high[1]; ++y) {
                for (int z = range.low[2]; z <= range.high[2]; ++z) {
                    _listingCells.push_back(FindOrAddCell(CellKey(x, y, z)));
                    _listingItems.push_back(item);
                }
            }
        }
    }

    // Group the listings by cell (a counting sort); items were listed in
    // ascending order and stay so within each cell.
    const std::size_t cells = _cellKeys.size();
    AssignAhead(_cellStarts, cells + 1, 0u);
    for (const std::uint32_t cell : _listingCells) ++_cellStarts[cell + 1];
    for (std::size_t c = 0; c < cells; ++c) _cellStarts[c + 1] += _cellStarts[c];
    ResizeAhead(_cellItems, _listingItems.size());
    for (std::size_t i = 0; i < _listingItems.size(); ++i) {
        // _cellStarts[c] walks forward while filling, then is restored below.
        _cellItems[_cellStarts[_listingCells[i]]++] = _listingItems[i];
    }
    for (std::size_t c = cells; c > 0; --c) _cellStarts[c] = _cellStarts[c - 1];
    if (cells > 0) _cellStarts[0] = 0;
}

void SpatialGrid::BuildWithoutCells(const std::vector<Aabb>& boxes) {
    Take(boxes);
    ListWithoutCells(boxes);
}

void SpatialGrid::Take(const std::vector<Aabb>& boxes) {
    ResizeAhead(_boxes, boxes.size());
    std::copy(boxes.begin(), boxes.end(), _boxes.begin());
    AssignAhead(_listing, boxes.size(), Listing::Out);
    _large.clear();
    _cellKeys.clear();
}

void SpatialGrid::ListWithoutCells(const std::vector<Aabb>& boxes) {
    for (std::uint32_t item = 0; item < boxes.size(); ++item) {
        if (IsFinite(boxes[item])) _listing[item] = Listing::Large;
    }
    _withoutCells = true;
}

// --- pairs and queries ---

void SpatialGrid::OverlappingPairs(std::vector<std::uint64_t>& pairs) const {
    const std::size_t cells = _cellKeys.size();
    for (std::size_t cell = 0; cell < cells; ++cell) {
        const std::uint32_t start = _cellStarts[cell];
        const std::uint32_t end = _cellStarts[cell + 1];
        for (std::uint32_t p = start; p < end; ++p) {
            const std::uint32_t i = _cellItems[p];
            for (std::uint32_t q = p + 1; q < end; ++q) {
                const std::uint32_t j = _cellItems[q];
                if (!_boxes[i].Overlaps(_boxes[j])) continue;
                // Two items sharing several cells are reported only in the
                // cell that holds the low corner of their overlap (floor
                // keeps order, so that is the larger of their low cells).
                const int* a = _itemCells[i].low;
                const int* b = _itemCells[j].low;
                const std::uint64_t low =
                    CellKey(std::max(a[0], b[0]), std::max(a[1], b[1]), std::max(a[2], b[2]));
                if (low != _cellKeys[cell]) continue;
                pairs.push_back(PairKey(i, j));
            }
        }
    }

    const auto meetsAll = [&](std::uint32_t large) {
        for (std::uint32_t other = 0; other < _boxes.size(); ++other) {
            if (other == large || _listing[other] == Listing::Out) continue;
            // Two large items meet once, from the lower one.
            if (_listing[other] == Listing::Large && other < large) continue;
            if (_boxes[large].Overlaps(_boxes[other])) pairs.push_back(PairKey(large, other));
        }
    };
    if (_withoutCells) {
        // Every item was kept aside (see Build).
        for (std::uint32_t item = 0; item < _boxes.size(); ++item) {
            if (_listing[item] == Listing::Large) meetsAll(item);
        }
        return;
    }
    for (const std::uint32_t large : _large) meetsAll(large);
}

void SpatialGrid::NextStamp() const {
    if (++_stamp == 0) {
        std::fill(_stamps.begin(), _stamps.end(), 0u);
        _stamp = 1;
    }
}

void SpatialGrid::Query(const Aabb& box, std::vector<std::uint32_t>& items) const {
    // A few items are quicker to test than cells are to look up.
    CellRange range;
    if (_withoutCells || !RangeOf(box, range) || range.Count() > kMaxQueryCells) {
        if (!IsFinite(box)) return;
        for (std::uint32_t item = 0; item < _boxes.size(); ++item) {
            if (_listing[item] != Listing::Out && _boxes[item].Overlaps(box)) items.push_back(item);
        }
        return;
    }
    NextStamp();
    for (int x = range.low[0]; x <= range.high[0]; ++x) {
        for (int y = range.low[1]; y <= range.high[1]; ++y) {
            for (int z = range.low[2]; z <= range.high[2]; ++z) {
                const std::uint32_t cell = FindCell(CellKey(x, y, z));
                if (cell == kNoCell) continue;
                for (std::uint32_t p = _cellStarts[cell]; p < _cellStarts[cell + 1]; ++p) {
                    const std::uint32_t item = _cellItems[p];
                    if (_stamps[item] == _stamp) continue;
                    _stamps[item] = _stamp;
                    if (_boxes[item].Overlaps(box)) items.push_back(item);
                }
            }
        }
    }
    for (const std::uint32_t large : _large) {
        if (_boxes[large].Overlaps(box)) items.push_back(large);
    }
}

}  // namespace platform
