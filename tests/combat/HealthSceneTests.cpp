// The vitals, statuses and body temperature in the real game scene, entered as a headless
// --fixed-dt run enters it; each test prints the timeline it checks.
#include "combat/health/PlayerHealth.h"
#include "combat/status/CharStatusHandler.h"
#include "combat/status/UiCharStatusDisplay.h"
#include "content/Content.h"
#include "content/GameContent.h"
#include "content/HealthContent.h"
#include "core/common/EngineSettings.h"
#include "core/data/CatalogueTables.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "core/types/TemperatureConstants.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/player/MovementBase.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/GameplayManager.h"
#include "game/startup/SceneLoader.h"
#include "support/GameSceneFixture.h"
#include "support/OffscreenWindow.h"
#include "support/GameMessages.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/widgets/UIAnimationImageFader.h"
#include "world/time/WeatherManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include "support/TestGround.h"

namespace Content {
// From content/UiParts.h, whose UI text class clashes with the text formatting the game headers use.
Engine::GameObject* CreateCanvas(const std::string& name, int sortingOrder);
} // namespace Content

namespace {

using namespace Engine;

using StatusType = Global::Types::CharStatusTypes::CharStatusType;
using Intensity = Global::Types::CharStatusTypes::CharStatusIntensity;
using Effect = Global::Types::DamageType::DamageEffect;
using Weather = Global::Types::WeatherType::Weather;
using Temperatures = Global::Constants::TemperatureConstants;

class HealthSceneTest : public TestSupport::GameSceneFixture {
protected:
    HealthSceneTest() : GameSceneFixture("health-scene") {}

    // Game time, as the vitals' loops count it.
    void Seconds(float s)
    {
        const float end = Time::time() + s;
        while (Time::time() < end - 0.5f * FrameTime) Step();
    }

    bool LoadingScreenShown() const { return SceneLoader::Instance && SceneLoader::Instance->CurrentScreen(); }

    // Runs the start-up until the loading screen is gone (at most 20 s); answers the game time
    // at which the player's health was first initialised.
    float EnterGameScene()
    {
        TestSupport::UseTestGround();
        Content::LoadStartScene(2);
        float spawnedAt = -1.0f;
        for (int i = 0; i < 20 * 60; ++i) {
            Step();
            if (spawnedAt < 0.0f && Health() && Health()->TimesInitialized() > 0) spawnedAt = Time::time();
            const GameplayManager* game = GameplayManager::Instance.Get();
            if (spawnedAt >= 0.0f && game && game->IsStartupDone() && !LoadingScreenShown()) {
                player = PlayerSetup::Instance.Get();
                statuses = player->CharacterStatusHandler.Get();
                return spawnedAt;
            }
        }
        ADD_FAILURE() << "the game scene did not finish starting";
        return -1.0f;
    }

    PlayerHealth* Health() const
    {
        const PlayerSetup* setup = PlayerSetup::Instance.Get();
        return setup ? setup->CharacterHealth.Get() : nullptr;
    }

    // None while the status is off.
    std::optional<Intensity> StatusIntensity(StatusType type) const
    {
        ExecutorPtr active;
        if (statuses == nullptr || !statuses->HasStatus(type, active) || !active || !active->CharStatus)
            return std::nullopt;
        return active->CharStatus->EffectIntensity;
    }

    bool IconShown(StatusType type) const
    {
        const UiCharStatusDisplay* display = UiCharStatusDisplay::Instance.Get();
        if (display == nullptr) return false;
        for (const UiCharStatus& icon : display->_activeCharStatus)
            if (icon.StatusIcon && icon.StatusIcon->StatusType == type && icon.DisplayedIcon) return true;
        return false;
    }

    float FrostOpacity() const
    {
        const UiCharStatusDisplay* display = UiCharStatusDisplay::Instance.Get();
        UIAnimationImageFader* frost = display ? display->FreezingIndicator.Get() : nullptr;
        return frost ? frost->CurrentColor().a : -1.0f;
    }

    void PrintVitals(const char* moment) const
    {
        const PlayerHealth* h = Health();
        if (h == nullptr) return;
        std::printf("[%7.2f s] %-28s health %3d  hunger %3d  thirst %3d  stamina %3d  breath %3d  body %.2f C -> %.2f C\n",
                    static_cast<double>(Time::time()), moment, h->CurrentHealth(), h->CurrentHunger(),
                    h->CurrentThirst(), h->CurrentStamina(), h->CurrentBreath(),
                    static_cast<double>(h->CurrentTemperature()), static_cast<double>(h->TargetTemperature()));
    }

