/*
 * Carries one scene load at a time from the request to the loading screen. A load pauses the game,
 * builds a screen that outlives the scene change and hands it the scene indices. PrepareLoadScene
 * leaves that screen in _loadingScreenScript, and StartLoadScene then uses it or prepares one
 * itself. The busy check, progress updates and finishing all read the same reference.
 * AbandonToMainMenu is the way out of a stuck load and leaves a message that stays until it is
 * taken.
 */
#include "game/startup/SceneLoader.h"

#include "core/common/Debugging.h"
#include "core/types/Common.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/startup/DontDestroyThisOnLoad.h"
#include "game/startup/LoadingScreen.h"
#include "menus/ads/AdManager.h"

using Global::Debugging;

Engine::Ref<SceneLoader> SceneLoader::Instance;

namespace {

// Kept outside the component, so the text can be set and taken even when no loader is alive.
std::string g_FailureMessage;
// True only while AbandonToMainMenu starts the menu load, so a nested abandon does not start
// another.
bool g_Abandoning = false;

void Report(Debugging::MessageLevel level, std::string_view title, std::string_view content)
{
    Debugging::Print(level, title, content, {}, "SceneLoader");
}

} // namespace

// A later loader leaves Instance alone, and OnDestroy clears it only for the loader it names.
void SceneLoader::Awake()
{
    if (!Instance) Instance = this;
}

void SceneLoader::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

// A closing screen no longer counts, so the next load may begin while the old screen is still
// going away.
bool SceneLoader::IsBusy() const
{
    const LoadingScreen* screen = _loadingScreenScript.Get();
    return screen != nullptr && !screen->IsClosing();
}

bool SceneLoader::LoadScene(int SceneIndex, const std::vector<int>& AdditiveSceneIndexToLoad)
{
    if (!PrepareLoadScene()) return false;
    return StartLoadScene(SceneIndex, AdditiveSceneIndexToLoad);
}

bool SceneLoader::PrepareLoadScene()
{
    if (IsBusy()) {
        Report(Debugging::MessageLevel::Warning, "Scene load refused",
               "Another scene load is still running; this request is ignored.");
        return false;
    }
    // Still zero when this returns; in this class only AbandonToMainMenu sets it back to one.
    Engine::Time::SetTimeScale(0.0f);
    Engine::GameObject* screenRoot = nullptr;
    if (const Engine::GameObject* prefab = LoadingScreenPrefab.Get()) screenRoot = Engine::Instantiate(prefab);
    LoadingScreen* screen = nullptr;
    if (screenRoot != nullptr) {
        screenRoot->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        screenRoot->transform()->SetLocalPosition({0.0f, 0.0f, -10.0f});
        if (screenRoot->transform()->childCount() > 0)
            screen = screenRoot->transform()->GetChild(0)->gameObject()->GetComponent<LoadingScreen>();
        if (screen == nullptr) {
            Report(Debugging::MessageLevel::Error, "Loading screen",
                   "The loading-screen template has no LoadingScreen on its first child; loading without a screen.");
            Engine::Destroy(screenRoot);
            screenRoot = nullptr;
        }
    } else {
        Report(Debugging::MessageLevel::Warning, "Loading screen", "No loading-screen template; loading without a screen.");
    }
    if (screen == nullptr) {
        // A bare stand-in keeps one code path for the load and its closing.
        screenRoot = Engine::GameObject::Create("LoadingScreen (bare)");
        // Same shape as the template, with LoadingScreen on a child of the root, so
        // AbandonToMainMenu removes either kind by destroying the parent.
        Engine::GameObject* holder = Engine::GameObject::Create("Screen");
        holder->transform()->SetParent(screenRoot->transform(), false);
        screen = holder->AddComponent<LoadingScreen>();
    }
    // The screen must outlive the scene it replaces; a root that carries DontDestroyThisOnLoad is
    // left to that component.
    if (screenRoot->GetComponent<DontDestroyThisOnLoad>() == nullptr) Engine::DontDestroyOnLoad(screenRoot);
    _loadingScreenScript = screen;
    return true;
}

