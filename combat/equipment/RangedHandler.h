#pragma once

#include "combat/equipment/IEquipment.h"
#include "core/items/RangedItem.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

// The base of thrown weapons and the bow: ammunition bookkeeping and the fuse fields.
class RangedHandler : public IEquipment {
    QV_COMPONENT(RangedHandler)

public:
    float animPrcntToStartDamageTrigger() const override { return 0.73f; }
    void SetItemDescription(std::shared_ptr<IItem> item) override;
    void InitializeAsEquipped(PlayerSetup* caller) override;
    void InitializeAsLocalPlayerEquipment() override { m_IsEquipped = true; }
    void StartAttack() override { m_IsAttacking = true; }
    void ExitAttack() override;
    virtual Engine::GameObject* TriggerHitParticle(const Engine::Vector3& WorldPosition);

    // Takes one unit of the item's ammunition from the player's inventory.
    void ReduceAmmo();

    std::shared_ptr<RangedItem> itemDescription;
    Engine::Ref<Engine::GameObject> HitParticle;
    float TriggerTimer = 10.0f;
    float _triggerTimerOffset = 0.0f;
    Engine::Ref<Engine::Transform> _cameraTrfm;
};