    // Seeds the generator so that its next draw rolls the 5 % bleeding chance; answers the seed.
    static std::uint32_t SeedThatBleeds()
    {
        std::uint32_t seed = 1;
        for (;; ++seed) {
            Random::InitState(seed);
            if (Random::Range(0, 100) < 5) break;
        }
        Random::InitState(seed);
        return seed;
    }

    int Saves() const
    {
        int n = 0;
        for (const auto& m : reports.messages) n += m.title == "Save All Data" && m.content == "Saving all data..." ? 1 : 0;
        return n;
    }
    static int Windows()
    {
        int n = 0;
        for (const GameObject* go : Runtime::AllObjects()) n += go->name == "RespawnWindow(Clone)" ? 1 : 0;
        return n;
    }

    TestSupport::GameMessageCapture reports;
    PlayerSetup* player = nullptr;
    CharStatusHandler* statuses = nullptr;
};

// Hunger falls a point at once and then every 54 s, thirst every 18 s; holding W and Shift from
// a script runs, which drains stamina until the keys are let go.
TEST_F(HealthSceneTest, VitalsTimeline_HungerThirstAndARunFromTheScript)
{
    const float spawnedAt = EnterGameScene();
    ASSERT_GE(spawnedAt, 0.0f);
    PlayerHealth* health = Health();
    ASSERT_NE(health, nullptr);
    PrintVitals("spawned");
    struct Row {
        float at;   // seconds after the spawn
        int hunger, thirst;
    };
    const Row rows[] = {{1.0f, 99, 99}, {19.0f, 99, 98}, {37.0f, 99, 97}, {55.0f, 98, 96}, {60.0f, 98, 96}};
    for (const Row& row : rows) {
        Seconds(spawnedAt + row.at - Time::time());
        PrintVitals(("spawn + " + std::to_string(static_cast<int>(row.at)) + " s").c_str());
        EXPECT_EQ(health->CurrentHunger(), row.hunger) << row.at << " s after the spawn";
        EXPECT_EQ(health->CurrentThirst(), row.thirst) << row.at << " s after the spawn";
    }
    EXPECT_EQ(health->CurrentHealth(), health->maxHealth);
    EXPECT_FLOAT_EQ(health->CurrentTemperature(), Temperatures::InitialBodyTemperature) << "a sunny day keeps 36.0";

    // Two seconds west from the centre respawn point stay on flat ground: the ground's edge and
    // the pool, which has a drain of its own, are further than a longer run would go.
    player->Spawn({100.0f, 13.5f, 100.0f}, {0.0f, 270.0f, 0.0f});
    Seconds(0.5f);
    const int rested = health->CurrentStamina();
    ScriptedInput::LoadText("0 key down W\n0 key down LeftShift\n2 key up LeftShift\n2 key up W\n", "run");
    Seconds(1.0f);
    PrintVitals("running");
    EXPECT_TRUE(health->IsRunning);
    EXPECT_FALSE(health->_staminaDeters.empty()) << "the run registers its drain";
    Seconds(1.0f);
    PrintVitals("after 2 s of running");
    EXPECT_LT(health->CurrentStamina(), rested);
    Seconds(0.5f);
    EXPECT_FALSE(health->IsRunning);
    EXPECT_TRUE(health->_staminaDeters.empty()) << "letting go of Shift ends the drain";
}

// Night and rain take whole degrees off: 35.0 at night stays clear of Freezing, a rainy night
// drifts to 34.0 at 0.07 C/s and freezes below 35.0 with frost on the screen; a dry day warms up again.
TEST_F(HealthSceneTest, RainyNight_BringsFreezingAndFrostAndADryDayEndsThem)
{
    ASSERT_GE(EnterGameScene(), 0.0f);
    PlayerHealth* health = Health();
    WeatherManager* weather = WeatherManager::Instance.Get();
    ASSERT_TRUE(health && weather);
    ASSERT_EQ(weather->CurrentWeather(), Weather::Sun);
    ASSERT_EQ(weather->OnWeatherChange.ListenerCount(), 2u) << "one listener for the one body, one for the ground's tint";
    PrintVitals("day, sun");

    // What the clock does when night falls.
    health->AddBodyTempModifier(Temperatures::NightTemperatureModifier);
    EXPECT_FLOAT_EQ(health->TargetTemperature(), 35.0f) << "-1.5 counts as a whole -1";
    Seconds(20.0f);
    PrintVitals("night, sun");
    EXPECT_FLOAT_EQ(health->CurrentTemperature(), 35.0f);
    EXPECT_FALSE(statuses->HasStatus(StatusType::Freezing)) << "35.0 is not below 35.0";

    weather->SetWeather(Weather::Rain);
    EXPECT_FLOAT_EQ(health->TargetTemperature(), 34.0f);
    Seconds(1.0f);
    EXPECT_TRUE(statuses->HasStatus(StatusType::Freezing)) << "just below 35.0";
    EXPECT_TRUE(IconShown(StatusType::Freezing));
    Seconds(14.0f);
    PrintVitals("rainy night");
    EXPECT_FLOAT_EQ(health->CurrentTemperature(), 34.0f) << "1 C in under 15 s";
    EXPECT_EQ(StatusIntensity(StatusType::Freezing), std::optional(Intensity::Low));
    EXPECT_GT(FrostOpacity(), 0.0f) << "frost over the screen";
    EXPECT_LT(player->CharacterMovement->_speedMultiplier, 1.0f) << "freezing slows the player";

    // Morning and a dry sky.
    health->RemoveBodyTempModifier(Temperatures::NightTemperatureModifier);
    weather->SetWeather(Weather::Sun);
    EXPECT_FLOAT_EQ(health->TargetTemperature(), Temperatures::InitialBodyTemperature);
    Seconds(30.0f);
    PrintVitals("day, sun again");
    EXPECT_FLOAT_EQ(health->CurrentTemperature(), Temperatures::InitialBodyTemperature);
    EXPECT_FALSE(statuses->HasStatus(StatusType::Freezing));
    EXPECT_FALSE(IconShown(StatusType::Freezing));
    EXPECT_FLOAT_EQ(player->CharacterMovement->_speedMultiplier, 1.0f);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(FrostOpacity(), 0.0f) << "the frost fades out";
}

// Weight from the game's own catalogue, through the inventory's own event: 60 kg is over
// 30 x 1.7 = 51, Medium (no sprint, slower); 40 kg is Low; dropping to 20 kg ends it.
TEST_F(HealthSceneTest, HeavyLoad_GivesOverEncumberedByTheWeightCarried)
{
    ASSERT_GE(EnterGameScene(), 0.0f);
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    ASSERT_NE(inventory, nullptr);
    const ItemDatabase* catalogue = CatalogueTables::FindItemDatabase(*inventory);
    ASSERT_NE(catalogue, nullptr);
    const int bed = catalogue->GetItemID("Bed");
    ASSERT_GE(bed, 0);
    std::printf("the stand-in character's bag: %.1f kg\n", static_cast<double>(inventory->GetTotalContentWeight()));
    ASSERT_LT(inventory->GetTotalContentWeight(), inventory->WeightCap) << "a fresh character is not over the limit";
    // An empty bag, so the rows carry exactly their beds.
    for (int i = 0; i < inventory->GetTotalBagSpace(); ++i) inventory->ForceRemoveItem(i);
    ASSERT_FLOAT_EQ(inventory->GetTotalContentWeight(), 0.0f);
    MovementBase* movement = player->CharacterMovement.Get();
    ASSERT_NE(movement, nullptr);

    struct Row {
        int beds;   // 10 kg each
        std::optional<Intensity> intensity;
        bool canSprint;
        float speed;
    };
    const Row rows[] = {
        {6, Intensity::Medium, false, 0.5f},
        {4, Intensity::Low, false, 1.0f},
        {2, std::nullopt, true, 1.0f},
    };
    int carried = 0;
    for (const Row& row : rows) {
        for (; carried < row.beds; ++carried) ASSERT_TRUE(inventory->AddItem(bed, 1));
        for (; carried > row.beds; --carried) inventory->RemoveItem(std::string_view("Bed"), 1);
        Seconds(1.0f);
        std::printf("carrying %.1f kg: OverEncumbered %s\n", static_cast<double>(inventory->GetTotalContentWeight()),
                    !row.intensity ? "off" : *row.intensity == Intensity::Low ? "Low" : "Medium");
        EXPECT_FLOAT_EQ(inventory->GetTotalContentWeight(), 10.0f * static_cast<float>(row.beds));
        EXPECT_EQ(StatusIntensity(StatusType::OverEncumbered), row.intensity) << row.beds * 10 << " kg";
        EXPECT_EQ(IconShown(StatusType::OverEncumbered), row.intensity.has_value()) << row.beds * 10 << " kg";
        EXPECT_EQ(movement->_canSprintStatusEffect(), row.canSprint) << row.beds * 10 << " kg";
        EXPECT_FLOAT_EQ(movement->_speedMultiplier, row.speed) << row.beds * 10 << " kg";
    }
}

// A Pierce hit on a seed that rolls the 5 % chance bleeds 2 every 3 s until the one death;
// the respawn window's button brings the player back full, without the bleeding.
TEST_F(HealthSceneTest, PierceHit_BleedsEvery3sToOneDeathAndAFullRespawn)
{
    ASSERT_GE(EnterGameScene(), 0.0f);
    PlayerHealth* health = Health();
    ASSERT_NE(health, nullptr);
    Seconds(IHealth::InvincibilityDuration);
    ASSERT_FALSE(health->IsInvincible()) << "the spawn's invincibility is over";

    std::printf("seed %u rolls the bleeding\n", SeedThatBleeds());
    const int left = 11;
    EXPECT_FALSE(health->ReceiveDamage(health->CurrentHealth() - left, Effect::Pierce));
    ASSERT_TRUE(statuses->HasStatus(StatusType::Bleeding));
    EXPECT_TRUE(IconShown(StatusType::Bleeding));
    EXPECT_EQ(health->CurrentHealth(), left - 2) << "the first tick comes at once";
    PrintVitals("hit, bleeding");

    // 9 -> 7 -> 5 -> 3 -> 1 -> dead: five more ticks, 3 s apart.
    for (int expected = left - 4; expected > 0; expected -= 2) {
        Seconds(3.0f);
        PrintVitals("bleeding");
        EXPECT_EQ(health->CurrentHealth(), expected);
    }
    ASSERT_FALSE(player->_respawnWindow) << "not dead yet at 1";
    const int savesBefore = Saves();
    Seconds(3.0f);
    PrintVitals("bled to death");
    ASSERT_TRUE(player->_respawnWindow) << "the respawn window is up";
    EXPECT_FALSE(statuses->HasStatus(StatusType::Bleeding)) << "death clears the statuses";
    EXPECT_FALSE(IconShown(StatusType::Bleeding));
    Seconds(6.0f);
    EXPECT_EQ(Windows(), 1) << "one death, however long the body lies";
    EXPECT_EQ(Saves(), savesBefore + 1) << "the death is saved once";

    // The window's button runs the short reload that respawns the player; its loading screen
    // waits for a press once it is through.
    Button* button = nullptr;
    for (Transform* t : player->_respawnWindow->GetComponentsInChildren<Transform>(true))
        if (t->gameObject()->name == "RespawnButton") button = t->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    const int initialised = health->TimesInitialized();
    button->onClick.Raise();
    for (int i = 0; i < 20 * 60 && (health->TimesInitialized() == initialised || LoadingScreenShown()); ++i) {
        Step();
        // The player presses Continue once it shows.
        for (GameObject* go : Runtime::AllObjects())
            if (go->name == "DoneLoadingButton" && go->activeInHierarchy())
                if (Button* done = go->GetComponent<Button>(); done && done->IsInteractable()) done->onClick.Raise();
    }
    ASSERT_GT(health->TimesInitialized(), initialised) << "respawned";
    PrintVitals("respawned");
    EXPECT_EQ(health->CurrentHealth(), health->maxHealth);
    EXPECT_FALSE(statuses->HasStatus(StatusType::Bleeding));
    EXPECT_FALSE(health->isDead);
    Seconds(6.0f);
    EXPECT_EQ(health->CurrentHealth(), health->maxHealth) << "no bleeding after the respawn";
    EXPECT_EQ(Windows(), 0) << "the respawn window closed";
    EXPECT_EQ(Saves(), savesBefore + 1);
}

// The head-up vitals drawn offscreen: six bars, the damage overlay at low health, a Bleeding
// icon and frost on a rainy night. QUORVALE_SCREENSHOT_DIR keeps the picture.
class HealthScreenshotTest : public HealthSceneTest {
protected:
    void SetUp() override
    {
        HealthSceneTest::SetUp();
        TestSupport::OpenOffscreenWindow(window);
        if (IsSkipped() || HasFatalFailure()) return;
        UISystem::Install();
    }
    void TearDown() override
    {
        window.Close();
        HealthSceneTest::TearDown();
        Screen::Reset(1280, 720);
    }
    Window window;
};

TEST_F(HealthScreenshotTest, VitalsDamageOverlayBleedingIconAndFrost)
{
    ASSERT_GE(EnterGameScene(), 0.0f);
    PlayerHealth* health = Health();
    ASSERT_NE(health, nullptr);
    health->AddBodyTempModifier(Temperatures::NightTemperatureModifier);
    WeatherManager::Instance->SetWeather(Weather::Rain);
    Seconds(30.0f);
    SeedThatBleeds();
    health->ReceiveDamage(health->CurrentHealth() - 20, Effect::Pierce);
    Seconds(0.5f);

    const UiCharStatusDisplay* display = UiCharStatusDisplay::Instance.Get();
    ASSERT_NE(display, nullptr);
    for (const auto* bar : {&display->HealthSlider, &display->HungerSlider, &display->ThirstSlider,
                            &display->StaminaSlider, &display->OxygenSlider, &display->TemperatureSlider})
        EXPECT_TRUE(*bar && (*bar)->gameObject()->activeInHierarchy());
    ASSERT_TRUE(display->DamageIndicator);
    EXPECT_GT(display->DamageIndicator->CurrentColor().a, 0.0f) << "low health shows the damage overlay";
    EXPECT_GT(FrostOpacity(), 0.0f);
    EXPECT_TRUE(IconShown(StatusType::Bleeding));

    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window.ReadPixels(rgba, w, h));
    ASSERT_GT(w, 0);
    EXPECT_TRUE(ImageConversion::WritePNG((FileSystem::DataFolder() / "vitals.png").string(), rgba, w, h));
    if (const char* keep = std::getenv("QUORVALE_SCREENSHOT_DIR"))
        ImageConversion::WritePNG((std::filesystem::path(keep) / "vitals.png").string(), rgba, w, h);
    int lit = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 30 ? 1 : 0;
    EXPECT_GT(lit, 2000) << "a drawn frame, not a cleared screen";
}

