#pragma once

#include "engine/core/Behaviour.h"

// A place an item icon can be dropped on. So far only the common base the drag state names.
class ItemSlotBase : public Engine::MonoBehaviour {
    QV_COMPONENT(ItemSlotBase)
};
