/*
 * Runs the two loads of the screen as coroutines: a real one, which loads a main scene and then
 * its additive scenes one after another, and a simulated one, which only steps the bar before a
 * respawn. A LoadNow call dresses the screen and starts one of them, and the load freezes game
 * time and ends by setting its own done flag. DoneLoadingScreen, reached from the button or from
 * outside, checks that flag and starts StartGame, which restores time and destroys the screen.
 * Because time scale is 0 in between, waits and animation here run on real or unscaled time.
 */
#include "game/startup/LoadingScreen.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Random.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/ProgressWatch.h"
#include "game/startup/SceneLoader.h"
#include "menus/ads/AdManager.h"

#include <algorithm>
#include <cmath>

using Global::Debugging;
using namespace Engine;

// The count in the type has to follow the list: with too few entries the rest would be empty views
// that RandomHint could draw, and with too many it does not compile.
const std::array<std::string_view, 14> LoadingScreen::Hints{
    "This game is being developed by one person!",
    "Game lagging? Visit the game settings and reduce graphics settings to improve game speed!",
    "Collect resources during day time and stay home at night!",
    "You can craft various items",
    "Build your own house by crafting floors, walls, etc!",
    "You can sleep during night time using the 'Bed'!",
    "Attach 'Tactical Light' on your gun to navigate during night time with ease!",
    "Collect wood by cutting trees to craft house parts!",
    "This game is under development, expect more features!",
    "Use headphones to clearly hear zombie footsteps!",
    "Did you know? \n Gunshot attracts zombies.",
    "Did you know? \n Letting the Exploding zombie explode will attract zombies nearby.",
    "Did you know? \n You could repair your car using a blowtorch. The 'Mechanic' occupation spawns with this item.",
    "Did you know? \n You could refuel your car using a fuel canister. \n\n Refill your fuel canister by equipping it "
    "and then hold the attack button when facing a Gas Station.",
};

// The flag keeps a second enable from adding another click listener. The listener holds a Ref and
// resolves it at click time, so it does nothing when the screen no longer resolves.
void LoadingScreen::OnEnable()
{
    if (m_Enabled) return;
    m_Enabled = true;
    if (Text* text = loadingText.Get()) text->color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    if (Button* button = doneLoadingButton.Get()) {
        Ref<LoadingScreen> self = this;
        button->onClick.AddListener([self] {
            if (LoadingScreen* screen = self.Get()) screen->DoneLoadingScreen();
        }, this);
    }
}

void LoadingScreen::Update()
{
    Text* text = loadingText.Get();
    if (text == nullptr) return;
    // Gives a triangle wave with a two-second period: at 0.5 s alpha is 0.5, at 1 s it is 1, at
    // 1.5 s it is 0.5 again and at 2 s it is 0. Scaled time would stop the pulse during a load.
    const float r = std::clamp(std::fmod(Time::unscaledTime(), 2.0f), 0.0f, 2.0f);
    text->color.a = 1.0f - std::fabs(r - 1.0f);
}

void LoadingScreen::OnDestroy()
{
    Debugging::Print(Debugging::MessageLevel::Log, "Loading screen", "Done loading. Closing loading screen", {},
                     gameObject()->name);
}

void LoadingScreen::ShowBarAndText()
{
    if (Slider* bar = progBar.Get()) bar->gameObject()->SetActive(true);
    if (Text* text = loadingText.Get()) text->gameObject()->SetActive(true);
}

void LoadingScreen::SetBar(float value)
{
    if (Slider* bar = progBar.Get()) bar->SetValue(std::clamp(value, 0.0f, 1.0f));
}

void LoadingScreen::SetText(std::string_view text)
{
    if (Text* t = loadingText.Get()) t->text = std::string(text);
}

