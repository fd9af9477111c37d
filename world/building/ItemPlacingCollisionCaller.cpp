/*
 * Tells PlayerItemPlacing whether the preview overlaps something, by keeping a list of entered
 * transforms. An enter raises previewColliding, and Prune lowers it once the list is empty.
 */
#include "world/building/ItemPlacingCollisionCaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerSetup.h"
#include "world/building/PlayerItemPlacing.h"

#include <algorithm>

void ItemPlacingCollisionCaller::Start()
{
    if (auto* own = GetComponent<Engine::Collider>()) own->SetIsTrigger(true);
}

void ItemPlacingCollisionCaller::OnTriggerEnter(Engine::Collider* other)
{
    if (other == nullptr || other->gameObject()->CompareTag("MainCamera")) return;
    // Clears destroyed objects here as well, so the list does not grow with dead entries.
    std::erase_if(colliders, [](const auto& ref) { return !ref; });
    colliders.emplace_back(other->transform());
    if (!playerItemPlacing) {
        if (const PlayerSetup* setup = PlayerSetup::Instance.Get()) playerItemPlacing = setup->CharacterItemPlacing;
    }
    if (PlayerItemPlacing* owner = playerItemPlacing.Get()) owner->previewColliding = true;
}

void ItemPlacingCollisionCaller::OnTriggerExit(Engine::Collider* other)
{
    if (other != nullptr) {
        const auto it = std::find_if(colliders.begin(), colliders.end(),
                                     [other](const auto& ref) { return ref.Get() == other->transform(); });
        // Removes one entry, not all that match. When two colliders on one transform have entered
        // and one leaves, the other's entry keeps the flag raised.
        if (it != colliders.end()) colliders.erase(it);
    }
    // Runs for a null collider too, since entries may have died meanwhile.
    Prune();
}

void ItemPlacingCollisionCaller::Prune()
{
    std::erase_if(colliders, [](const auto& ref) { return !ref; });
    if (colliders.empty()) {
        if (PlayerItemPlacing* owner = playerItemPlacing.Get()) owner->previewColliding = false;
    }
}
