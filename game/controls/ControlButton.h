#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/controls/ControlCallers.h"

// The binding of one on-screen button: which ControlCallers operation its press and its
// release raise. It finds the nearest ControlCallers above it and binds the button's
// EventTrigger when enabled, so a copied layout keeps its bindings.
class ControlButton : public Engine::MonoBehaviour {
    QV_COMPONENT(ControlButton)

public:
    ControlCallers::Call OnPress = ControlCallers::Call::None;
    ControlCallers::Call OnRelease = ControlCallers::Call::None;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Raise(ControlCallers::Call call);
};
