/*
 * Keeps the list of live cameras and does their maths. Awake puts a camera into a shared registry,
 * OnDestroy or the destructor takes it out, and main and allCameras filter that list on demand.
 * The conversions are layered: pixelRect feeds aspect, aspect feeds the projection, and screen
 * conversions pass through viewport space. No matrix is cached, so a call sees the fields and
 * transform as they are at that moment. GeometryUtility turns a world-to-projection matrix into
 * six planes and tests boxes against them.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Holds plain pointers and owns none, so a camera must leave the list before its memory goes.
std::vector<Camera*>& Registry()
{
    static std::vector<Camera*> all;
    return all;
}
} // namespace

Camera::Camera() = default;
// m_Registered is not copied: the copy is not in the registry until its own Awake. The target
// texture is shared, not duplicated. A new field has to be added here by hand.
Camera::Camera(const Camera& other) : Behaviour(other)
{
    fieldOfView = other.fieldOfView;
    nearClipPlane = other.nearClipPlane;
    farClipPlane = other.farClipPlane;
    orthographic = other.orthographic;
    orthographicSize = other.orthographicSize;
    depth = other.depth;
    cullingMask = other.cullingMask;
    clearFlags = other.clearFlags;
    backgroundColor = other.backgroundColor;
    rect = other.rect;
    layerCullDistances = other.layerCullDistances;
    layerCullSpherical = other.layerCullSpherical;
    renderShadows = other.renderShadows;
    targetTexture = other.targetTexture;
    m_Aspect = other.m_Aspect;
}

Camera::~Camera()
{
    // Covers a camera destroyed while still registered; its pointer would otherwise dangle in the
    // list.
    if (m_Registered) std::erase(Registry(), this);
    if (s_Current == this) s_Current = nullptr;
}

void Camera::Awake()
{
    if (!m_Registered) {
        Registry().push_back(this);
        m_Registered = true;
    }
}

void Camera::OnDestroy()
{
    if (m_Registered) {
        std::erase(Registry(), this);
        // Clearing the flag stops the destructor erasing again and lets a later Awake register the
        // camera anew.
        m_Registered = false;
    }
    if (s_Current == this) s_Current = nullptr;
}

Camera* Camera::main()
{
    for (Camera* c : Registry()) {
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras()
{
    std::vector<Camera*> result;
    for (Camera* c : Registry()) {
        if (c->isActiveAndEnabled()) result.push_back(c);
    }
    std::stable_sort(result.begin(), result.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return result;
}

Rect Camera::pixelRect() const
{
    const float w = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    const float h = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    // Both edges are clamped, not the size, so a rect hanging off the target is cut. With x 0.5
    // and width 1 on 800 pixels, the edges are 0.5 and 1, giving x 400 and width 400.
    const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const
{
    // Zero or less means no override, which is how ResetAspect works.
    if (m_Aspect > 0.0f) return m_Aspect;
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const
{
    const Transform* t = transform();
    // Unit scale keeps camera-space z in world units, as the clip planes and returned depths
    // expect.
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const
{
    const float nearZ = std::max(nearClipPlane, 1e-5f);
    const float farZ = std::max(farClipPlane, nearZ + 1e-4f);
    if (orthographic) {
        const float h = orthographicSize;
        const float w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearZ, farZ);
    }
    return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f), aspect(), nearZ, farZ);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const
{
    const Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(position);
    const Vector4 clip = projectionMatrix() * Vector4(v.x, v.y, v.z, 1.0f);
    // A point in the camera's own plane has no projection, so the centre is returned instead of
    // dividing by zero.
    if (std::fabs(clip.w) < 1e-12f) return {0.5f, 0.5f, v.z};
    // Maps -1..1 to 0..1. The z is the camera-space distance, not clip depth, so
    // ViewportToWorldPoint can undo this.
    return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, v.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const
{
    const Rect r = pixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const
{
    const Rect r = pixelRect();
    return {r.width > 0 ? (p.x - r.x) / r.width : 0.0f, r.height > 0 ? (p.y - r.y) / r.height : 0.0f, p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const
{
    const float nx = p.x * 2.0f - 1.0f;
    const float ny = p.y * 2.0f - 1.0f;
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, p.z};
    } else {
        // Half the view height at distance 1. At 60 degrees it is about 0.577, so the top edge at
        // z 10 lies 5.77 above the axis. The clamp matches projectionMatrix, keeping the two
        // inverse.
        const float t = std::tan(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f) * Mathf::Deg2Rad * 0.5f);
        local = {nx * t * aspect() * p.z, ny * t * p.z, p.z};
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(local);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

Ray Camera::ViewportPointToRay(const Vector3& p) const
{
    const Vector3 onNear = ViewportToWorldPoint({p.x, p.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform()->forward());
    // Perspective rays fan out from the camera position; orthographic ones above are parallel.
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

bool Camera::Render() { return RenderSystem::RenderCamera(*this); }

float Camera::CullDistanceForLayer(int layer) const
{
    if (layer < 0 || layer >= 32) return farClipPlane;
    const float d = layerCullDistances[static_cast<std::size_t>(layer)];
    return d > 0.0f ? std::min(d, farClipPlane) : farClipPlane;
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera)
{
    return CalculateFrustumPlanes(camera.worldToProjectionMatrix());
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m)
{
    // A clip-space point is inside when -w <= x <= w, and likewise for y and z. Each inequality is
    // a sum or difference of the last row and another, read as a plane.
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    const Vector4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) {
        const Vector3 n(rows[i].x, rows[i].y, rows[i].z);
        const float len = n.magnitude();
        Plane p;
        if (len > 0.0f) {
            p.normal = n / len;
            p.distance = rows[i].w / len;
        }
        planes[static_cast<std::size_t>(i)] = p;
    }
    return planes;
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& b)
{
    for (const Plane& p : planes) {
        // How far the box extends along the normal. A centre 3 behind the plane with reach 2 gives
        // -1, so the box is wholly outside. A box outside near a frustum corner can still pass.
        const float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                            std::fabs(p.normal.z) * b.extents.z;
        if (p.GetDistanceToPoint(b.center) + reach < 0.0f) return false;
    }
    return true;
}

} // namespace Engine
