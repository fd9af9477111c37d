#pragma once

#include "combat/equipment/IEquipment.h"

// A material in hand: a press plays the family's generic attack and nothing else.
class MaterialHandler : public IEquipment {
    QV_COMPONENT(MaterialHandler)
};
