#pragma once

#include "combat/equipment/IEquipment.h"
#include "core/items/MeleeItem.h"
#include "engine/render/Camera.h"

#include <cstdint>

// Fists and melee weapons: the animation drives the attack, and at half the attack state one
// short ray from the camera through the screen centre strikes whatever health it meets.
class MeleeHandler : public IEquipment {
    QV_COMPONENT(MeleeHandler)

public:
    float animPrcntToStartDamageTrigger() const override { return 0.5f; }
    void SetItemDescription(std::shared_ptr<IItem> item) override;
    void InitializeAsEquipped(PlayerSetup* caller) override;
    void InitializeAsLocalPlayerEquipment() override { m_IsEquipped = true; }
    void StopAttack() override { m_IsAttacking = false; }
    void ExitAttack() override;

    // The blow's damage: the item's damage scaled by the strength multiplier, halves to even.
    static int ScaledDamage(int damage, float multiplier);
    static Global::Types::MovementType::KnockBack KnockBackOf(Global::Types::DamageType::MeleeType type);

    std::shared_ptr<MeleeItem> itemDescription;
    std::uint32_t nonLocalPlayerMask = 0xFFFFFFFBu;
    float damageMultiplier = 1.0f;
    Engine::Ref<Engine::GameObject> bloodPrefab, debrisPrefab;
    Engine::Ref<Engine::Camera> cam;
};

// For weapons held pointing forward: between thrusts the arms keep the aiming pose.
class MeleePointForwardHandler : public MeleeHandler {
    QV_COMPONENT(MeleePointForwardHandler)

public:
    void InitializeAsEquipped(PlayerSetup* caller) override;
    void StartAttack() override;
    void StopAttack() override;

private:
    Engine::Routine SetAimingMode();
    Engine::Coroutine _setAimingModeEnum;
};
