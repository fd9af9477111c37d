#pragma once

#include "combat/damage/AreaDamageBase.h"

// One round of area damage, at once (explosions).
class AreaDamageOneShot : public AreaDamageBase {
    QV_COMPONENT(AreaDamageOneShot)

public:
    void StartDamage() override { InflictDamage(); }
    void StopDamage() override {}
};
