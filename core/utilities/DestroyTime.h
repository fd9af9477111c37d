#pragma once

#include "engine/core/Behaviour.h"

// Destroys its object destroyTime seconds of game time after its first frame begins
// (0: at the end of that frame).
class DestroyTime : public Engine::MonoBehaviour {
    QV_COMPONENT(DestroyTime)
public:
    float destroyTime = 0.0f;

    void Start() override;
};
