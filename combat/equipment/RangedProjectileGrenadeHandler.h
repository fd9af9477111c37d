#pragma once

#include "combat/equipment/RangedProjectileHandler.h"

// A grenade: aiming pose while held, thrown on release with a full fuse.
class RangedProjectileGrenadeHandler : public RangedProjectileHandler {
    QV_COMPONENT(RangedProjectileGrenadeHandler)

public:
    bool IsAttackAnimTriggerOverriden() const override { return true; }
    bool IsAttackCanCharge() const override { return true; }
    void StartAttack() override;
    void EnterAttack() override;
    void StopAttack() override;
    void ExitAttack() override;
};
