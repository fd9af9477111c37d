#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

// A show/hide toggle for one object or a list of them; Trigger is bound to a button.
class Enable_Disable_OnClick : public Engine::MonoBehaviour {
    QV_COMPONENT(Enable_Disable_OnClick)

public:
    Engine::Ref<Engine::GameObject> GameObjectToDisable;
    bool multiple = false;
    // With multiple: every listed object flips; without: the first flips, the others hide.
    bool alternate = false;
    std::vector<Engine::Ref<Engine::GameObject>> GameObjectsToDisable;

    void Trigger();
};
