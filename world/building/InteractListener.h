#pragma once

#include "engine/core/Behaviour.h"

#include <cstdint>

// Marks an object the player can interact with and says what kind of object it is; the
// player's interaction ray reads the kind and acts on it.
class InteractListener : public Engine::MonoBehaviour {
    QV_COMPONENT(InteractListener)

public:
    enum class ListenerType : std::int32_t {
        None = -1,
        Buildable = 0,
        Storage = 1,
        CraftingTable = 2,
        Hinge = 3,
        Bed = 4,
        Slide = 5,
        CampCooking = 6,
        VehicleLand = 7,
        VehicleOnWater = 8,
        VehicleBelowWater = 9,
        VehicleAir = 10,
        Item = 11,
    };

    InteractListener() = default;
    explicit InteractListener(ListenerType type) : _listenerType(type) {}

    // Set in the template.
    ListenerType _listenerType = ListenerType::None;
};
