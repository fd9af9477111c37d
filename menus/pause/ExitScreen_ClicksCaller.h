#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

// The buttons of the leave-to-menu question and of the in-game settings screen.
class ExitScreen_ClicksCaller : public Engine::MonoBehaviour {
    QV_COMPONENT(ExitScreen_ClicksCaller)

public:
    // The template's bindings, made when the screen wakes.
    Engine::Ref<Engine::Button> YesButton;
    Engine::Ref<Engine::Button> NoButton;
    Engine::Ref<Engine::Button> ExitSettingsButton;

    void Awake() override;

    void GoToMainMenu_Granted();
    void GoToMainMenu_Rejected();
    void ExitSettings();
};
