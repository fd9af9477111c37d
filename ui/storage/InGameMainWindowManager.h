#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// Sits on the inventory window; closing destroys the window. The newest one is Instance.
class InGameMainWindowManager : public Engine::MonoBehaviour {
    QV_COMPONENT(InGameMainWindowManager)

public:
    static Engine::Ref<InGameMainWindowManager> Instance;

    void Awake() override;
    void CloseWindow();
};
