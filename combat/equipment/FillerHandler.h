#pragma once

#include "combat/equipment/IEquipment.h"

// An ammunition box in hand: a press plays the family's generic attack and nothing else.
class FillerHandler : public IEquipment {
    QV_COMPONENT(FillerHandler)
};
