#pragma once

#include "combat/equipment/IEquipment.h"

// An attachment in hand: a press plays the family's generic attack and nothing else.
class AttachmentHandler : public IEquipment {
    QV_COMPONENT(AttachmentHandler)
};