bool SceneLoader::StartLoadScene(int SceneIndex, const std::vector<int>& AdditiveSceneIndexToLoad)
{
    LoadingScreen* screen = _loadingScreenScript.Get();
    // Allows a call without PrepareLoadScene: when there is no usable screen, one is made here.
    if (screen == nullptr || screen->IsClosing()) {
        if (!PrepareLoadScene()) return false;
        screen = _loadingScreenScript.Get();
    }
    // A prepared screen takes one load. A second StartLoadScene finds the screen in place and so
    // skips the busy check; this stops it.
    if (screen->HasStartedLoad()) {
        Report(Debugging::MessageLevel::Warning, "Scene load refused",
               "Another scene load is still running; this request is ignored.");
        return false;
    }
    // Judged by the scene being left, not by the target. If GameWorldsSceneIndex were 5, leaving
    // scene 4 or higher would ask for an ad and leaving 3 would not. The result is ignored, so the
    // load goes on either way.
    const int active = Engine::SceneManager::GetActiveScene().buildIndex;
    if (active >= Global::Constants::Common::GameWorldsSceneIndex - 1) {
        if (AdManager* ads = AdManager::Instance.Get()) ads->Show_Interstitial();
    }
    // Recorded before LoadNow, so an abandon during the load knows which scene failed; a respawn
    // records -1.
    m_LastSceneIndex = SceneIndex;
    if (SceneIndex < 0) screen->LoadNow();
    else screen->LoadNow(SceneIndex, AdditiveSceneIndexToLoad);
    return true;
}

bool SceneLoader::RespawnLoadingScreenTrigger()
{
    if (!PrepareLoadScene()) return false;
    return StartLoadScene(-1, {});
}

void SceneLoader::UpdateLoadingProgress(float Percentage, std::string_view Text)
{
    if (LoadingScreen* screen = _loadingScreenScript.Get()) screen->UpdateLoadingProgress(Percentage, Text);
}

void SceneLoader::FinishLoading()
{
    if (LoadingScreen* screen = _loadingScreenScript.Get()) screen->DoneLoadingScreen();
}

// No screen counts as done, so a wait on this does not hang when nothing is loading.
bool SceneLoader::IsAllLoadingDone() const
{
    const LoadingScreen* screen = _loadingScreenScript.Get();
    return screen == nullptr || screen->AllLoadingDone();
}

LoadingScreen* SceneLoader::CurrentScreen() const { return _loadingScreenScript.Get(); }

double SceneLoader::LoadProgress() const
{
    const LoadingScreen* screen = _loadingScreenScript.Get();
    return screen ? screen->LoadProgress() : 0.0;
}

void SceneLoader::AbandonToMainMenu(std::string_view whatDidNotFinish)
{
    const std::string message = "Loading stopped: " + std::string(whatDidNotFinish) + " did not finish.";
    Report(Debugging::MessageLevel::Error, "Loading stopped", message);
    g_FailureMessage = message;

    SceneLoader* loader = Instance.Get();
    int failedScene = -1;
    if (loader != nullptr) {
        failedScene = loader->m_LastSceneIndex;
        if (LoadingScreen* screen = loader->_loadingScreenScript.Get()) {
            screen->StopAllCoroutines();
            Engine::Transform* parent = screen->transform()->parent();
            Engine::Destroy(parent ? parent->gameObject() : screen->gameObject());
        }
        // Must precede the menu load below, which IsBusy could refuse while the old screen is
        // still referenced.
        loader->_loadingScreenScript.Reset();
    }
    // Matters for the early return and the direct load; LoadScene below pauses again through
    // PrepareLoadScene.
    Engine::Time::SetTimeScale(1.0f);
    // The menu itself failing must not loop back into it.
    if (g_Abandoning || failedScene == 1) return;
    g_Abandoning = true;
    if (loader != nullptr) loader->LoadScene(1, {});
    else Engine::SceneManager::LoadScene(1);
    g_Abandoning = false;
}

// Empties the text as it hands it over, so a second call returns an empty string;
// PendingFailureMessage only looks.
std::string SceneLoader::TakeFailureMessage() { return std::exchange(g_FailureMessage, std::string()); }

const std::string& SceneLoader::PendingFailureMessage() { return g_FailureMessage; }
