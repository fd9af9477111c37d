#include "world/scenery/LFC.h"

#include "engine/core/ChangeStamps.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "world/scenery/Billboard.h"

#include <algorithm>
#include <cmath>

namespace {

// True when a matrix only turns, moves and scales evenly: under it a turn of a child about
// its own place keeps every point's distance from that place.
bool EvenlyScaled(const Engine::Matrix4x4& m)
{
    const Engine::Vector3 c0(m.m[0], m.m[1], m.m[2]), c1(m.m[4], m.m[5], m.m[6]), c2(m.m[8], m.m[9], m.m[10]);
    const float l0 = c0.sqrMagnitude(), l1 = c1.sqrMagnitude(), l2 = c2.sqrMagnitude();
    const float tolerance = 1e-4f * std::max({l0, l1, l2});
    return std::fabs(l0 - l1) <= tolerance && std::fabs(l0 - l2) <= tolerance
           && std::fabs(Engine::Vector3::Dot(c0, c1)) <= tolerance && std::fabs(Engine::Vector3::Dot(c0, c2)) <= tolerance
           && std::fabs(Engine::Vector3::Dot(c1, c2)) <= tolerance;
}

// A box holding the renderer's box however its object is turned about its own place, or
// false when what is above it stretches unevenly (then only the real turn tells).
bool AnyTurnBox(const Engine::Renderer& renderer, Engine::Bounds& box)
{
    const Engine::Bounds now = renderer.bounds();
    const Engine::Transform* t = renderer.gameObject()->transform();
    if (const Engine::Transform* parent = t->parent(); parent && !EvenlyScaled(parent->localToWorldMatrix()))
        return false;
    const Engine::Vector3 pivot = t->position();
    // Every point of the box lies within this reach of the pivot, and a turn keeps it there.
    const float reach = ((now.center - pivot).magnitude() + now.extents.magnitude()) * 1.0001f + 1e-4f;
    box.center = pivot;
    box.extents = Engine::Vector3(reach, reach, reach);
    return true;
}

} // namespace

bool LFC::Inside(const Engine::Bounds& b) const
{
    for (std::size_t i = 0; i < _planes.size(); ++i) {
        const Engine::Vector3& n = _planes[i].normal;
        const Engine::Vector3& a = _absNormals[i];
        const float reach = a.x * b.extents.x + a.y * b.extents.y + a.z * b.extents.z;
        if (n.x * b.center.x + n.y * b.center.y + n.z * b.center.z + _planes[i].distance + reach < 0.0f) return false;
    }
    return true;
}

void LFC::Start()
{
    if (!playerCamera) playerCamera = Engine::Camera::main();
    Populate(tagsToCull);
}

void LFC::LateUpdate() { Check(SearchMethod::Static); }

void LFC::OnDisable() { ReleaseHidden(); }

void LFC::OnDestroy() { ReleaseHidden(); }

void LFC::ReleaseHidden()
{
    for (std::size_t i = 0; i < _controlled.size(); ++i) {
        Controlled& c = _controlled[i];
        if (!c.hidden) continue;
        c.hidden = false;
        c.shape = 0;
        if (Billboard* billboard = _billboards[i].Get()) billboard->SetCulled(false);
    }
}

void LFC::Populate(const std::vector<std::string>& TagsToCull)
{
    for (const std::string& tag : TagsToCull) {
        for (Engine::GameObject* object : Engine::GameObject::FindGameObjectsWithTag(tag)) SFCO.emplace_back(object);
    }
    for (const auto& object : SFCO) {
        if (const Engine::GameObject* o = object.Get()) {
            if (Engine::Renderer* renderer = o->GetComponent<Engine::Renderer>()) {
                SFCO_Renderer.emplace_back(renderer);
                Billboard* billboard = o->GetComponent<Billboard>();
                Controlled c;
                c.slot = o->StampSlot();
                c.cacheable = renderer->drawKind() == Engine::Renderer::DrawKind::Mesh;
                c.isBillboard = billboard != nullptr;
                _controlled.push_back(c);
                _billboards.emplace_back(billboard);
                _sources.emplace_back();
            }
        }
    }
    SFCO.clear();
    SFCO.shrink_to_fit();
    TotalObjects = static_cast<int>(SFCO_Renderer.size());
}

int LFC::Kept(Controlled& c, const Source& source, bool meshesKept) const
{
    if (!c.cacheable || !meshesKept || c.shape == 0) return -1;
    const Engine::ChangeStamps::Entry now = Engine::ChangeStamps::Of(c.slot);
    if (now.shape != c.shape) return -1;
    if (now.pose != c.pose) {
        // Moved or turned (a billboard in view, each camera turn): the same box the renderer
        // would give, made from the mesh and transform it holds under this shape stamp.
        if (c.hidden) return -1;
        const Engine::Matrix4x4& m = source.transform->localToWorldMatrix();
        c.box = source.mesh ? Engine::TransformBounds(source.mesh->bounds(), m)
                            : Engine::Bounds(m.GetPosition(), Engine::Vector3::zero());
        c.pose = now.pose;
    }
    if (c.hidden) {
        // Still out in any facing: it stays out, unturned. Else it may come into view.
        return c.anyTurn && !Inside(c.box) ? 0 : -1;
    }
    const bool inside = Inside(c.box);
    // A change of side is made on the objects themselves.
    return inside == c.enabled ? static_cast<int>(inside) : -1;
}

