#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// On a scope or sight model: how aiming through it looks.
class ScopeDescription : public Engine::MonoBehaviour {
    QV_COMPONENT(ScopeDescription)

public:
    int CamFieldView = 60;
    float CameraRotationSpeed = 1.0f;
    Engine::Ref<Engine::GameObject> ScopeScreen;
    // Show ScopeScreen instead of the crosshair while aiming.
    bool HasScope = true;
};
