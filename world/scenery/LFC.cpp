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
    // Renderers of objects destroyed since the last test are dropped, not tested.
    std::erase_if(SFCO_Renderer, [](const auto& r) { return !r; });
    TotalObjects = static_cast<int>(SFCO_Renderer.size());
    if (SFCO_Renderer.empty()) {
        Populate(tagsToCull);
        return;
    }
    const Engine::Camera* camera = playerCamera.Get();
    if (camera == nullptr) return;
    const Engine::Vector3 position = camera->transform()->position();
    const Engine::Quaternion rotation = camera->transform()->rotation();
    if ((position - LP).sqrMagnitude() < 1e-10f && Engine::Quaternion::Dot(rotation, LR) > 0.999999f) return;
    LP = position;
    LR = rotation;
    if (Mode == SearchMethod::Normal) {
        SFCO_Renderer.clear();
        Populate(tagsToCull);
    }
    const auto planes = Engine::GeometryUtility::CalculateFrustumPlanes(*camera);
    VisibleObjects = 0;
    for (const auto& ref : SFCO_Renderer) {
        Engine::Renderer* renderer = ref.Get();
        if (renderer == nullptr) continue;
        OS = Engine::GeometryUtility::TestPlanesAABB(planes, renderer->bounds());
        if (OS) ++VisibleObjects;
        if (renderer->enabled() != OS) renderer->SetEnabled(OS);
    }
    TotalObjects = static_cast<int>(SFCO_Renderer.size());
}
