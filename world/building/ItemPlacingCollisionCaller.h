#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine {
class Collider;
class Transform;
} // namespace Engine

class PlayerItemPlacing;

// On a placing preview: what its trigger volume now overlaps. The player camera's own collider
// never counts.
class ItemPlacingCollisionCaller : public Engine::MonoBehaviour {
    QV_COMPONENT(ItemPlacingCollisionCaller)

public:
    Engine::Ref<PlayerItemPlacing> playerItemPlacing;
    // Repeats possible: one entry per collider that entered.
    std::vector<Engine::Ref<Engine::Transform>> colliders;

    void Start() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;
    // Drops entries of destroyed objects and updates the owner's flag.
    void Prune();
};
