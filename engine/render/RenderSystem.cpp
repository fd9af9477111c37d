/*
 * Turns the live scene into a RenderFrame and hands it to a replaceable back-end. Install ties
 * RenderNow to Runtime::onRender, and BuildFrame fills the frame: lighting first, because each
 * view reads it to decide on shadows, then one view per camera without a target texture, then the
 * UI overlay. A view is made by culling the registered renderers, sorting meshes into opaque and
 * transparent lists, and turning particles and lines into camera-facing quads. Draws hold raw mesh
 * and material pointers, so a frame must be consumed while those objects are alive.
 */
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <unordered_set>

namespace Engine {

namespace {

// Built on first use and never left empty, since SetBackend puts a null back-end in place of a
// null pointer; callers can therefore dereference it unchecked.
std::unique_ptr<RenderBackend>& Backend()
{
    static std::unique_ptr<RenderBackend> backend = std::make_unique<NullRenderBackend>();
    return backend;
}

// Starts as an empty function, so it has to be tested before it is called, as BuildFrame does.
RenderSystem::UiSource& Ui()
{
    static RenderSystem::UiSource source;
    return source;
}

// Fallback for particle systems and lines without a material. The static pointer keeps it alive,
// which the raw pointers stored in dynamic draws depend on.
const std::shared_ptr<Material>& ParticleMaterial()
{
    static const std::shared_ptr<Material> m = [] {
        auto mat = std::make_shared<Material>("Particles");
        mat->name = "Default-Particle";
        return mat;
    }();
    return m;
}

void AddBillboard(DynamicDraw& d, const Vector3& centre, const Vector3& right, const Vector3& up, float size,
                  Color32 color)
{
    // Indices count from the vertices already in the draw: with 8 present, this quad adds vertices
    // 8 to 11 and the triangles 8, 9, 10 and 8, 10, 11.
    const auto base = static_cast<std::uint32_t>(d.vertices.size());
    const Vector3 r = right * (size * 0.5f), u = up * (size * 0.5f);
    d.vertices.push_back({centre - r - u, {0, 0}, color});
    d.vertices.push_back({centre - r + u, {0, 1}, color});
    d.vertices.push_back({centre + r + u, {1, 1}, color});
    d.vertices.push_back({centre + r - u, {1, 0}, color});
    d.indices.insert(d.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Puts a whole particle system into one draw, and adds no draw when there is no system or no live
// particle.
void BuildParticles(const ParticleSystemRenderer& r, const Camera& cam, std::vector<DynamicDraw>& out)
{
    const auto* ps = r.GetComponent<ParticleSystem>();
    if (!ps || ps->particleCount() == 0) return;
    DynamicDraw d;
    d.material = r.sharedMaterial() ? r.sharedMaterial().get() : ParticleMaterial().get();
    // The camera's own axes span every quad, so all billboards lie parallel to the view plane and
    // need no rotation per particle.
    const Vector3 right = cam.transform()->right(), up = cam.transform()->up();
    const bool world = ps->simulationSpace == ParticleSystemSimulationSpace::World;
    for (const Particle& p : ps->GetParticles()) {
        Color c = p.startColor;
        // Alpha falls with the share of life left: a particle with 1 second left of 4 keeps a
        // quarter of its starting alpha.
        if (ps->fadeOut) c.a *= Mathf::Clamp01(p.remainingLifetime / p.startLifetime);
        // Only the centre goes through the transform. The quad's size is startSize in world units
        // in either simulation space.
        const Vector3 at = world ? p.position : r.transform()->TransformPoint(p.position);
        AddBillboard(d, at, right, up, p.startSize, Color32(c));
    }
    out.push_back(std::move(d));
}

// Draws the line as a ribbon with one quad per segment, so at least two points are needed.
void BuildLine(const LineRenderer& line, const Camera& cam, std::vector<DynamicDraw>& out)
{
    auto pts = line.WorldPositions();
    if (pts.size() < 2) return;
    // Repeating the first point closes the loop: 4 points become 5 entries and 4 segments.
    if (line.loop) pts.push_back(pts.front());
    DynamicDraw d;
    d.material = line.sharedMaterial() ? line.sharedMaterial().get() : ParticleMaterial().get();
    const Vector3 eye = cam.transform()->position();
    const float n = static_cast<float>(pts.size() - 1);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        // Progress goes by point index, not by length. With 5 points n is 4, so the second segment
        // runs from 0.25 to 0.5 however long it is.
        const float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
        const Vector3 dir = pts[i + 1] - pts[i];
        // The side vector is perpendicular to both the segment and the direction to the eye, which
        // turns the ribbon's flat face to the camera.
        Vector3 side = Vector3::Cross(dir, eye - pts[i]).normalized();
        // A segment pointing straight at the eye has no such perpendicular, so the world's up axis
        // is tried instead.
        if (side.sqrMagnitude() == 0.0f) side = Vector3::Cross(dir, Vector3::up()).normalized();
        // Widths are halved because the ribbon extends to both sides: from width 1 to 3, progress
        // 0.25 gives 1.5, so 0.75 each way.
        const float w0 = Mathf::Lerp(line.startWidth, line.endWidth, t0) * 0.5f;
        const float w1 = Mathf::Lerp(line.startWidth, line.endWidth, t1) * 0.5f;
        const Color32 c0(Color::Lerp(line.startColor, line.endColor, t0));
        const Color32 c1(Color::Lerp(line.startColor, line.endColor, t1));
        const auto base = static_cast<std::uint32_t>(d.vertices.size());
        d.vertices.push_back({pts[i] - side * w0, {t0, 0}, c0});
        d.vertices.push_back({pts[i] + side * w0, {t0, 1}, c0});
        d.vertices.push_back({pts[i + 1] + side * w1, {t1, 1}, c1});
        d.vertices.push_back({pts[i + 1] - side * w1, {t1, 0}, c1});
        d.indices.insert(d.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    out.push_back(std::move(d));
}

} // namespace

// Draws nothing and only records counts. The draw count covers opaque and transparent items,
// leaving out dynamic draws and shadow casters.
void NullRenderBackend::Render(const RenderFrame& frame)
{
    ++framesRendered;
    lastCameraCount = frame.cameras.size();
    lastDrawCount = 0;
    for (const CameraView& v : frame.cameras) lastDrawCount += v.opaque.size() + v.transparent.size();
    lastUiQuadCount = frame.ui.QuadCount();
}

void RenderSystem::Install()
{
    if (s_Installed) return;
    s_Installed = true;
    Runtime::onRender.AddListener([] {
        // A frame draws when the switch is off or a request is pending. The request is used up
        // before RenderNow runs, so one made while drawing counts for the next frame.
        s_LastDrawn = !s_RequestedOnly || s_Requested;
        s_Requested = false;
        if (s_LastDrawn) RenderNow();
    });
}

// The previous back-end is destroyed by the assignment, so references obtained earlier from
// backend() must not be kept across this call.
void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend)
{
    Backend() = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

RenderBackend& RenderSystem::backend() { return *Backend(); }

void RenderSystem::SetUiSource(UiSource source) { Ui() = std::move(source); }

// Collects the hidden levels of detail first, then runs each renderer through flag and mask tests
// before the ones that need its bounds.
void RenderSystem::Cull(const Camera& camera, std::vector<Renderer*>& visible)
{
    visible.clear();
    std::unordered_set<const Renderer*> lodHidden;
    for (const LODGroup* group : LODGroup::All()) {
        if (!group->enabled || !group->gameObject()->activeInHierarchy()) continue;
        const int shown = group->SelectLOD(camera);
        const auto& lods = group->GetLODs();
        // Members of every level except the shown one are hidden; a negative choice matches no
        // index, so the whole group is hidden.
        for (int i = 0; i < static_cast<int>(lods.size()); ++i) {
            if (i == shown) continue;
            for (const auto& r : lods[static_cast<std::size_t>(i)].renderers) {
                if (const Renderer* p = r.Get()) lodHidden.insert(p);
            }
        }
        // A renderer may be listed in several levels. If it is in levels 0 and 1 and level 1 is
        // shown, level 0 has just hidden it, and this takes it out again.
        if (shown >= 0) {
            for (const auto& r : lods[static_cast<std::size_t>(shown)].renderers) lodHidden.erase(r.Get());
        }
    }
    const auto planes = GeometryUtility::CalculateFrustumPlanes(camera);
    const Vector3 eye = camera.transform()->position();
    const Vector3 forward = camera.transform()->forward();
    for (Renderer* r : Renderer::All()) {
        if (!r->isActiveAndEnabled()) continue;
        const int layer = r->gameObject()->layer;
        if (!LayerMask::Contains(camera.cullingMask, layer)) continue;
        if (!lodHidden.empty() && lodHidden.count(r)) continue;
        const Bounds b = r->bounds();
        const float limit = camera.CullDistanceForLayer(layer);
        // A layer limit at or beyond the far plane needs no test of its own, since the frustum
        // test covers that distance.
        if (limit < camera.farClipPlane) {
            const Vector3 to = b.center - eye;
            // Spherical culling measures true distance, the other way depth along the view. A
            // centre 40 ahead and 30 aside is at 50 or 40, so a limit of 45 drops it only in the
            // spherical case.
            const float d = camera.layerCullSpherical ? to.magnitude() : Vector3::Dot(to, forward);
            if (d > limit) continue;
        }
        if (!GeometryUtility::TestPlanesAABB(planes, b)) continue;
        visible.push_back(r);
    }
}

namespace {

void BuildLighting(SceneLighting& l)
{
    // RenderNow reuses its frame, so without this reset a sun that has gone would keep lighting
    // later frames.
    l = SceneLighting{};
    if (Light* sun = Light::Sun()) {
        l.hasSun = true;
        l.sunDirection = sun->transform()->forward();
        l.sunColor = sun->color * sun->intensity;
        l.sunShadows = sun->shadows != LightShadows::None && QualitySettings::shadows != ShadowQuality::Disable &&
                       QualitySettings::shadowDistance > 0.0f;
        l.shadowStrength = Mathf::Clamp01(sun->shadowStrength);
    }
    l.ambient = RenderSettings::ambientLight * RenderSettings::ambientIntensity;
    l.fog = RenderSettings::fog;
    l.fogMode = RenderSettings::fogMode;
    l.fogColor = RenderSettings::fogColor;
    l.fogDensity = RenderSettings::fogDensity;
    l.fogStart = RenderSettings::fogStartDistance;
    l.fogEnd = RenderSettings::fogEndDistance;
    l.shadowDistance = QualitySettings::shadowDistance;
    // Requests outside the range are pulled to its ends: 100 becomes 256 and 8192 becomes 4096.
    l.shadowResolution = std::clamp(QualitySettings::shadowResolution, 256, 4096);
}

// Runs of one material and mesh become instanced draws. The runs go nearest first, and so do
// the items within a run, so the depth test spares the pixels of what they hide (the ground
// under a road and behind the houses).
void SortOpaque(std::vector<DrawItem>& items)
{
    // Comparing addresses serves only to bring equal materials and meshes together; distance then
    // orders the items inside each group.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.sortDistance < b.sortDistance;
    });
    struct Run {
        std::size_t first, count;
        float nearest;
    };
    // Kept between calls for its capacity, one per thread, so sorting a frame seldom allocates.
    static thread_local std::vector<Run> runs;
    runs.clear();
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i + 1;
        while (j < items.size() && items[j].material == items[i].material && items[j].mesh == items[i].mesh) ++j;
        // The items are already sorted by distance within a run, so the first one gives the
        // nearest. Squared distances 9, 16 for one pair and 4 for another give runs {0, 2, 9} and
        // {2, 1, 4}, and the second is then drawn first.
        runs.push_back({i, j - i, items[i].sortDistance});
        i = j;
    }
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.nearest < b.nearest; });
    static thread_local std::vector<DrawItem> sorted;
    sorted.clear();
    sorted.reserve(items.size());
    for (const Run& r : runs)
        sorted.insert(sorted.end(), items.begin() + static_cast<std::ptrdiff_t>(r.first),
                      items.begin() + static_cast<std::ptrdiff_t>(r.first + r.count));
    // The swap hands over the ordered items and leaves the old storage here for the next call.
    items.swap(sorted);
}

