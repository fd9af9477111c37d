/*
 * Connects three buttons to the objects that do the work and keeps no state of its own. The two
 * answers go to the current PauseButtonsCaller, which owns the question pop-up, and the settings
 * exit goes to CanvasUIManager. Without a live target a click does nothing.
 */
#include "menus/pause/ExitScreen_ClicksCaller.h"

#include "menus/pause/PauseButtonsCaller.h"
#include "ui/canvas/CanvasUIManager.h"

void ExitScreen_ClicksCaller::Awake()
{
    // Passing this as the second argument names the listener's owner, as the lambda uses this
    // object.
    if (Engine::Button* b = YesButton.Get()) b->onClick.AddListener([this] { GoToMainMenu_Granted(); }, this);
    if (Engine::Button* b = NoButton.Get()) b->onClick.AddListener([this] { GoToMainMenu_Rejected(); }, this);
    if (Engine::Button* b = ExitSettingsButton.Get()) b->onClick.AddListener([this] { ExitSettings(); }, this);
}

void ExitScreen_ClicksCaller::GoToMainMenu_Granted()
{
    if (PauseButtonsCaller* pause = PauseButtonsCaller::Instance.Get()) pause->GoToMainMenu_Granted();
}

void ExitScreen_ClicksCaller::GoToMainMenu_Rejected()
{
    if (PauseButtonsCaller* pause = PauseButtonsCaller::Instance.Get()) pause->ExitMainMenuPopUp();
}

void ExitScreen_ClicksCaller::ExitSettings()
{
    if (CanvasUIManager* hub = CanvasUIManager::Instance.Get()) hub->CloseSettings();
}
