#pragma once
// SpatialGrid: the broad phase. World space is cut into equal cubic cells;
// each item (a box) is listed in every cell it touches, so finding the
// overlapping pairs costs about the number of items and nearby pairs, not all
// pairs. Occupied cells are found through a hash of their integer
// coordinates and their items are stored grouped by cell; a rebuild reuses
// the same storage frame after frame.
//
// An item that would span more than kMaxCellsPerItem cells is kept aside and
// tested against every other item instead. Items with a non-finite box are
// left out.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/physics/aabb.h"

namespace platform {

class SpatialGrid {
public:
    static constexpr float kDefaultCellSize = 2.0f;
    static constexpr std::int64_t kMaxCellsPerItem = 64;

    float cellSize() const { return _cellSize; }

    // Lists boxes[i] as item i in cells of the given edge (positive),
    // replacing what was listed. A positive cellHeight makes the cells that
    // tall instead (boxes on flat ground then touch fewer cells).
    void Build(const std::vector<Aabb>& boxes, float cellSize = kDefaultCellSize,
               float cellHeight = 0.0f);
    // Lists the boxes without cells: queries and pairs then test every one,
    // which is cheaper than cells when only a query or two will come.
    void BuildWithoutCells(const std::vector<Aabb>& boxes);
    std::size_t itemCount() const { return _boxes.size(); }

    // Appends (i << 32) | j with i < j, once, for every two listed items whose
    // boxes overlap (touching counts).
    void OverlappingPairs(std::vector<std::uint64_t>& pairs) const;
    // Appends every listed item whose box overlaps `box`, once each.
    void Query(const Aabb& box, std::vector<std::uint32_t>& items) const;

    // Stops the program with one line when the cells disagree with the items
    // (see platform/core/invariant.h): each finite item is listed in exactly
    // the cells its box touches or kept aside as large, the cell table finds
    // every occupied cell. Linear in the items, their listings and the table.
    void Validate() const;

private:
    friend struct SpatialGridTestAccess;  // tests that break an invariant on purpose

    struct CellRange {
        int low[3] = {0, 0, 0};
        int high[3] = {0, 0, 0};
        std::int64_t Count() const;
    };
    enum class Listing : std::uint8_t { Out, Gridded, Large };
    // Copies the boxes, every one Out, with no cells and no large items yet.
    void Take(const std::vector<Aabb>& boxes);
    // Marks every finite box Large (tested one by one).
    void ListWithoutCells(const std::vector<Aabb>& boxes);
    bool _withoutCells = false;
    static constexpr std::uint32_t kNoCell = 0xFFFFFFFFu;

    bool RangeOf(const Aabb& box, CellRange& range) const;
    int CellCoordinate(float value, int axis) const;
    static std::uint64_t CellKey(int x, int y, int z);
    std::uint32_t FindCell(std::uint64_t key) const;
    std::uint32_t FindOrAddCell(std::uint64_t key);
    void PrepareTable(std::size_t cellsAtMost);
    void NextStamp() const;

    float _cellSize = kDefaultCellSize;
    std::array<float, 3> _inverseCellSize{1.0f / kDefaultCellSize, 1.0f / kDefaultCellSize,
                                          1.0f / kDefaultCellSize};
    std::vector<Aabb> _boxes;
    std::vector<Listing> _listing;
    std::vector<CellRange> _itemCells;  // cells each gridded item touches
    std::vector<std::uint32_t> _large;

    // Open-addressing table from a cell's key to its index among the
    // occupied cells.
    std::vector<std::uint64_t> _slotKeys;
    std::vector<std::uint32_t> _slotCells;
    std::uint64_t _slotMask = 0;
    int _slotBits = 0;

    // Occupied cells: key, and where its items start in _cellItems (items
    // ascending within a cell).
    std::vector<std::uint64_t> _cellKeys;
    std::vector<std::uint32_t> _cellStarts;
    std::vector<std::uint32_t> _cellItems;
    // (cell, item) of every listing, in item order, while building.
    std::vector<std::uint32_t> _listingCells;
    std::vector<std::uint32_t> _listingItems;

    // Marks items already reported by the current query.
    mutable std::vector<std::uint32_t> _stamps;
    mutable std::uint32_t _stamp = 0;
};

}  // namespace platform
