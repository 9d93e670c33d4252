#pragma once
// CrowdGrid: points on the ground plane (x, z) sorted into square cells of a
// uniform grid by a counting sort, so finding the points near a spot costs
// the points in a few cells. Rebuilt from scratch every crowd step; the
// storage is kept, so a steady rebuild allocates nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class CrowdGrid {
public:
    // Sorts point i = (xs[i], zs[i]) into rows about `cellSize` tall, cut
    // into cells as wide or, in a big crowd, a quarter as wide (a
    // positive size; a crowd spread far gets wider cells so that their count
    // stays near the number of points). Points that are not finite are left
    // out.
    void Build(const std::vector<float>& xs, const std::vector<float>& zs, float cellSize);

    // Appends every point in a cell that the rectangle [minX, maxX] x
    // [minZ, maxZ] touches: a superset of the points inside it, in cell
    // order, ascending within a cell.
    void Query(float minX, float minZ, float maxX, float maxZ,
               std::vector<std::uint32_t>& points) const {
        Visit(minX, minZ, maxX, maxZ, [&points](std::uint32_t point) { points.push_back(point); });
    }
    // Calls visit(point) for the same points in the same order, with no list
    // between: the crowd's moves filter them as they come.
    template <typename Visitor>
    void Visit(float minX, float minZ, float maxX, float maxZ, Visitor&& visit) const {
        if (_columns == 0 || !(minX <= maxX) || !(minZ <= maxZ)) return;
        // Wholly beside the grid: nothing there (clamping would find the border).
        const float endX = _originX + _columnWidth * static_cast<float>(_columns);
        const float endZ = _originZ + _cellSize * static_cast<float>(_rows);
        if (maxX < _originX || maxZ < _originZ || minX > endX || minZ > endZ) return;
        const int lowColumn = Column(minX);
        const int highColumn = Column(maxX);
        const int lowRow = Row(minZ);
        const int highRow = Row(maxZ);
        const std::uint32_t* starts = _cellStart.data();
        const std::uint32_t* points = _points.data();
        const auto columns = static_cast<std::size_t>(_columns);
        for (int row = lowRow; row <= highRow; ++row) {
            // A row's cells are adjacent in the sorted points: one run each.
            const std::size_t rowStart = static_cast<std::size_t>(row) * columns;
            const std::size_t first = rowStart + static_cast<std::size_t>(lowColumn);
            const std::size_t last = rowStart + static_cast<std::size_t>(highColumn);
            for (std::uint32_t p = starts[first]; p < starts[last + 1]; ++p) visit(points[p]);
        }
    }

    float cellSize() const { return _cellSize; }

private:
    // The cell column or row of a coordinate, clamped into the grid.
    int Column(float x) const {
        const float at = (x - _originX) * _inverseColumnWidth;
        // Clamped before the cast: a far-off query stays on the border cells.
        return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(_columns - 1)));
    }
    int Row(float z) const {
        const float at = (z - _originZ) * _inverseCellSize;
        return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(_rows - 1)));
    }

    float _originX = 0.0f;
    float _originZ = 0.0f;
    float _cellSize = 1.0f;  // a row's height
    float _inverseCellSize = 1.0f;
    float _columnWidth = 0.25f;
    float _inverseColumnWidth = 4.0f;
    int _columns = 0;
    int _rows = 0;
    std::vector<std::uint32_t> _cellOf;     // per point; kOut when left out
    std::vector<std::uint32_t> _cellStart;  // per cell, plus one past the end
    std::vector<std::uint32_t> _points;     // grouped by cell
};

}  // namespace platform