// Builds all that one camera draws. The lighting must already be filled in, as it decides whether
// shadow casters are gathered.
CameraView BuildView(Camera* cam, const SceneLighting& l)
{
    std::vector<Renderer*> visible;
    CameraView v;
    v.view = cam->worldToCameraMatrix();
    v.projection = cam->projectionMatrix();
    v.position = cam->transform()->position();
    v.pixelRect = cam->pixelRect();
    v.clearFlags = cam->clearFlags;
    v.backgroundColor = cam->backgroundColor;
    v.skybox = RenderSettings::skybox.get();
    v.farClip = cam->farClipPlane;
    v.shadows = l.sunShadows && cam->renderShadows;

    RenderSystem::Cull(*cam, visible);
    for (Renderer* r : visible) {
        // Marked before the mesh checks, so a renderer that passes culling counts as visible even
        // if it adds no draw, such as a shadows-only one.
        r->SetVisible(true);
        const Renderer::DrawKind kind = r->drawKind();
        if (kind == Renderer::DrawKind::Mesh) {
            auto* mr = static_cast<MeshRenderer*>(r);
            const Mesh* mesh = mr->DrawnMesh();
            if (!mesh || mesh->triangles().empty()) continue;
            // Shadows-only meshes stay out of the colour lists but are still picked up by the
            // caster loop below.
            if (mr->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
            DrawItem item;
            item.mesh = mesh;
            item.material = mr->sharedMaterial() ? mr->sharedMaterial().get() : Primitives::DefaultMaterial().get();
            item.model = mr->transform()->localToWorldMatrix();
            // Squared distance sorts the same way as distance and saves a square root. It is taken
            // to the model's origin, not to the centre of its bounds.
            item.sortDistance = (item.model.GetPosition() - v.position).sqrMagnitude();
            item.castShadows = mr->shadowCastingMode != ShadowCastingMode::Off;
            item.receiveShadows = mr->receiveShadows;
            if (item.material->renderQueue >= Material::TransparentQueue) v.transparent.push_back(item);
            else v.opaque.push_back(item);
        } else if (kind == Renderer::DrawKind::SkinnedMesh) {
            auto* sr = static_cast<SkinnedMeshRenderer*>(r);
            const Mesh* mesh = sr->DrawnMesh();
            if (!mesh || mesh->triangles().empty()) continue;
            if (sr->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
            DrawItem item;
            item.mesh = mesh;
            item.material = sr->sharedMaterial() ? sr->sharedMaterial().get() : Primitives::DefaultMaterial().get();
            // Skinned meshes supply their own draw matrix, which must be used here and in the
            // caster loop alike so that the shadow matches the body.
            item.model = sr->DrawMatrix();
            item.sortDistance = (item.model.GetPosition() - v.position).sqrMagnitude();
            item.castShadows = sr->shadowCastingMode != ShadowCastingMode::Off;
            item.receiveShadows = sr->receiveShadows;
            if (item.material->renderQueue >= Material::TransparentQueue) v.transparent.push_back(item);
            else v.opaque.push_back(item);
        } else if (kind == Renderer::DrawKind::Particles) {
            BuildParticles(*static_cast<ParticleSystemRenderer*>(r), *cam, v.dynamic);
        } else if (kind == Renderer::DrawKind::Line) {
            BuildLine(*static_cast<LineRenderer*>(r), *cam, v.dynamic);
        }
    }
    SortOpaque(v.opaque);
    // Blending needs what lies behind to be drawn first, so items go farthest first within a
    // render queue, and lower queues go before higher ones.
    std::sort(v.transparent.begin(), v.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        return a.sortDistance > b.sortDistance;
    });

    if (v.shadows) {
        const float reach = l.shadowDistance;
        // Goes through all renderers instead of the visible ones, because an object outside the
        // view can still throw its shadow into it.
        for (Renderer* r : Renderer::All()) {
            if (!r->isActiveAndEnabled() || r->shadowCastingMode == ShadowCastingMode::Off) continue;
            // Stays null for kinds other than the two mesh kinds, so particles and lines are
            // skipped below and cast no shadow.
            const Mesh* mesh = nullptr;
            Matrix4x4 model;
            if (r->drawKind() == Renderer::DrawKind::Mesh) {
                auto* mr = static_cast<MeshRenderer*>(r);
                mesh = mr->DrawnMesh();
                model = mr->transform()->localToWorldMatrix();
            } else if (r->drawKind() == Renderer::DrawKind::SkinnedMesh) {
                auto* sr = static_cast<SkinnedMeshRenderer*>(r);
                mesh = sr->DrawnMesh();
                model = sr->DrawMatrix();
            }
            if (!mesh || mesh->triangles().empty()) continue;
            // Measures to the nearest point of the box, so a large object whose centre is out of
            // reach still casts when its edge is within it.
            if (r->bounds().SqrDistance(v.position) > reach * reach) continue;
            DrawItem item;
            item.mesh = mesh;
            item.material = r->sharedMaterial() ? r->sharedMaterial().get() : Primitives::DefaultMaterial().get();
            item.model = model;
            v.shadowCasters.push_back(item);
        }
        // Equal meshes end up next to each other; distance plays no part in the order of casters.
        std::sort(v.shadowCasters.begin(), v.shadowCasters.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
    }
    return v;
}

} // namespace

void RenderSystem::BuildFrame(RenderFrame& frame)
{
    frame.width = Screen::width();
    frame.height = Screen::height();
    frame.cameras.clear();
    frame.ui.Clear();

    SceneLighting& l = frame.lighting;
    BuildLighting(l);

    // Views only ever set the flag, so it is cleared once before all of them. Clearing it per
    // camera would lose what earlier cameras saw.
    for (Renderer* r : Renderer::All()) r->SetVisible(false);

    for (Camera* cam : Camera::allCameras()) {
        if (cam->targetTexture) continue;   // drawn on request only
        frame.cameras.push_back(BuildView(cam, l));
    }

    if (Ui()) Ui()(frame.ui, frame.width, frame.height);
}

// Renders one camera outside the frame's pass, without UI. The result is the back-end's answer for
// a target texture and true for the screen.
bool RenderSystem::RenderCamera(Camera& camera)
{
    RenderFrame frame;
    frame.width = Screen::width();
    frame.height = Screen::height();
    BuildLighting(frame.lighting);
    frame.cameras.push_back(BuildView(&camera, frame.lighting));
    // The camera is current only around the back-end call and is unset again before returning.
    Camera::SetCurrent(&camera);
    bool ok = false;
    if (RenderTexture* target = camera.targetTexture.get()) {
        frame.width = target->width();
        frame.height = target->height();
        std::vector<Color32> pixels;
        ok = Backend()->RenderOffscreen(frame, pixels);
        // After a failed render the target keeps its earlier pixels.
        if (ok) target->StorePixels(std::move(pixels));
    } else {
        Backend()->Render(frame);
        ok = true;
    }
    Camera::SetCurrent(nullptr);
    return ok;
}

void RenderSystem::RenderNow()
{
    // Static so that its lists keep their storage from frame to frame; BuildFrame empties them
    // before refilling.
    static RenderFrame frame;
    BuildFrame(frame);
    Camera::SetCurrent(nullptr);
    Backend()->Render(frame);
}

void UiDrawList::Clear()
{
    vertices.clear();
    indices.clear();
    batches.clear();
}

// Must run before the new indices are appended, because a new batch starts at the current index
// count. Quads with textures A, A, B give batches A from 0 with 12 indices and B from 12 with 6.
void UiDrawList::Reserve(const Texture2D* texture, std::uint32_t indexCount)
{
    // Only the last batch can be extended, which keeps overlapping UI in the order it was added;
    // A, B, A therefore makes three batches.
    if (batches.empty() || batches.back().texture != texture) {
        batches.push_back({texture, static_cast<std::uint32_t>(indices.size()), 0});
    }
    batches.back().indexCount += indexCount;
}

// Corners must go round the outline in order, since the quad is split along the diagonal from
// corner 0 to corner 2.
void UiDrawList::AddQuad(const Texture2D* texture, const Vector2 (&corners)[4], const Vector2 (&uvs)[4], Color32 color)
{
    Reserve(texture, 6);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiDrawList::AddTriangle(const Texture2D* texture, const UiVertex& a, const UiVertex& b, const UiVertex& c)
{
    Reserve(texture, 3);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

} // namespace Engine
