#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view of the scene. Screen points are pixels from the bottom-left corner of the screen;
// viewport points are 0..1 across the camera's rect; the z of both is the distance in front
// of the camera along its forward axis. All maths works headless.
class Camera : public Behaviour {
    QV_COMPONENT(Camera)
public:
    Camera();
    Camera(const Camera& other);
    ~Camera() override;

    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;   // half the view height in world units
    float depth = 0.0f;              // lower depths draw first
    std::uint32_t cullingMask = ~0u;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};   // normalised viewport on the screen
    // Per layer: renderers farther than this are not drawn; 0 uses farClipPlane.
    std::array<float, 32> layerCullDistances{};
    // Distance to the camera position instead of along the forward axis.
    bool layerCullSpherical = false;
    // The per-camera shadow switch.
    bool renderShadows = true;
    // When set, the camera draws only into this texture, and only when Render is called; its
    // pixel rect is then the texture's size.
    std::shared_ptr<RenderTexture> targetTexture;

    // Draws this camera now (into targetTexture when set). False when the back-end cannot.
    bool Render();

    // Width over height of the pixel rect unless set.
    float aspect() const;
    void SetAspect(float value) { m_Aspect = value; }
    void ResetAspect() { m_Aspect = 0.0f; }

    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // World to camera space: the camera at the origin looking along +z (scale ignored).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // From the near plane through the point; z of the point is ignored.
    Ray ViewportPointToRay(const Vector3& position) const;
    Ray ScreenPointToRay(const Vector3& position) const;
    Ray ScreenPointToRay(const Vector2& position) const { return ScreenPointToRay(Vector3(position.x, position.y, 0)); }

    // The culling distance of a layer for this camera (far clip when unset).
    float CullDistanceForLayer(int layer) const;

    void Awake() override;
    void OnDestroy() override;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active objects, in depth order (ties keep creation order).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
    // The camera being rendered, null outside rendering.
    static Camera* current() { return s_Current; }
    static void SetCurrent(Camera* camera) { s_Current = camera; }

private:
    float m_Aspect = 0.0f;
    bool m_Registered = false;
    static inline Camera* s_Current = nullptr;
};

// Left, right, bottom, top, near, far; normals point into the frustum.
class GeometryUtility {
public:
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
    static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToProjection);
    // True when the box is inside or crosses the planes.
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

} // namespace Engine
