#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Material;
class Mesh;
class Texture2D;

// What one frame draws, gathered from the scene by the render system and handed to a back-end.
// Pointers are valid for the duration of the Render call only.

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4x4 model;
    float sortDistance = 0.0f;   // squared distance from the camera
    bool castShadows = true;
    bool receiveShadows = true;
};

struct DynamicVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

// World-space geometry built on the CPU each frame (particles, lines); unlit and blended.
struct DynamicDraw {
    const Material* material = nullptr;
    std::vector<DynamicVertex> vertices;
    std::vector<std::uint32_t> indices;
};

struct CameraView {
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 position;
    Rect pixelRect;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    const Material* skybox = nullptr;
    float farClip = 1000.0f;
    bool shadows = false;
    std::vector<DrawItem> opaque;        // sorted by material, then mesh, for instancing
    std::vector<DrawItem> transparent;   // back to front
    std::vector<DynamicDraw> dynamic;
    std::vector<DrawItem> shadowCasters;
};

struct SceneLighting {
    bool hasSun = false;
    Vector3 sunDirection{0.0f, -1.0f, 0.0f};   // the way the light travels
    Color sunColor = Color::black();           // colour times intensity
    bool sunShadows = false;
    float shadowStrength = 1.0f;
    Color ambient;
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor;
    float fogDensity = 0.0f;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    float shadowDistance = 0.0f;
    int shadowResolution = 1024;
};

struct UiVertex {
    Vector2 position;   // screen pixels, origin bottom-left
    Vector2 uv;
    Color32 color;
};

struct UiBatch {
    const Texture2D* texture = nullptr;   // null draws with white
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// The UI pass: textured, coloured triangles in draw order.
struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;

    // Corners bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const Texture2D* texture, const Vector2 (&corners)[4], const Vector2 (&uvs)[4], Color32 color);
    void AddTriangle(const Texture2D* texture, const UiVertex& a, const UiVertex& b, const UiVertex& c);
    std::size_t QuadCount() const { return indices.size() / 6; }
    void Clear();

private:
    void Reserve(const Texture2D* texture, std::uint32_t indexCount);
};

struct RenderFrame {
    int width = 0;
    int height = 0;
    SceneLighting lighting;
    std::vector<CameraView> cameras;   // in depth order
    UiDrawList ui;
};

} // namespace Engine
