#pragma once

#include "engine/core/Behaviour.h"

// Marks an object as an area-damage effect; it has no behaviour of its own.
class AreaDamage : public Engine::MonoBehaviour {
    QV_COMPONENT(AreaDamage)
};
