#include "world/scenery/LFC.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <algorithm>

void LFC::Start()
{
    if (!playerCamera) playerCamera = Engine::Camera::main();
    Populate(tagsToCull);
}

void LFC::LateUpdate() { Check(SearchMethod::Static); }

void LFC::Populate(const std::vector<std::string>& TagsToCull)
{
    for (const std::string& tag : TagsToCull) {
        for (Engine::GameObject* object : Engine::GameObject::FindGameObjectsWithTag(tag)) SFCO.emplace_back(object);
    }
    for (const auto& object : SFCO) {
        if (const Engine::GameObject* o = object.Get()) {
            if (Engine::Renderer* renderer = o->GetComponent<Engine::Renderer>()) SFCO_Renderer.emplace_back(renderer);
        }
    }
    SFCO.clear();
    SFCO.shrink_to_fit();
    TotalObjects = static_cast<int>(SFCO_Renderer.size());
}

void LFC::Check(SearchMethod Mode)
{
    if (!run) return;
    const Engine::Camera* camera = playerCamera.Get();
    const Engine::Vector3 position = camera ? camera->transform()->position() : LP;
    const Engine::Quaternion rotation = camera ? camera->transform()->rotation() : LR;
    const bool moved = camera != nullptr
                       && ((position - LP).sqrMagnitude() >= 1e-10f || Engine::Quaternion::Dot(rotation, LR) <= 0.999999f);
    // Renderers of objects destroyed since the last test are dropped, not tested; when the
    // camera moved that happens inside the test pass, so the list is walked once a frame.
    if (!moved || Mode == SearchMethod::Normal) {
        std::erase_if(SFCO_Renderer, [](const auto& r) { return !r; });
        TotalObjects = static_cast<int>(SFCO_Renderer.size());
        if (SFCO_Renderer.empty()) {
            Populate(tagsToCull);
            return;
        }
        if (!moved) return;
    }
    if (Mode == SearchMethod::Normal) {
        SFCO_Renderer.clear();
        Populate(tagsToCull);
    }
    const auto planes = Engine::GeometryUtility::CalculateFrustumPlanes(*camera);
    int visible = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < SFCO_Renderer.size(); ++i) {
        Engine::Renderer* renderer = SFCO_Renderer[i].Get();
        if (renderer == nullptr) continue;
        if (kept != i) SFCO_Renderer[kept] = SFCO_Renderer[i];
        ++kept;
        OS = Engine::GeometryUtility::TestPlanesAABB(planes, renderer->bounds());
        if (OS) ++visible;
        if (renderer->enabled() != OS) renderer->SetEnabled(OS);
    }
    SFCO_Renderer.resize(kept);
    TotalObjects = static_cast<int>(SFCO_Renderer.size());
    if (SFCO_Renderer.empty()) {
        // Everything went: gather again and test once the camera moves on from where it stood.
        Populate(tagsToCull);
        return;
    }
    LP = position;
    LR = rotation;
    VisibleObjects = visible;
}
