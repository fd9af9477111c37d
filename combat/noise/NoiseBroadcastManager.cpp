/*
 * Tells nearby AI bodies about a noise. BroadcastNoise records the noise and hands it to
 * BroadcastNoiseNow, which checks the values, finds the colliders on the AI sight trigger layer
 * within range and calls HeardNoise on the AIMovement behind each. Callers reach the manager
 * through the shared Instance, set in Awake.
 */
#include "combat/noise/NoiseBroadcastManager.h"

#include "combat/ai/AIMovement.h"
#include "combat/ai/AISetup.h"
#include "core/common/Debugging.h"
#include "core/types/Common.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <cmath>
#include <exception>
#include <vector>

Engine::Ref<NoiseBroadcastManager> NoiseBroadcastManager::Instance;

void NoiseBroadcastManager::Awake() { Instance = this; }

void NoiseBroadcastManager::OnDestroy()
{
    // Clears the pointer only if it still names this object, so destroying an older manager does
    // not unregister a newer one.
    if (Instance.Get() == this) Instance.Reset();
}

void NoiseBroadcastManager::BroadcastNoise(const Engine::Vector3& noisePosition, float noiseRange)
{
    // The record is written before validation, so a rejected noise is also counted and remembered.
    lastNoisePosition = noisePosition;
    lastNoiseRange = noiseRange;
    ++noiseCount;
    BroadcastNoiseNow(noisePosition, noiseRange);
}

void NoiseBroadcastManager::BroadcastNoiseNow(const Engine::Vector3& NoisePosition, float NoiseRange)
{
    const bool finite = std::isfinite(NoisePosition.x) && std::isfinite(NoisePosition.y) && std::isfinite(NoisePosition.z)
                        && std::isfinite(NoiseRange);
    // NaN compares false with 0, so the sign test alone would let it through. A range of exactly 0
    // is accepted.
    if (!finite || NoiseRange < 0.0f) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Broadcast Noise Error",
                                 "The noise's position or range is not valid; nobody hears it.", "",
                                 gameObject()->name);
        return;
    }
    // Sight triggers are trigger colliders: this overlap must meet them.
    std::vector<Engine::Ref<Engine::Collider>> heard;
    // The hits are copied into Refs before anyone is told, because a reaction to the noise may
    // destroy colliders still waiting in the list.
    for (Engine::Collider* c :
         Engine::Physics::OverlapSphere(NoisePosition, NoiseRange, Global::Constants::Common::AiSightTriggerLayerMask.value,
                                        Engine::QueryTriggerInteraction::Collide))
        heard.emplace_back(c);
    try {
        for (const auto& ref : heard) {
            Engine::Collider* c = ref.Get();
            if (c == nullptr) continue;
            // The AISetup is looked up on the trigger's direct parent; a collider without a parent
            // or without that component is passed over.
            Engine::Transform* parent = c->transform()->parent();
            if (parent == nullptr) continue;
            const AISetup* ai = parent->gameObject()->GetComponent<AISetup>();
            if (ai == nullptr) continue;
            if (AIMovement* brain = ai->AIMovement.Get()) brain->HeardNoise(NoisePosition);
        }
    } catch (const std::exception& error) {
        // An exception ends the loop, so the remaining bodies do not hear this noise, but it is
        // logged and does not reach the caller.
        Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Broadcast Noise Error", error.what(), "",
                                 gameObject()->name);
    }
}
