#pragma once

#include "core/utilities/MinMaxFloat.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "world/terrain_tool/MeshTerrainColor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Mesh;
}

// Builds and keeps the mesh of one level of detail of one terrain patch: triangles, texture
// coordinates, normals and the height-then-slope vertex colours.
class MeshTerrainPatchGenerator {
public:
    MeshTerrainPatchGenerator(std::shared_ptr<Engine::Mesh> TerrainMesh, std::vector<MeshTerrainColor> ColorByHeight,
                              std::vector<MeshTerrainColor> ColorBySlope, float MinHeight, float MaxHeight, int ResoX,
                              int ResoZ);

    std::shared_ptr<Engine::Mesh> TerrainMesh;
    // Row by row: index = z * ResolutionX + x, in terrain coordinates.
    std::vector<Engine::Vector3> Vertices;
    std::vector<Engine::Vector3> Normals;
    std::vector<Engine::Color> VertexColors;
    // 32-bit: the finest level of a default patch has more vertices than 16 bits reach.
    std::vector<std::uint32_t> Triangles;
    std::vector<Engine::Vector2> Uvs;
    int ResolutionZ = 0;
    int ResolutionX = 0;

    // Triangles, texture coordinates, mesh, normals and colours from Vertices.
    void ProcessMeshTerrain(int ResoX, int ResoZ);
    // Two clockwise (seen from above) triangles per quad.
    void GenerateTrianglesData(int resoX, int resoZ);
    // Every quad spans the texture once, mirrored from one quad to the next.
    void GenerateUvsData(int resoX, int resoZ);
    void GenerateTerrainMesh();
    void RecalculateTerrainNormals();
    void CalculateVertexColors();
    Engine::Color GetVertexColor(const Engine::Vector3& Vertex, const Engine::Vector3& Normal);
    void SetVertexColorLibrary(std::vector<MeshTerrainColor> ColorByHeight, std::vector<MeshTerrainColor> ColorBySlope,
                               const MinMaxFloat& RandomBrightness);
    void OverrideVertexColors();
    void OverrideNormals();
    // Vertices, normals and colours back from the mesh; the resolution from its vertex count.
    void LoadVerticesData();
    void CalculateResolution();
    void SetResolution(int ResoX, int ResoZ);
    void SetMinMaxHeight(float MinHeight, float MaxHeight);
    // A flat grid; the step is the size over the resolution, so it stops one step short.
    void GenerateVerticesData(float width, float length, int ResoX, int ResoZ);

    // Shared with the older converter, which builds its levels alike.
    static std::vector<std::uint32_t> BuildTriangles(int resoX, int resoZ);
    static std::vector<Engine::Vector2> BuildUvs(std::size_t vertexCount, int resoX, int resoZ);

    const std::vector<MeshTerrainColor>& colorByHeight() const { return _colorByHeight; }
    const std::vector<MeshTerrainColor>& colorBySlope() const { return _colorBySlope; }
    const std::optional<MinMaxFloat>& randomBrightness() const { return _randomBrightness; }
    float mainTerrainMinHeight() const { return _mainTerrainMinHeight; }
    float mainTerrainMaxHeight() const { return _mainTerrainMaxHeight; }

private:
    std::vector<MeshTerrainColor> _colorByHeight;
    std::vector<MeshTerrainColor> _colorBySlope;
    std::optional<MinMaxFloat> _randomBrightness;
    float _mainTerrainMaxHeight = 0.0f;
    float _mainTerrainMinHeight = 0.0f;
};
