/*
 * Declares the bow's charge settings and the three flags that drive its cycle: charging, reloading
 * and reloaded. A draw needs reloaded set and reloading clear, and a shot clears both charging and
 * reloaded.
 */
#pragma once

#include "combat/equipment/RangedProjectileHandler.h"
#include "engine/core/Routine.h"

class LineRendererController;

// The bow: draw while held (force from MinForce to MaxForce), shoot on release, then reload an
// arrow from the inventory.
class RangedProjectileBowHandler : public RangedProjectileHandler {
    QV_COMPONENT(RangedProjectileBowHandler)

public:
    bool IsAttackAnimTriggerOverriden() const override { return true; }
    bool IsAttackCanCharge() const override { return true; }
    void InitializeAsEquipped(PlayerSetup* caller) override;
    void StartAttack() override;
    void EnterAttack() override;
    void StopAttack() override;
    void ExitAttack() override;

    void Reload();
    // Must follow a Reload that found ammunition; until then presses do not draw.
    void DoneReloading();

    float MinForce = 20.0f;
    float MaxForce = 30.0f;
    // Draw fraction gained per second; 1 means a full draw after one second.
    float ChargeForceSpeed = 1.0f;
    // Draw fraction at which the aim turns unstable. Values above 1 delay it past full force.
    float PercentToUnstable = 1.0f;
    Engine::Ref<LineRendererController> LRController;

    bool IsCharging() const { return _isCharging; }
    bool IsReloading() const { return _isReloading; }
    bool IsReloaded() const { return _isReloaded; }
    Engine::GameObject* DisplayedAmmo() const { return _displayedAmmo.Get(); }

private:
    Engine::Routine ChargeForce();

    Engine::Coroutine _chargeForceEnum;
    bool _isCharging = false;
    bool _isReloading = false;
    bool _isReloaded = false;
    // Built on the first finished reload, then hidden and shown again.
    Engine::Ref<Engine::GameObject> _displayedAmmo;
};
