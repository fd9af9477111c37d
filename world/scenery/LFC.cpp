#include "world/scenery/LFC.h"

#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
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
    for (Controlled& c : _controlled) {
        if (!c.hidden) continue;
        c.hidden = false;
        if (Billboard* billboard = c.billboard.Get()) billboard->SetCulled(false);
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
                _controlled.push_back({billboard, billboard != nullptr, false});
            }
        }
    }
    SFCO.clear();
    SFCO.shrink_to_fit();
    TotalObjects = static_cast<int>(SFCO_Renderer.size());
}

bool LFC::Test(Engine::Renderer& renderer, Controlled& controlled) const
{
    if (!controlled.isBillboard) return Inside(renderer.bounds());
    // A hidden billboard still faces where it last looked: when no turn could bring it into
    // view it stays out unturned, else it is turned now and tested as it will be seen.
    if (controlled.hidden) {
        Engine::Bounds reach;
        if (AnyTurnBox(renderer, reach) && !Inside(reach)) return false;
        controlled.hidden = false;
        if (Billboard* billboard = controlled.billboard.Get()) billboard->SetCulled(false);
        else controlled.isBillboard = false;
    }
    const bool inside = Inside(renderer.bounds());
    if (!inside && controlled.isBillboard) {
        if (Billboard* billboard = controlled.billboard.Get()) {
            billboard->SetCulled(true);
            controlled.hidden = true;
        } else {
            controlled.isBillboard = false;
        }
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
    // camera moved that happens inside the test pass, so the list is walked once a frame.
    const auto compact = [this](bool test) {
        int visible = 0;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < SFCO_Renderer.size(); ++i) {
            Engine::Renderer* renderer = SFCO_Renderer[i].Get();
            if (renderer == nullptr) {
                if (_controlled[i].hidden) {
                    if (Billboard* billboard = _controlled[i].billboard.Get()) billboard->SetCulled(false);
                }
                continue;
            }
            if (kept != i) {
                SFCO_Renderer[kept] = SFCO_Renderer[i];
                _controlled[kept] = _controlled[i];
            }
            if (test) {
                OS = Test(*renderer, _controlled[kept]);
                if (OS) ++visible;
                if (renderer->enabled() != OS) renderer->SetEnabled(OS);
            }
            ++kept;
        }
        SFCO_Renderer.resize(kept);
        _controlled.resize(kept);
        TotalObjects = static_cast<int>(SFCO_Renderer.size());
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
