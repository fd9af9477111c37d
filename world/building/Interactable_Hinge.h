#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "world/building/Interactable_OpenClose.h"

// An openable that swings between two local Euler poses; its collider is off while it swings.
class Interactable_Hinge : public Interactable_OpenClose {
    QV_COMPONENT(Interactable_Hinge)

public:
    Engine::Vector3 openRot;
    Engine::Vector3 closeRot;

    void Initialize() override;
    void ToggleState() override;
    void ForceOpen() override;
    void ForceClose() override;
    Engine::Routine AnimateEnum();

    const Engine::Vector3& CurrentRotation() const { return _currRot; }

private:
    // Infinity marks a target never set: nothing forced a state before the start.
    Engine::Vector3 _targetRot{Engine::Mathf::Infinity, Engine::Mathf::Infinity, Engine::Mathf::Infinity};
    Engine::Vector3 _initRot;
    Engine::Vector3 _currRot;
};
