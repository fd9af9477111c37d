/*
 * Finds the ground height under a point with a downward ray, and uses it to lift a saved position
 * that lies too far below the ground. A position that cannot be judged, because a coordinate is
 * not finite or no ground is found, is returned unchanged.
 */
#include "save/GroundPutBack.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Text.h"

#include <cmath>

namespace {

// High over anything a map raises, so the ray starts above the ground everywhere.
constexpr float SkyHeight = 2000.0f;
constexpr int TerrainLayer = 10;

} // namespace

std::optional<float> GroundHeightAt(float x, float z)
{
    if (!std::isfinite(x) || !std::isfinite(z)) return std::nullopt;
    Engine::Physics::SyncTransforms();
    std::optional<float> top;
    // From y = 2000 the ray runs 4000 down, so it reaches y = -2000. It collects all hits because
    // the first may lack the "Terrain" tag.
    const auto hits = Engine::Physics::RaycastAll({x, SkyHeight, z}, Engine::Vector3::down(), SkyHeight * 2.0f,
                                                  1u << TerrainLayer, Engine::QueryTriggerInteraction::Ignore);
    for (const auto& hit : hits) {
        const Engine::Collider* collider = hit.collider.Get();
        const Engine::GameObject* go = collider != nullptr ? collider->gameObject() : nullptr;
        if (go == nullptr || !go->CompareTag("Terrain")) continue;
        if (!top || hit.point.y > *top) top = hit.point.y;
    }
    return top;
}

Engine::Vector3 PutBackOnGround(const Engine::Vector3& saved, float tolerance, float lift, const std::string& what,
                                const std::string& source)
{
    if (!std::isfinite(saved.y)) return saved;
    const auto ground = GroundHeightAt(saved.x, saved.z);
    // With ground at 12, tolerance 0.5 and lift 0.1, a saved y of 11.6 stays, while 11.4 becomes
    // 12.1. A NaN height would fail this comparison and be moved, hence the check above.
    if (!ground || saved.y >= *ground - tolerance) return saved;
    const Engine::Vector3 placed{saved.x, *ground + lift, saved.z};
    Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "Put back on the ground",
                             Engine::Text::Format("The saved {0} at ({1:0.00}, {2:0.00}, {3:0.00}) lay below the ground at "
                                                  "{4:0.00} m; it is put back on it at {5:0.00} m.",
                                                  what, saved.x, saved.y, saved.z, *ground, placed.y),
                             {}, source);
    return placed;
}
