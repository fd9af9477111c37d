#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class TerrainCollider;
}

class MeshTerrainConfig;

// Editor-time: converts the heightfield on its own object (or a flat area) into patch meshes
// under a new root, with the settings on the same object.
class MeshTerrainConverter : public Engine::MonoBehaviour {
    QV_COMPONENT(MeshTerrainConverter)

public:
    MeshTerrainConverter() = default;
    MeshTerrainConverter(const MeshTerrainConverter& other) = default;

    bool GetConfig();
    // The heightfield on this object; a flat area without one.
    bool ConvertTerrainToMesh();
    // False, with a report and nothing made, without settings or for resolutions below 2.
    bool ConvertTerrainToMesh(const Engine::TerrainCollider* TerrainToCopy);
    bool GenerateFlatTerrain();

private:
    Engine::Ref<MeshTerrainConfig> _meshTerrainConfig;
};
