#pragma once

#include "combat/equipment/PlayerEquipment.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// The local player's hub. So far it carries the parts the storages reach: the held-item
// controller and the model node (for dropping in front of the player).
class PlayerSetup : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerSetup)

public:
    // Set by Initialize; the first live player stays.
    static Engine::Ref<PlayerSetup> Instance;

    bool isLocalPlayer = false;
    Engine::Ref<PlayerEquipment> CharacterEquipment;
    Engine::Ref<Engine::Transform> CharacterTransform;

    void Initialize();
};
