/*
 * Scatters vegetation prefabs over rectangular areas by casting rays down onto tagged ground.
 * Awake puts each main spawner into a shared static list, and an area spawner's Start hands the
 * area to the listed ones of its own type. The main spawner's Start then begins a coroutine that
 * waits for the end of the frame, so those registrations are in, and plants one area per frame. An
 * area's two children give the corners of its rectangle, and its vegetation type picks the
 * VegetationInfo that supplies the prefabs.
 */
#include "world/scenery/VegetationMainSpawner.h"

#include "core/types/EnumText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "world/scenery/VegetationAreaSpawner.h"

#include <algorithm>
#include <cmath>
#include <utility>

std::vector<Engine::Ref<VegetationMainSpawner>> VegetationMainSpawner::MainSpawnerInstances;

void VegetationAreaSpawner::Start()
{
    // The list is read once, here, so a main spawner must have run its Awake before this to be
    // given the area.
    for (const auto& main : VegetationMainSpawner::MainSpawnerInstances) {
        VegetationMainSpawner* spawner = main.Get();
        if (spawner != nullptr && spawner->MainSpawnerType == MainSpawnerType) spawner->RegisterBoundary(this);
    }
}

void VegetationMainSpawner::Awake()
{
    MainSpawnerInstances.emplace_back(this);
    // Spawners of a scene left behind are gone by now.
    for (std::size_t i = MainSpawnerInstances.size(); i-- > 0;) {
        // Going from the back, an erase moves only entries already looked at, so none is skipped.
        if (!MainSpawnerInstances[i]) MainSpawnerInstances.erase(MainSpawnerInstances.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void VegetationMainSpawner::Start() { Spawn(); }

void VegetationMainSpawner::RegisterBoundary(VegetationAreaSpawner* VegetationSpawner)
{
    if (VegetationSpawner == nullptr) return;
    // An area listed twice would be planted twice, at double density.
    if (std::any_of(_vegetationBoundariesList.begin(), _vegetationBoundariesList.end(),
                    [&](const auto& a) { return a.Get() == VegetationSpawner; }))
        return;
    _vegetationBoundariesList.emplace_back(VegetationSpawner);
}

void VegetationMainSpawner::Spawn()
{
    // Only one fill runs at a time. A new call begins again at the first area and adds to what
    // already stands, since nothing here removes earlier plants.
    if (_spawnEnum.IsRunning()) StopCoroutine(_spawnEnum);
    _spawnEnum = StartCoroutine(FillAreas());
}

Engine::Routine VegetationMainSpawner::FillAreas()
{
    // Every area present at load registers on its own first frame.
    co_await Engine::WaitForEndOfFrame();
    // The index and the size are read afresh each pass because an area may register while the
    // coroutine waits, and growing the vector would invalidate iterators.
    for (std::size_t i = 0; i < _vegetationBoundariesList.size(); ++i) {
        VegetationAreaSpawner* area = _vegetationBoundariesList[i].Get();
        // The area object may have been destroyed since it registered; its entry stays in the list
        // and is passed over without spending a frame.
        if (area == nullptr) continue;
        Engine::Transform* t = area->transform();
        if (t->childCount() == 2) {
            Engine::Vector3 b1 = t->GetChild(0)->position();
            Engine::Vector3 b2 = t->GetChild(1)->position();
            // The children may mark either pair of opposite corners, so x and z are sorted
            // separately: (10, 2) and (4, 8) become (4, 2) and (10, 8). Height is left alone
            // because the corners' y is not used.
            if (b2.x < b1.x) std::swap(b1.x, b2.x);
            if (b2.z < b1.z) std::swap(b1.z, b2.z);
            SpawnInsideArea(*area, b1, b2);
        } else {
            Engine::Log::Error("[VegetationAreaSpawner] child at index [" + std::to_string(t->GetSiblingIndex()) +
                               "] does not follow the standards (must have 2 children).");
        }
        co_await Engine::WaitForEndOfFrame();
    }
}

int VegetationMainSpawner::AttemptsFor(float multiplier, int density)
{
    const float n = multiplier * static_cast<float>(density);
    // A zero, negative or non-finite product gives no attempts, which also keeps infinity and NaN
    // away from the conversion to int. With multiplier 0.5, density 5 gives 2.5 and so 2 attempts,
    // while density 7 gives 3.5 and so 4.
    if (!std::isfinite(n) || n <= 0.0f) return 0;
    return Engine::Mathf::RoundToInt(n);
}

void VegetationMainSpawner::SpawnInsideArea(VegetationAreaSpawner& VegetationBoundary, Engine::Vector3 Boundary1,
                                            Engine::Vector3 Boundary2)
{
    Engine::Transform* parent = transform()->childCount() > 0 ? transform()->GetChild(0) : transform();
    const auto info = std::find_if(VegetationInfos.begin(), VegetationInfos.end(), [&](const VegetationInfo& v) {
        return v.VegetationType == VegetationBoundary.VegetationType;
    });
    if (info == VegetationInfos.end()) {
        Engine::Log::Error("[VegetationAreaSpawner] vegetation " + Global::Types::EnumText(VegetationBoundary.VegetationType) +
                           " not handled.");
        return;
    }
    // Nothing to plant: every attempt would cost a ray for nothing.
    if (std::none_of(info->VegetationPrefabs.begin(), info->VegetationPrefabs.end(), [](const auto& p) { return bool(p); })) {
        Engine::Log::Error("[VegetationAreaSpawner] vegetation " + Global::Types::EnumText(VegetationBoundary.VegetationType) +
                           " has no templates; the area is skipped.");
        return;
    }
    const int attempts = AttemptsFor(VegetationDenseMultiplier, VegetationBoundary.VegetationDensity);
    const float low = VegetationBoundary.SpawnHeightRange[0];
    const float high = VegetationBoundary.SpawnHeightRange[1];
    // Rays start 100 above the highest allowed ground and are as long as that start height: with
    // high at 40 they start at 140 and end at height 0.
    const float top = high + 100.0f;
    // A failed attempt is not repeated, so the count is an upper limit on the plants made, not a
    // promise.
    for (int i = 0; i < attempts; ++i) {
        const int yaw = Engine::Random::Range(0, 179);
        const float x = Engine::Random::Range(Boundary1.x, Boundary2.x);
        const float z = Engine::Random::Range(Boundary1.z, Boundary2.z);
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast({x, top, z}, Engine::Vector3::down(), hit, std::abs(top), TargetLayers,
                                      Engine::QueryTriggerInteraction::Ignore))
            continue;
        const Engine::GameObject* ground = hit.gameObject.Get();
        // The nearest hit decides: anything without the target tag that lies over the ground
        // blocks planting at that spot.
        if (ground == nullptr || !ground->CompareTag(TargetTag)) continue;
        if (hit.point.y < low || hit.point.y > high) continue;
        Engine::GameObject* prefab = info->GetRandomVegetationPrefab();
        if (prefab == nullptr) continue;
        Engine::Instantiate(prefab, hit.point, Engine::Quaternion::Euler(0.0f, static_cast<float>(yaw), 0.0f), parent);
    }
}
