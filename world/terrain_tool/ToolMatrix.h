#pragma once

#include "engine/math/Vector3.h"

#include <array>
#include <vector>

namespace Brindlecap {

// Index arithmetic of row-by-row grids stored in one array.
class Tool_Matrix {
public:
    // xIndex + xSize * yIndex.
    static int OneDimArray_GetIndex_From_TwoDimArray(int xSize, int ySize, int xIndex, int yIndex);
    // [index mod xSize, index / xSize].
    static std::array<int, 2> OneDimArray_To_TwoDimArray_GetIndex(int xSize, int ySize, int oneDimIndex);
    // Every resolutionLODDivider-th vertex of the box from (from_x, from_y) on, rows taken
    // resolutionLODDivider apart, until outputResoX * outputResoZ vertices are taken. A walk
    // that leaves the source is reported once and leaves the rest of the result zero.
    static std::vector<Engine::Vector3> OneDimArray_BoxSelect_To_OneDimArray(
        int inputXSize, int inputYSize, const std::vector<Engine::Vector3>* oneDimArray, int outputResoX,
        int outputResoZ, int from_x, int from_y, int to_x, int to_y, int resolutionLODDivider);
};

} // namespace Brindlecap
