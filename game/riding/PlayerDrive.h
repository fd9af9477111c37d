#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class PlayerSetup;

// The player side of riding. So far getting out; entering and driving come with riding's own
// work.
class PlayerDrive : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerDrive)

public:
    Engine::Ref<PlayerSetup> playerSetup;
    int seatIndex = -1;
    bool IsRiding = false;

    // None leaves the car ridden.
    void RideCar(Engine::Transform* Car);
};