void LoadingScreen::LoadNow()
{
    m_Started = true;
    _isFakeLoading = true;
    RandomBackground();
    RandomHint();
    ShowBarAndText();
    SetText("Loading...");
    StartCoroutine(LoadLeveWithFakeProgress());
    if (AdManager* ads = AdManager::Instance.Get()) ads->Show_Banner();
}

void LoadingScreen::LoadNow(int SceneIndexToLoad, const std::vector<int>& AdditiveSceneIndexToLoad)
{
    m_Started = true;
    _allLoadingDone = false;
    _isFakeLoading = false;
    RandomBackground();
    RandomHint();
    ShowBarAndText();
    SetText("Loading...");
    // Blocks clicks for the real load; nothing in this class enables the button again on this
    // path, so closing depends on a call to DoneLoadingScreen.
    if (Button* button = doneLoadingButton.Get()) button->SetInteractable(false);
    // The coroutine takes the list by value, because it resumes in later frames, when the caller's
    // vector may be gone.
    StartCoroutine(LoadSceneWithRealProgress(SceneIndexToLoad, AdditiveSceneIndexToLoad));
    if (AdManager* ads = AdManager::Instance.Get()) ads->Show_Banner();
}

void LoadingScreen::RandomBackground()
{
    if (fromSplashScreen) return;
    Transform* backgrounds = loadingScreenBg.Get();
    if (backgrounds == nullptr || backgrounds->childCount() == 0) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Loading screen", "No background pictures to show", {},
                         gameObject()->name);
        return;
    }
    const int pick = Random::Range(0, static_cast<int>(backgrounds->childCount()));
    backgrounds->GetChild(static_cast<std::size_t>(pick))->gameObject()->SetActive(true);
}

void LoadingScreen::RandomHint()
{
    // Appends to the list, so hints already placed in m_HintsList take part in the draw too.
    for (std::string_view hint : Hints) m_HintsList.emplace_back(hint);
    const int pick = Random::Range(0, static_cast<int>(m_HintsList.size()));
    if (Text* text = hintText.Get()) text->text = m_HintsList[static_cast<std::size_t>(pick)];
}

void LoadingScreen::UpdateLoadingProgress(float Percentage, std::string_view Text)
{
    // Adds a whole unit whatever the percentage is, so repeating the same percentage still counts
    // as an advance in LoadProgress.
    m_Progress += 1.0;
    SetBar(Percentage);
    SetText(Text);
}

// A call that comes before the running kind of load has finished is dropped, not remembered, so
// the caller must call again later. After the first accepted call, further ones do nothing and
// StartGame runs once.
void LoadingScreen::DoneLoadingScreen()
{
    if (_isLoadDoneTriggered) return;
    if (!(_isFakeLoading ? _fakeLoadDone : _allLoadingDone)) return;
    _isLoadDoneTriggered = true;
    StartCoroutine(StartGame());
}

