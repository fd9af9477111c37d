#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

// The movement stick; the keyboard axes stand in for it while it is at rest.
class VirtualJoystick : public Engine::MonoBehaviour {
    QV_COMPONENT(VirtualJoystick)

public:
    // x sideways, z forward, length at most 1.
    Engine::Vector3 inputVector;

    float Horizontal() const;
    float Vertical() const;
};
