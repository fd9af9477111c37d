/*
 * Lists the neighbouring pairs of a patch grid and, for each pair, replaces the normals and
 * colours of the border vertices on both sides with a common average. It works on the arrays kept
 * by the patch generators and then has them write those arrays to their meshes. Both patches
 * therefore need normals and colours beforehand, from processing or from loading. Recomputing
 * either one on a patch afterwards undoes the stitching.
 */
#include "world/terrain_tool/MeshTerrainPatchStitcher.h"

#include "core/common/Debugging.h"
#include "world/terrain_tool/ToolMatrix.h"

#include <fmt/format.h>

using Global::Debugging;

std::vector<MeshTerrainPatchStitcher::Pair> MeshTerrainPatchStitcher::StitchOrder(int NumberOfPatchesX,
                                                                                   int NumberOfPatchesZ,
                                                                                   int PatchCount)
{
    std::vector<Pair> pairs;
    for (int x = 0; x < NumberOfPatchesX; ++x) {
        for (int y = 0; y < NumberOfPatchesZ; ++y) {
            const int a = Brindlecap::Tool_Matrix::OneDimArray_GetIndex_From_TwoDimArray(NumberOfPatchesX,
                                                                                          NumberOfPatchesZ, x, y);
            // Relies on patches that follow each other along x having consecutive indices. The x
            // test stops the last patch of a row from pairing with the first of the next; the
            // count tests drop pairs reaching past the patches that exist.
            if (x + 1 < NumberOfPatchesX && a < PatchCount && a + 1 < PatchCount)
                pairs.push_back({a, a + 1, NeighborPosition::Side});
            // On the last row y + 1 lies outside the grid, and the comparison with PatchCount is
            // the only filter applied to c.
            const int c = Brindlecap::Tool_Matrix::OneDimArray_GetIndex_From_TwoDimArray(NumberOfPatchesX,
                                                                                          NumberOfPatchesZ, x, y + 1);
            if (a < PatchCount && c < PatchCount) pairs.push_back({a, c, NeighborPosition::Forward});
        }
    }
    return pairs;
}

void MeshTerrainPatchStitcher::StitchTerrain(
    const Table2D<std::shared_ptr<MeshTerrainPatchGenerator>>& NeighbouringPatches, int NumberOfPatchesX,
    int NumberOfPatchesZ)
{
    // The table's first index is the patch and the second the level, so without a level column
    // there is no column 0 to read below.
    if (NeighbouringPatches.GetLength(1) < 1) return;
    for (const Pair& pair : StitchOrder(NumberOfPatchesX, NumberOfPatchesZ, NeighbouringPatches.GetLength(0))) {
        const auto& a = NeighbouringPatches.at(pair.a, 0);
        const auto& b = NeighbouringPatches.at(pair.b, 0);
        // Empty table entries are skipped, leaving the neighbour's border on that side as it is.
        if (a && b) StitchTerrain(*a, *b, pair.direction);
    }
}

void MeshTerrainPatchStitcher::StitchTerrain(MeshTerrainPatchGenerator& PatchA, MeshTerrainPatchGenerator& PatchB,
                                             NeighborPosition Direction)
{
    // Collects index pairs first, A's vertex then B's, so the whole border can be checked before
    // anything is written. Diagonal adds no pairs: nothing is averaged and the arrays are just
    // written to the meshes again.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    if (Direction == NeighborPosition::Forward) {
        // A's last row meets B's first row. With 3 x 3 patches the pairs are 6-0, 7-1 and 8-2.
        for (int j = 0; j < PatchA.ResolutionX; ++j)
            pairs.emplace_back(static_cast<std::size_t>(j + PatchA.ResolutionX * (PatchA.ResolutionZ - 1)),
                               static_cast<std::size_t>(j));
    } else if (Direction == NeighborPosition::Side) {
        // A's last column meets B's first column. With two 3 x 3 patches the pairs are 2-0, 5-3
        // and 8-6.
        for (int i = 0; i < PatchA.ResolutionZ; ++i)
            pairs.emplace_back(static_cast<std::size_t>((i + 1) * PatchB.ResolutionX - 1),
                               static_cast<std::size_t>(i * PatchA.ResolutionX));
    }
    auto holds = [](const MeshTerrainPatchGenerator& p, std::size_t i) {
        return i < p.Normals.size() && i < p.VertexColors.size();
    };
    // One missing entry rejects the border as a whole, so a seam is never left half averaged.
    for (const auto& [ia, ib] : pairs) {
        if (!holds(PatchA, ia) || !holds(PatchB, ib)) {
            Debugging::Print(Debugging::MessageLevel::Error, "Cannot stitch terrain patches.",
                             fmt::format("A border vertex has no normal or colour ({} of {} / {} of {}).", ia,
                                         PatchA.Normals.size(), ib, PatchB.Normals.size()));
            return;
        }
    }
    for (const auto& [ia, ib] : pairs) {
        const Engine::Vector3 sum = PatchA.Normals[ia] + PatchB.Normals[ib];
        // The normalised sum is the mean direction. Normals that point in opposite ways cancel
        // out, and the length test avoids dividing by nearly zero by storing a zero normal
        // instead.
        const Engine::Vector3 n = sum.magnitude() <= 1e-5f ? Engine::Vector3::zero() : sum / sum.magnitude();
        PatchA.Normals[ia] = PatchB.Normals[ib] = n;
        const Engine::Color c = AverageColor(PatchA.VertexColors[ia], PatchB.VertexColors[ib]);
        PatchA.VertexColors[ia] = PatchB.VertexColors[ib] = c;
    }
    PatchA.OverrideNormals();
    PatchB.OverrideNormals();
    PatchA.OverrideVertexColors();
    PatchB.OverrideVertexColors();
}

// Midpoint of each channel, alpha included: 0.2 and 0.6 give 0.2 + 0.4 * 0.5 = 0.4.
Engine::Color MeshTerrainPatchStitcher::AverageColor(const Engine::Color& ColorA, const Engine::Color& ColorB)
{
    return {ColorA.r + (ColorB.r - ColorA.r) * 0.5f, ColorA.g + (ColorB.g - ColorA.g) * 0.5f,
            ColorA.b + (ColorB.b - ColorA.b) * 0.5f, ColorA.a + (ColorB.a - ColorA.a) * 0.5f};
}
