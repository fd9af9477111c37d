/*
 * Handles the clicks of the pause screen and the way out to the main menu. Awake binds the
 * buttons, and Start publishes the object as Instance, through which the answers to the leave
 * question come back. MainMenu puts up that question; the answer either removes it or starts a
 * coroutine that saves and then changes scene. Most screens are opened and tracked through
 * CanvasUIManager.
 */
#include "menus/pause/PauseButtonsCaller.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/SceneLoader.h"
#include "menus/ads/AdManager.h"
#include "save/GameSavingManager.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/sound/ButtonsSoundManager.h"
#include "ui/widgets/UIToast.h"

Engine::Ref<PauseButtonsCaller> PauseButtonsCaller::Instance;

void PauseButtonsCaller::Awake()
{
    // Takes the handler as a member pointer so that one helper serves all six buttons; a button
    // left unset is skipped.
    const auto bind = [this](const Engine::Ref<Engine::Button>& button, void (PauseButtonsCaller::*handler)()) {
        if (Engine::Button* b = button.Get()) b->onClick.AddListener([this, handler] { (this->*handler)(); }, this);
    };
    bind(ResumeButton, &PauseButtonsCaller::ClosePauseScreen);
    bind(SettingsButton, &PauseButtonsCaller::OpenSettings);
    bind(InstructionsButton, &PauseButtonsCaller::OpenInstructions);
    bind(SaveButton, &PauseButtonsCaller::SaveNow);
    bind(UnstuckButton, &PauseButtonsCaller::Unstuck);
    bind(MainMenuButton, &PauseButtonsCaller::MainMenu);
}

void PauseButtonsCaller::Start()
{
    Instance = this;
    _isGoingToMainMenu = false;
}

void PauseButtonsCaller::OnDestroy()
{
    // A banner the pause screen showed goes with it.
    CloseBanner();
    // A newer pause screen may already have taken Instance, so only the current holder clears it.
    if (Instance.Get() == this) Instance.Reset();
}

void PauseButtonsCaller::CloseBanner()
{
    if (AdManager* ads = AdManager::Instance.Get()) ads->Close_Banner();
}

// Time runs again before the screen goes. The parent is destroyed rather than this object alone,
// because the buttons sit on a child of the screen's root; without a parent the object itself is
// the root. The root leaves the hub's list of open screens while it still exists.
void PauseButtonsCaller::ClosePauseScreen()
{
    if (Engine::Time::timeScale() != 1.0f) Engine::Time::SetTimeScale(1.0f);
    Engine::Transform* parent = transform()->parent();
    Engine::GameObject* root = parent != nullptr ? parent->gameObject() : gameObject();
    if (CanvasUIManager* hub = CanvasUIManager::Instance.Get()) hub->ScreensOpen_Remove(root);
    Engine::Destroy(root);
    CloseBanner();
    ButtonsSoundManager::PlayOnInstance(1);
}

void PauseButtonsCaller::OpenSettings()
{
    if (CanvasUIManager* hub = CanvasUIManager::Instance.Get()) hub->OpenSettings();
    CloseBanner();
}

void PauseButtonsCaller::OpenInstructions()
{
    if (CanvasUIManager* hub = CanvasUIManager::Instance.Get()) hub->OpenInstructions();
    CloseBanner();
}

void PauseButtonsCaller::SaveNow()
{
    // The player's own save: a damaged file held since the load is kept aside, then written.
    if (GameSavingManager* saves = GameSavingManager::Instance.Get()) saves->SaveAllForPlayer();
    ButtonsSoundManager::PlayOnInstance(0);
}

void PauseButtonsCaller::Unstuck()
{
    CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    if (hub == nullptr) return;
    UIToast* box = hub->OpenToast("Unstuck", "Are you sure to unstuck now?", UIToastType::ToastType::YesNo);
    if (box == nullptr) return;
    // The player is looked up when Yes is clicked, not when the box opens, so a player gone by
    // then is simply skipped.
    box->OnYesClick = [] {
        PlayerSetup* player = PlayerSetup::Instance.Get();
        if (PlayerMovement* movement = player ? player->CharacterMovement.Get() : nullptr) movement->Unstuck();
    };
}

void PauseButtonsCaller::MainMenu()
{
    CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    const Engine::GameObject* prefab = MainMenuPermissionPrefab.Get();
    if (hub == nullptr || prefab == nullptr) return;
    Engine::GameObject* question = Engine::Instantiate(prefab, hub->SceneCanvas.Get());
    // Remembered so that ExitMainMenuPopUp can find the question again when the answer is no.
    mainMenuPopUp = question;
    hub->ScreensOpen_Add(question);
    ButtonsSoundManager::PlayOnInstance(0);
}

// Takes the question off the hub's list before destroying it, then empties the reference so that
// it cannot be used for a second removal.
void PauseButtonsCaller::ExitMainMenuPopUp()
{
    Engine::GameObject* question = mainMenuPopUp.Get();
    if (CanvasUIManager* hub = CanvasUIManager::Instance.Get()) hub->ScreensOpen_Remove(question);
    if (question != nullptr) Engine::Destroy(question);
    mainMenuPopUp.Reset();
    ButtonsSoundManager::PlayOnInstance(1);
}

void PauseButtonsCaller::GoToMainMenu_Granted()
{
    // A second press while leaving neither saves nor loads again.
    if (_isGoingToMainMenu) return;
    // Set before the coroutine starts, so the guard already holds during its first step. Only
    // Start clears it again.
    _isGoingToMainMenu = true;
    if (_waitForSavingCompleteEnum) StopCoroutine(_waitForSavingCompleteEnum);
    _waitForSavingCompleteEnum = StartCoroutine(GoToMainMenuEnum());
}

// Saves first, then prepares the loader, then loads scene 1, with an end-of-frame wait between the
// steps.
Engine::Routine PauseButtonsCaller::GoToMainMenuEnum()
{
    if (GameSavingManager* saves = GameSavingManager::Instance.Get()) saves->SaveAll();
    co_await Engine::WaitForEndOfFrame();
    SceneLoader* loader = SceneLoader::Instance.Get();
    if (loader != nullptr) loader->PrepareLoadScene();
    co_await Engine::WaitForEndOfFrame();
    // Fetched again because the loader may have gone during the wait; the older pointer must not
    // be carried across it.
    loader = SceneLoader::Instance.Get();
    if (loader != nullptr) loader->StartLoadScene(1, {});
}
