/*
 * Converts between grid positions and indices of a row-by-row array, and copies a thinned box out
 * of such an array by walking a single index through it.
 */
#include "world/terrain_tool/ToolMatrix.h"

#include "core/common/Debugging.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace Brindlecap {

int Tool_Matrix::OneDimArray_GetIndex_From_TwoDimArray(int xSize, int /*ySize*/, int xIndex, int yIndex)
{
    return xIndex + xSize * yIndex;
}

std::array<int, 2> Tool_Matrix::OneDimArray_To_TwoDimArray_GetIndex(int xSize, int /*ySize*/, int oneDimIndex)
{
    // Index 0 is the origin for any width. A zero width gets the same answer, which keeps the
    // modulo below from dividing by zero.
    if (oneDimIndex == 0 || xSize == 0) return {0, 0};
    const int y = static_cast<int>(std::floor(static_cast<float>(oneDimIndex) / static_cast<float>(xSize)));
    return {oneDimIndex % xSize, y};
}

std::vector<Engine::Vector3> Tool_Matrix::OneDimArray_BoxSelect_To_OneDimArray(
    int inputXSize, int /*inputYSize*/, const std::vector<Engine::Vector3>* oneDimArray, int outputResoX,
    int outputResoZ, int from_x, int from_y, int to_x, int /*to_y*/, int resolutionLODDivider)
{
    const std::int64_t count = outputResoX > 0 && outputResoZ > 0
                                   ? static_cast<std::int64_t>(outputResoX) * static_cast<std::int64_t>(outputResoZ)
                                   : 0;
    // Sized in full at once, so a null source still returns count vertices and a caller can rely
    // on the length.
    std::vector<Engine::Vector3> result(static_cast<std::size_t>(count));
    if (!oneDimArray) return result;
    const std::vector<Engine::Vector3>& source = *oneDimArray;
    const std::int64_t w = inputXSize, d = resolutionLODDivider;
    // Both are flat indices, and rowEnd is exclusive: with w 9, from_x 2 and from_y 1 the walk
    // starts at 11.
    std::int64_t cur = from_x + static_cast<std::int64_t>(from_y) * w;
    std::int64_t rowEnd = to_x + static_cast<std::int64_t>(from_y) * w;
    for (std::int64_t i = 0; i < count; ++i) {
        if (cur < 0 || cur >= static_cast<std::int64_t>(source.size())) {
            // The walk stands still from here on, so every later element would fail alike.
            Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "",
                                     fmt::format("[Tool_Matrix] {} >= {}\n\nindex outside the source grid; {} of {} "
                                                 "vertices left at zero",
                                                 source.size(), cur, count - i, count));
            break;
        }
        result[static_cast<std::size_t>(i)] = source[static_cast<std::size_t>(cur)];
        cur += d;
        if (cur >= rowEnd) {
            // Moves from past the row's end to from_x, d rows further on. With w 9, from_x 0, to_x
            // 5 and d 2, a row takes 0, 2 and 4; cur is then 6 and becomes 6 + 0 - 5 - 2 + 18 + 1
            // = 18, the start of row 2. It lands on from_x only if to_x - from_x - 1 is a multiple
            // of d.
            cur = cur + from_x - to_x - d + d * w + 1;
            rowEnd += d * w;
        }
    }
    return result;
}

} // namespace Brindlecap
