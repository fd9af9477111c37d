#pragma once

#include "combat/equipment/RangedProjectileGrenadeHandler.h"

// A smoke grenade is thrown like the grenade: one press, one launch, one unit used. It answers
// the controller like the grenade too, so the attack clip cannot launch it a second time.
class RangedProjectileSmokeGrenadeHandler : public RangedProjectileGrenadeHandler {
    QV_COMPONENT(RangedProjectileSmokeGrenadeHandler)
};
