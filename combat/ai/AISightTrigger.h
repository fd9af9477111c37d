#pragma once

#include "engine/core/Behaviour.h"

// Marks the collider on a character's child that sight spheres and noises look for.
class AISightTrigger : public Engine::MonoBehaviour {
    QV_COMPONENT(AISightTrigger)

public:
    // Puts its object on the sight-trigger layer.
    void Initialize();
};