// Full frost over a plain dark view: the middle still shows the view, the edges turn frosty.
TEST_F(HealthScreenshotTest, FullFrostShowsOverTheViewNotInsteadOfIt)
{
    auto* camera = GameObject::Create("View")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    const Color view{0.1f, 0.25f, 0.05f, 1.0f};
    camera->backgroundColor = view;
    GameObject* canvas = Content::CreateCanvas("Canvas", 0);
    Content::AddStatusDisplay(canvas->transform());
    UIAnimationImageFader* frost = UiCharStatusDisplay::Instance->FreezingIndicator.Get();
    ASSERT_NE(frost, nullptr);
    frost->Fade(1.0f);
    Seconds(3.0f);
    ASSERT_NEAR(frost->CurrentColor().a, 1.0f, 1e-3f);

    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window.ReadPixels(rgba, w, h));
    ASSERT_GT(w, 0);
    if (const char* keep = std::getenv("QUORVALE_SCREENSHOT_DIR"))
        ImageConversion::WritePNG((std::filesystem::path(keep) / "frost.png").string(), rgba, w, h);
    const Color tint{0.75f, 0.9f, 1.0f, 1.0f};
    // How far a pixel has gone from the view towards the frost's colour: 0 clear, 1 all frost.
    const auto frosted = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        float moved = 0.0f, span = 0.0f;
        const float seen[3] = {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
        const float from[3] = {view.r, view.g, view.b};
        const float to[3] = {tint.r, tint.g, tint.b};
        for (int c = 0; c < 3; ++c) {
            moved += seen[c] - from[c];
            span += to[c] - from[c];
        }
        return moved / span;
    };
    EXPECT_LT(frosted(w / 2, h / 2), 0.2f) << "the middle of the view stays in sight";
    EXPECT_GT(frosted(w / 2, 1), 0.6f) << "frost along the bottom edge";
    EXPECT_GT(frosted(w - 2, h / 2), 0.6f) << "frost along the right edge";
}

} // namespace
