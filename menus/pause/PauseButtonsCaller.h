#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"

// The pause screen's buttons: resume, settings, instructions, save, unstuck, and leaving for the
// main menu after asking. Sits on a child of the pause screen's root.
class PauseButtonsCaller : public Engine::MonoBehaviour {
    QV_COMPONENT(PauseButtonsCaller)

public:
    // Set on the first frame; the last one wins.
    static Engine::Ref<PauseButtonsCaller> Instance;

    Engine::Ref<Engine::GameObject> MainMenuPermissionPrefab;
    Engine::Ref<Engine::GameObject> mainMenuPopUp;

    // The template's bindings: clicks are not copied with a template, so each button is bound
    // when the screen wakes.
    Engine::Ref<Engine::Button> ResumeButton;
    Engine::Ref<Engine::Button> SettingsButton;
    Engine::Ref<Engine::Button> InstructionsButton;
    Engine::Ref<Engine::Button> SaveButton;
    Engine::Ref<Engine::Button> UnstuckButton;
    Engine::Ref<Engine::Button> MainMenuButton;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ClosePauseScreen();
    void OpenSettings();
    void SaveNow();
    void OpenInstructions();
    void Unstuck();
    void MainMenu();
    void ExitMainMenuPopUp();
    void GoToMainMenu_Granted();

    bool IsGoingToMainMenu() const { return _isGoingToMainMenu; }

private:
    Engine::Routine GoToMainMenuEnum();
    static void CloseBanner();

    bool _isGoingToMainMenu = false;
    Engine::Coroutine _waitForSavingCompleteEnum;
};