Routine LoadingScreen::LoadSceneWithRealProgress(int SceneIndexToLoad, std::vector<int> AdditiveSceneIndexToLoad)
{
    co_await WaitForEndOfFrame();
    const bool hasAdditive = !AdditiveSceneIndexToLoad.empty();
    Time::SetTimeScale(0.0f);
    _mainSceneLoading = SceneManager::LoadSceneAsync(SceneIndexToLoad, LoadSceneMode::Single);
    if (!_mainSceneLoading) {
        SceneLoader::AbandonToMainMenu("the load of scene " + std::to_string(SceneIndexToLoad));
        co_return;
    }
    SetText("Loading...");
    ProgressWatch watch;
    while (!_mainSceneLoading->isDone()) {
        const float progress = _mainSceneLoading->progress();
        SetBar(progress);
        // Taking the maximum keeps the counter from moving backwards if it is already ahead of the
        // operation's progress.
        m_Progress = std::max(m_Progress, static_cast<double>(progress));
        // Gives up only when the progress value has stayed the same for the watch's whole limit,
        // 30 seconds by default; a slow load that keeps moving is never cut off.
        if (watch.Stalled(progress)) {
            SceneLoader::AbandonToMainMenu("the load of scene " + std::to_string(SceneIndexToLoad));
            co_return;
        }
        co_await WaitForEndOfFrame();
    }
    m_Progress += 1.0;
    Time::SetTimeScale(0.0f);
    SetText("Loading world...");
    if (hasAdditive) {
        for (int index : AdditiveSceneIndexToLoad) {
            if (!SceneManager::HasScene(index)) {
                Debugging::Print(Debugging::MessageLevel::Error, "Loading screen",
                                 "No scene with build index " + std::to_string(index) + "; skipped", {},
                                 gameObject()->name);
                continue;
            }
            auto operation = SceneManager::LoadSceneAsync(index, LoadSceneMode::Additive);
            if (!operation) continue;
            _additiveScenesLoading.push_back(operation);
            operation->allowSceneActivation = true;
            // Resets the watched value to -1, so the first reading of the new operation counts as
            // a change and each additive scene gets the full limit for itself.
            watch.Restart();
            while (!operation->isDone()) {
                SetBar(operation->progress());
                m_Progress += 0.001;
                if (watch.Stalled(operation->progress())) {
                    SceneLoader::AbandonToMainMenu("the load of world scene " + std::to_string(index));
                    co_return;
                }
                co_await WaitForEndOfFrame();
            }
            m_Progress += 1.0;
        }
    }
    // Must be a real-time wait: with time scale at 0, a scaled one would never end.
    co_await WaitForSecondsRealtime(CompleteLoadingDelay);
    co_await WaitForEndOfFrame();
    m_Progress += 1.0;
    // Only opens the gate in DoneLoadingScreen; the screen stays up until that is called.
    _allLoadingDone = true;
}

// Nine steps of half a second take the bar from 0.1 to 0.9, then two more seconds pass, so the
// player can continue after about 6.5 seconds.
Routine LoadingScreen::LoadLeveWithFakeProgress()
{
    Time::SetTimeScale(0.0f);
    m_FakeSteps = 0;
    co_await WaitForSecondsRealtime(0.5f);
    // Whole steps: a sum of 0.1s would not reach 0.9 exactly.
    while (true) {
        ++m_FakeSteps;
        m_Progress += 1.0;
        SetBar(static_cast<float>(m_FakeSteps) / 10.0f);
        // Leaves before the step's wait, so the ninth step is followed by the two-second pause
        // alone.
        if (m_FakeSteps >= FakeLoadSteps) break;
        co_await NextFrame();
        co_await WaitForSecondsRealtime(0.5f);
    }
    co_await WaitForSecondsRealtime(2.0f);
    SetText("Press anywhere to continue.");
    SetBar(1.0f);
    if (Button* button = doneLoadingButton.Get()) {
        button->gameObject()->SetActive(true);
        button->SetInteractable(true);
    }
    _fakeLoadDone = true;
    if (!m_BannerClosed) {
        m_BannerClosed = true;
        if (AdManager* ads = AdManager::Instance.Get()) ads->Close_Banner();
    }
    co_await NextFrame();
}

Routine LoadingScreen::StartGame()
{
    SetBar(1.0f);
    SetText("Let's go!");
    if (AdManager* ads = AdManager::Instance.Get()) ads->Close_Banner();
    co_await WaitForEndOfFrame();
    if (_isFakeLoading) {
        // The respawn happens while time is still frozen, and one more frame passes before the
        // game runs again.
        if (PlayerSetup* player = PlayerSetup::Instance.Get()) player->Respawn();
        co_await WaitForEndOfFrame();
    }
    // Undoes the zero set by either load; without it the game would stay frozen after the screen
    // closes.
    Time::SetTimeScale(1.0f);
    Transform* parent = transform()->parent();
    // Destroys the parent when there is one, so that everything under it goes together with this
    // object.
    Destroy(parent ? parent->gameObject() : gameObject());
}
