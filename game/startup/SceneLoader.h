#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

class LoadingScreen;

// The one loader of the run: pauses the game, puts up the loading screen and tells it what to
// load. One load at a time: from PrepareLoadScene until its screen is gone, other requests are
// refused and reported.
class SceneLoader : public Engine::MonoBehaviour {
    QV_COMPONENT(SceneLoader)

public:
    // The first live loader wins.
    static Engine::Ref<SceneLoader> Instance;

    // Its first child carries the LoadingScreen. Without one a load runs on a bare screen.
    Engine::Ref<Engine::GameObject> LoadingScreenPrefab;

    void Awake() override;
    void OnDestroy() override;

    // False when refused because another load runs.
    bool LoadScene(int SceneIndex, const std::vector<int>& AdditiveSceneIndexToLoad);
    bool PrepareLoadScene();
    // A negative index is the simulated load of a respawn.
    bool StartLoadScene(int SceneIndex, const std::vector<int>& AdditiveSceneIndexToLoad);
    bool RespawnLoadingScreenTrigger();

    void UpdateLoadingProgress(float Percentage, std::string_view Text);
    void FinishLoading();
    bool IsAllLoadingDone() const;
    // The screen of the current load, or null.
    LoadingScreen* CurrentScreen() const;
    // Moves whenever the current load advances; waits use it to tell slow from stuck.
    double LoadProgress() const;

    // A load or start-up step that stopped making progress: closes the screen, restores the
    // time scale and goes back to the main menu, which shows what did not finish.
    static void AbandonToMainMenu(std::string_view whatDidNotFinish);
    // The message for the main menu after an abandoned load; empty when there is none.
    static std::string TakeFailureMessage();
    static const std::string& PendingFailureMessage();

private:
    bool IsBusy() const;

    Engine::Ref<LoadingScreen> _loadingScreenScript;
    int m_LastSceneIndex = -1;
};
