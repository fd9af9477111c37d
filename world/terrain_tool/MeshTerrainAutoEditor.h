#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

class MeshTerrainConfig;

// Editor-time follow-up actions on a converted terrain: level-of-detail groups and their bounds,
// recolouring, normals and seam stitching.
class MeshTerrainAutoEditor : public Engine::MonoBehaviour {
    QV_COMPONENT(MeshTerrainAutoEditor)

public:
    MeshTerrainAutoEditor() = default;
    MeshTerrainAutoEditor(const MeshTerrainAutoEditor& other) = default;

    bool GetConfig();
    // Transition heights 1/3, 1/4 and 1/5 for levels 0, 1 and 2.
    void SetLODs();
    void RecalculateLODsBounds();
    // With the settings' brightness range: every run draws new brightness values.
    void SetVertexColor();
    // Undoes an earlier stitching.
    void RecalculateNormals();
    void RecalculateSeamlessTerrains();
    // Colliders and export are made elsewhere; these only look the settings up.
    void SetColliders();
    void ExportTerrain();
    static std::string CreateFolder(const std::string& parentPath, const std::string& folderName);

private:
    bool TerrainExists() const;

    Engine::Ref<MeshTerrainConfig> _meshTerrainConfig;
};
