#pragma once
// CrowdGrid: points on the ground plane (x, z) sorted into square cells of a
// uniform grid by a counting sort, so finding the points near a spot costs
// the points in a few cells. Rebuilt from scratch every crowd step; the
// storage is kept, so a steady rebuild allocates nothing.

#include <cstdint>
#include <vector>

namespace platform {

class CrowdGrid {
public:
    // Sorts point i = (xs[i], zs[i]) into cells about `cellSize` wide (a
    // positive size; a crowd spread far gets wider cells so that their count
    // stays near the number of points). Points that are not finite are left
    // out.
    void Build(const std::vector<float>& xs, const std::vector<float>& zs, float cellSize);

    // Appends every point in a cell that the rectangle [minX, maxX] x
    // [minZ, maxZ] touches: a superset of the points inside it, in cell
    // order, ascending within a cell.
    void Query(float minX, float minZ, float maxX, float maxZ,
               std::vector<std::uint32_t>& points) const;

    float cellSize() const { return _cellSize; }

private:
    // The cell column or row of a coordinate, clamped into the grid.
    int Column(float x) const;
    int Row(float z) const;

    float _originX = 0.0f;
    float _originZ = 0.0f;
    float _cellSize = 1.0f;
    float _inverseCellSize = 1.0f;
    int _columns = 0;
    int _rows = 0;
    std::vector<std::uint32_t> _cellOf;     // per point; kOut when left out
    std::vector<std::uint32_t> _cellStart;  // per cell, plus one past the end
    std::vector<std::uint32_t> _points;     // grouped by cell
};

}  // namespace platform
