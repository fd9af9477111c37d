#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The screen that covers a scene change: a random background and hint, the asynchronous load
// of the main scene and then of each additive scene, or the simulated load of a respawn. It
// stays up until told the game is ready (DoneLoadingScreen), then closes once.
class LoadingScreen : public Engine::MonoBehaviour {
    QV_COMPONENT(LoadingScreen)

public:
    static const std::array<std::string_view, 14> Hints;
    // Steps of 0.1 in the simulated load before it waits for the player.
    static constexpr int FakeLoadSteps = 9;

    float CompleteLoadingDelay = 3.0f;
    bool fromSplashScreen = false;
    Engine::Ref<Engine::Transform> loadingScreenBg;
    Engine::Ref<Engine::Slider> progBar;
    Engine::Ref<Engine::Text> loadingText;
    Engine::Ref<Engine::Text> hintText;
    Engine::Ref<Engine::Button> doneLoadingButton;

    std::shared_ptr<Engine::AsyncOperation> _mainSceneLoading;
    std::vector<std::shared_ptr<Engine::AsyncOperation>> _additiveScenesLoading;
    std::vector<std::string> m_HintsList;
    bool _isFakeLoading = false;
    bool _isLoadDoneTriggered = false;
    bool _fakeLoadDone = false;
    bool _allLoadingDone = false;

    bool AllLoadingDone() const { return _allLoadingDone; }

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void LoadNow();
    void LoadNow(int SceneIndexToLoad, const std::vector<int>& AdditiveSceneIndexToLoad);
    void RandomBackground();
    void RandomHint();
    void UpdateLoadingProgress(float Percentage, std::string_view Text);
    void DoneLoadingScreen();

    bool HasStartedLoad() const { return m_Started; }
    bool IsClosing() const { return _isLoadDoneTriggered; }
    // Grows whenever the load advances.
    double LoadProgress() const { return m_Progress; }
    int FakeStepsDone() const { return m_FakeSteps; }

private:
    Engine::Routine LoadSceneWithRealProgress(int SceneIndexToLoad, std::vector<int> AdditiveSceneIndexToLoad);
    Engine::Routine LoadLeveWithFakeProgress();
    Engine::Routine StartGame();
    void ShowBarAndText();
    void SetBar(float value);
    void SetText(std::string_view text);

    bool m_Started = false;
    bool m_Enabled = false;
    bool m_BannerClosed = false;
    int m_FakeSteps = 0;
    double m_Progress = 0.0;
};