bool LFC::Test(Engine::Renderer& renderer, Controlled& controlled, Source& source,
               const Engine::Ref<Billboard>& billboardRef) const
{
    Billboard* billboard = controlled.isBillboard ? billboardRef.Get() : nullptr;
    if (controlled.isBillboard && billboard == nullptr) {
        controlled.isBillboard = false;
        controlled.hidden = false;
    }
    controlled.anyTurn = false;
    bool inside = false;
    bool decided = false;
    // A hidden billboard still faces where it last looked: when no turn could bring it into
    // view it stays out unturned, else it is turned now and tested as it will be seen.
    if (billboard != nullptr && controlled.hidden) {
        Engine::Bounds reach;
        if (AnyTurnBox(renderer, reach) && !Inside(reach)) {
            controlled.box = reach;
            controlled.anyTurn = true;
            decided = true;
        } else {
            controlled.hidden = false;
            billboard->SetCulled(false);
        }
    }
    if (!decided) {
        controlled.box = renderer.bounds();
        inside = Inside(controlled.box);
        if (!inside && billboard != nullptr) {
            billboard->SetCulled(true);
            controlled.hidden = true;
            Engine::Bounds reach;
            if (AnyTurnBox(renderer, reach)) {
                controlled.box = reach;
                controlled.anyTurn = true;
            }
        }
    }
    if (renderer.enabled() != inside) renderer.SetEnabled(inside);
    controlled.enabled = inside;
    // Read last: the flag set and a billboard turned into view have moved the stamps.
    const Engine::ChangeStamps::Entry now = Engine::ChangeStamps::Of(controlled.slot);
    controlled.pose = now.pose;
    controlled.shape = now.shape;
    if (controlled.cacheable) {
        source.mesh = static_cast<Engine::MeshRenderer&>(renderer).DrawnMesh();
        source.transform = renderer.gameObject()->transform();
    }
    return inside;
}

void LFC::Check(SearchMethod Mode)
{
    if (!run) {
        ReleaseHidden();
        return;
    }
    const Engine::Camera* camera = playerCamera.Get();
    const Engine::Vector3 position = camera ? camera->transform()->position() : LP;
    const Engine::Quaternion rotation = camera ? camera->transform()->rotation() : LR;
    const bool moved = camera != nullptr
                       && ((position - LP).sqrMagnitude() >= 1e-10f || Engine::Quaternion::Dot(rotation, LR) <= 0.999999f);
    // Renderers of objects destroyed since the last test are dropped, not tested; when the
    // camera moved that happens inside the test pass, so the list is walked once a frame. An
    // entry whose stamps still match belongs to a live renderer (a destroyed object or
    // component moves them), so only changed objects are looked up.
    const auto compact = [this](bool test) {
        const bool meshesKept = Engine::Mesh::BoundsEpoch() == _meshEpoch;
        int visible = 0;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _controlled.size(); ++i) {
            Controlled& c = _controlled[i];
            const int known = test ? Kept(c, _sources[i], meshesKept) : -1;
            Engine::Renderer* renderer = nullptr;
            if (known < 0) {
                if (test || c.shape == 0 || Engine::ChangeStamps::Of(c.slot).shape != c.shape) {
                    renderer = SFCO_Renderer[i].Get();
                    if (renderer == nullptr) {
                        if (c.hidden) {
                            if (Billboard* billboard = _billboards[i].Get()) billboard->SetCulled(false);
                        }
                        continue;
                    }
                }
            }
            if (kept != i) {
                SFCO_Renderer[kept] = SFCO_Renderer[i];
                _controlled[kept] = c;
                _billboards[kept] = _billboards[i];
                _sources[kept] = _sources[i];
            }
            if (test) {
                OS = known >= 0 ? known == 1 : Test(*renderer, _controlled[kept], _sources[kept], _billboards[kept]);
                if (OS) ++visible;
            }
            ++kept;
        }
        SFCO_Renderer.resize(kept);
        _controlled.resize(kept);
        _billboards.resize(kept);
        _sources.resize(kept);
        TotalObjects = static_cast<int>(SFCO_Renderer.size());
        if (test) _meshEpoch = Engine::Mesh::BoundsEpoch();
        return visible;
    };
    if (!moved || Mode == SearchMethod::Normal) {
        compact(false);
        if (SFCO_Renderer.empty()) {
            Populate(tagsToCull);
            return;
        }
        if (!moved) return;
    }
    if (Mode == SearchMethod::Normal) {
        ReleaseHidden();
        SFCO_Renderer.clear();
        _controlled.clear();
        _billboards.clear();
        _sources.clear();
        Populate(tagsToCull);
    }
    _planes = Engine::GeometryUtility::CalculateFrustumPlanes(*camera);
    for (std::size_t i = 0; i < _planes.size(); ++i) {
        const Engine::Vector3& n = _planes[i].normal;
        _absNormals[i] = Engine::Vector3(std::fabs(n.x), std::fabs(n.y), std::fabs(n.z));
    }
    const int visible = compact(true);
    if (SFCO_Renderer.empty()) {
        // Everything went: gather again and test once the camera moves on from where it stood.
        Populate(tagsToCull);
        return;
    }
    LP = position;
    LR = rotation;
    VisibleObjects = visible;
}
