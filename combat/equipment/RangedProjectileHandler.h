#pragma once

#include "combat/equipment/RangedHandler.h"

// Launches the item's projectile template along the camera's aim.
class RangedProjectileHandler : public RangedHandler {
    QV_COMPONENT(RangedProjectileHandler)

public:
    void InitializeAsEquipped(PlayerSetup* caller) override;
    void ExitAttack() override;
    virtual Engine::GameObject* LaunchProjectile();

    // Seconds a launched projectile lives at most.
    static constexpr float ProjectileLifetime = 60.0f;

    Engine::Ref<Engine::Transform> ProjectileAnchor;
    float Force = 5.0f;

protected:
    // Ammunition is only used when there is something to throw.
    bool CanLaunch() const { return itemDescription && itemDescription->projectile; }
};
