/*
 * Runs follow-up actions on a converted terrain, using the settings component on the same object.
 * Each action starts with GetConfig, so the settings are looked up anew every time. The
 * level-of-detail actions work on the object tree under MeshTerrainRoot, while colours, normals
 * and stitching go through the patch generators held by TerrainGenerator. That generator must
 * therefore be bound first, by a conversion or by MeshTerrainConfig::InitializeReference.
 */
#include "world/terrain_tool/MeshTerrainAutoEditor.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "world/terrain_tool/MeshTerrainConfig.h"
#include "world/terrain_tool/MeshTerrainGenerator.h"
#include "world/terrain_tool/MeshTerrainPatchStitcher.h"
#include "world/terrain_tool/TerrainLodGroups.h"

#include <fmt/format.h>

#include <algorithm>

using Global::Debugging;

namespace {

void Report(std::string_view title, std::string_view content)
{
    Debugging::Print(Debugging::MessageLevel::Error, title, content);
}

} // namespace

bool MeshTerrainAutoEditor::GetConfig()
{
    _meshTerrainConfig = gameObject()->GetComponent<MeshTerrainConfig>();
    if (_meshTerrainConfig) return true;
    Report("Can't perform action.", "Mesh Terrain Config does not exist.");
    return false;
}

// Dereferences the settings unchecked, so GetConfig must have succeeded before the call. A
// generator whose mesh table has no elements counts as no terrain.
bool MeshTerrainAutoEditor::TerrainExists() const
{
    return _meshTerrainConfig->TerrainGenerator && _meshTerrainConfig->TerrainGenerator->TerrainMeshes.HasElements();
}

void MeshTerrainAutoEditor::SetLODs()
{
    if (!GetConfig()) return;
    Engine::GameObject* root = _meshTerrainConfig->MeshTerrainRoot.Get();
    // A missing or childless root ends this action silently, whereas RecalculateLODsBounds reports
    // a missing root.
    if (!root || root->transform()->childCount() == 0) return;
    TerrainLodGroups::Apply(root, _meshTerrainConfig->LODLevelCount);
}

void MeshTerrainAutoEditor::RecalculateLODsBounds()
{
    if (!GetConfig()) return;
    Engine::GameObject* root = _meshTerrainConfig->MeshTerrainRoot.Get();
    if (!root) {
        Report("Cannot recalculate LOD bounds", "Target mesh terrain does not exist.");
        return;
    }
    TerrainLodGroups::RecalculateBounds(root);
}

void MeshTerrainAutoEditor::SetVertexColor()
{
    if (!GetConfig()) return;
    if (!TerrainExists()) {
        Report("Cannot set Mesh Terrain Vertex Color", "Target mesh terrain doesn't exist");
        return;
    }
    MeshTerrainConfig& config = *_meshTerrainConfig;
    // The ramps and brightness range go to the patch generators first, because
    // CalculateVertexColors is given none of them.
    config.TerrainGenerator->SetVertexColorLibrary(config.TerrainColorsByHeight, config.TerrainColorsBySlope,
                                                   config.RandomBrightness);
    config.TerrainGenerator->CalculateVertexColors();
}

void MeshTerrainAutoEditor::RecalculateNormals()
{
    if (!GetConfig()) return;
    if (!TerrainExists()) {
        Report("Cannot recalculate normals.", "Target mesh terrain doesn't exist");
        return;
    }
    const auto& table = _meshTerrainConfig->TerrainGenerator->TerrainPatchGenerators();
    for (int p = 0; p < table.GetLength(0); ++p) {
        for (int l = 0; l < table.GetLength(1); ++l) {
            if (const auto& g = table.at(p, l)) g->RecalculateTerrainNormals();
        }
    }
}

void MeshTerrainAutoEditor::RecalculateSeamlessTerrains()
{
    if (!GetConfig()) return;
    if (!TerrainExists()) {
        Report("Cannot recalculate seamless normals.", "Target mesh terrain doesn't exist");
        return;
    }
    // The grid side comes from the settings rather than from the table, so it has to match the
    // patches the generator holds; InitializeReference sets it again when re-binding.
    const int n = _meshTerrainConfig->PreferredNumberOfRowAndColumnPatches;
    MeshTerrainPatchStitcher::StitchTerrain(_meshTerrainConfig->TerrainGenerator->TerrainPatchGenerators(), n, n);
}

void MeshTerrainAutoEditor::SetColliders() { GetConfig(); }

void MeshTerrainAutoEditor::ExportTerrain() { GetConfig(); }

// Only joins the two strings; nothing is made on disk. "A" and "A/" with "B" both give "A/B", and
// an empty parent gives "/B".
std::string MeshTerrainAutoEditor::CreateFolder(const std::string& parentPath, const std::string& folderName)
{
    if (!parentPath.empty() && parentPath.back() == '/') return parentPath + folderName;
    return parentPath + "/" + folderName;
}
