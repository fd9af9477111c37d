#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine {
class Collider;
}

class PlayerBuilding;

// On a building preview: the colliders now inside its trigger volume, for the duplicate test.
class SetUpBuilding : public Engine::MonoBehaviour {
    QV_COMPONENT(SetUpBuilding)

public:
    std::vector<Engine::Ref<Engine::Collider>> colliders;
    Engine::Ref<PlayerBuilding> playerBuilding;
    bool setUpDone = false;

    // Binds the owner; a preview without a body gets a frozen one so its trigger reports overlaps.
    void SetUp(PlayerBuilding* owner);

    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;
};
