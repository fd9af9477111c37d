#pragma once

#include "engine/core/Behaviour.h"

// A door or window: interacting toggles it between open and closed.
class Interactable_OpenClose : public Engine::MonoBehaviour {
    QV_COMPONENT(Interactable_OpenClose)

public:
    bool isOpen = false;
    // Turn about the hinge when open, in degrees.
    float OpenAngle = 90.0f;

    void Interact();
};
