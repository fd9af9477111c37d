/*
 * Keeps a list of the colliders overlapping a building preview and mirrors it in the owner's
 * previewColliding flag: an enter raises the flag, and an exit that empties the list lowers it.
 * SetUp has to come first, because both trigger handlers return early until an owner is bound.
 */
#include "world/building/SetUpBuilding.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "world/building/PlayerBuilding.h"

#include <algorithm>

void SetUpBuilding::SetUp(PlayerBuilding* owner)
{
    playerBuilding = owner;
    setUpDone = true;
    if (GetComponent<Engine::Rigidbody>() == nullptr) {
        auto* body = gameObject()->AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
        body->SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
    }
}

void SetUpBuilding::OnTriggerEnter(Engine::Collider* other)
{
    PlayerBuilding* owner = playerBuilding.Get();
    if (!setUpDone || owner == nullptr || other == nullptr) return;
    // A destroyed collider reads as none: drop it, so the flag cannot stick.
    std::erase_if(colliders, [](const auto& ref) { return !ref; });
    // A collider listed twice would survive its single exit and keep the flag raised.
    if (std::any_of(colliders.begin(), colliders.end(), [other](const auto& ref) { return ref.Get() == other; })) return;
    colliders.emplace_back(other);
    owner->previewColliding = true;
}

void SetUpBuilding::OnTriggerExit(Engine::Collider* other)
{
    PlayerBuilding* owner = playerBuilding.Get();
    if (!setUpDone || owner == nullptr) return;
    const auto it = std::find_if(colliders.begin(), colliders.end(), [other](const auto& ref) { return ref.Get() == other; });
    if (it == colliders.end()) return;
    // With two walls inside, the exit of one leaves one entry, so the flag stays up.
    colliders.erase(it);
    std::erase_if(colliders, [](const auto& ref) { return !ref; });
    if (colliders.empty()) owner->previewColliding = false;
}
