#pragma once

#include "combat/health/IHealth.h"
#include "core/types/HealthType.h"

// The health of a creature; here only the kind the spawn point records.
class AIHealth : public IHealth {
    QV_COMPONENT(AIHealth)

public:
    AIHealth() { AffectedByTemperature = false; }

    Global::Types::HealthType::SubHealthTypes subHealthType = Global::Types::HealthType::SubHealthTypes::None;
};
