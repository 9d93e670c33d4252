#include "platform/physics/crowd_grid.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

namespace {

constexpr std::uint32_t kOut = 0xFFFFFFFFu;
// At most this many square cells per point, and a few for a tiny crowd: a
// crowd spread over a wide field gets wider cells instead of a huge empty
// grid.
constexpr double kCellsPerPoint = 4.0;
// A crowd this big has each cell cut in narrow columns (at most that many
// more cells): they cost a search nothing (a row's cells are one run of the
// sorted points) and keep it from reading points beside it. A few members
// gain nothing from them.
constexpr std::size_t kColumnsFromPoints = 64;
constexpr int kColumnsPerCell = 4;
constexpr double kFewCells = 16.0;

// Capacity grows at least twofold, so a count that creeps up (a crowd
// spreading over more cells) allocates a few times, not every step.
template <typename T>
void Reserve(std::vector<T>& list, std::size_t n) {
    if (list.capacity() < n) list.reserve(std::max(n, 2 * list.capacity()));
}

}  // namespace

void CrowdGrid::Build(const std::vector<float>& xs, const std::vector<float>& zs, float cellSize) {
    assert(xs.size() == zs.size());
    assert(cellSize > 0.0f && std::isfinite(cellSize));
    const std::size_t count = xs.size();
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
    bool any = false;
    std::size_t finite = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(zs[i])) continue;
        ++finite;
        if (!any) {
            minX = maxX = xs[i];
            minZ = maxZ = zs[i];
            any = true;
            continue;
        }
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minZ = std::min(minZ, zs[i]);
        maxZ = std::max(maxZ, zs[i]);
    }
    // Doubles for the span: two far-apart points must not overflow the count.
    const double spanX = static_cast<double>(maxX) - minX;
    const double spanZ = static_cast<double>(maxZ) - minZ;
    const int columnsPerCell = finite >= kColumnsFromPoints ? kColumnsPerCell : 1;
    const double cellsAtMost =
        std::max(kFewCells, kCellsPerPoint * columnsPerCell * static_cast<double>(count));
    double size = cellSize;
    const auto columnsOf = [spanX, columnsPerCell](double rowHeight) {
        return std::floor(spanX * columnsPerCell / rowHeight) + 1.0;
    };
    while (columnsOf(size) * (std::floor(spanZ / size) + 1.0) > cellsAtMost) size *= 2.0;
    _cellSize = static_cast<float>(size);
    _inverseCellSize = 1.0f / _cellSize;
    _columnWidth = static_cast<float>(size / columnsPerCell);
    _inverseColumnWidth = 1.0f / _columnWidth;
    _originX = minX;
    _originZ = minZ;
    _columns = static_cast<int>(columnsOf(size));
    _rows = static_cast<int>(std::floor(spanZ / size)) + 1;

    const std::size_t cells = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
    Reserve(_cellOf, count);
    _cellOf.resize(count);
    Reserve(_cellStart, cells + 1);
    _cellStart.assign(cells + 1, 0u);
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(zs[i])) {
            _cellOf[i] = kOut;
            continue;
        }
        const auto cell = static_cast<std::uint32_t>(Row(zs[i]) * _columns + Column(xs[i]));
        _cellOf[i] = cell;
        ++_cellStart[cell];
    }
    // Each cell's end; filled from the back, every start steps back onto
    // its cell's first point, and points stay ascending within a cell.
    for (std::size_t c = 1; c < cells; ++c) _cellStart[c] += _cellStart[c - 1];
    _cellStart[cells] = _cellStart[cells - 1];
    Reserve(_points, _cellStart[cells]);
    _points.resize(_cellStart[cells]);
    for (std::size_t i = count; i-- > 0;) {
        if (_cellOf[i] == kOut) continue;
        _points[--_cellStart[_cellOf[i]]] = static_cast<std::uint32_t>(i);
    }
}

}  // namespace platform
