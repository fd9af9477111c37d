#include "combat/ai/AISightTrigger.h"
#include "content/Content.h"
#include "content/GameContent.h"
#include "content/WorldContent.h"
#include "core/common/EngineSettings.h"
#include "core/types/WeatherType.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/UISystem.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerSetup.h"
#include "support/GameSceneFixture.h"
#include "support/OffscreenWindow.h"
#include "support/GameMessages.h"
#include "world/ambient/AmbientManager.h"
#include "world/scenery/VegetationMainSpawner.h"
#include "world/spawn/AISpawner.h"
#include "world/spawn/ItemSpawner.h"
#include "world/spawn/ItemsDescription.h"
#include "world/time/DayTimeManager.h"
#include "world/time/WeatherManager.h"
#include "world/vehicles/CarControlListener.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "support/TestGround.h"

namespace {

using namespace Engine;

// The game scene from its start, as `--scene 2 --fixed-dt --seed N` runs it: a scripted walk up
// the middle lane through a loot and a zombie point, with the clock moved on by the script.
class WorldSceneTest : public TestSupport::GameSceneFixture {
protected:
    WorldSceneTest() : GameSceneFixture("world-scene", Seed) {}
    void TearDown() override
    {
        Runtime::SendApplicationQuit();
        GameSceneFixture::TearDown();
    }

    void Step()
    {
        clock->Advance(FrameTime);
        Runtime::Step(FrameTime);
        for (; seen < reports.messages.size(); ++seen) {
            const auto& m = reports.messages[seen];
            if (m.title == "Day event" || m.title == "Night event" || m.title == "Weather" || m.title == "Zombie Spawner" ||
                m.title == "Item Spawner")
                trace.push_back(m.title + ": " + m.content);
        }
    }
    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / FrameTime + 0.5f); ++i) Step();
    }
    // Steps until `done` holds, at most `seconds`; false when it never did.
    bool RunUntil(const std::function<bool()>& done, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / FrameTime); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Holds a key until the body's z passes `z` (up when walking forward, down when back).
    bool Walk(const char* key, float z)
    {
        const bool forward = std::string(key) == "W";
        ScriptedInput::LoadText(std::string("0 key down ") + key + "\n", "walk");
        const bool reached = RunUntil(
            [&] {
                const float at = player->transform()->position().z;
                return forward ? at >= z : at <= z;
            },
            10.0f);
        ScriptedInput::LoadText(std::string("0 key up ") + key + "\n", "stop");
        Run(0.1f);
        return reached;
    }

    void EnterWorld()
    {
        TestSupport::UseTestGround();
        Content::LoadStartScene(2);
        ASSERT_TRUE(RunUntil(
            [] {
                const DayTimeManager* sun = DayTimeManager::Instance.Get();
                return PlayerSetup::Instance && sun && sun->DoneSetup;
            },
            40.0f));
        Run(2.0f);
        player = PlayerSetup::Instance.Get();
        // Start on the centre respawn point, facing up the middle lane.
        player->Spawn({100.0f, 13.5f, 100.0f}, {0.0f, 0.0f, 0.0f});
        Run(1.0f);
        sun = DayTimeManager::Instance.Get();
        loot = GameObject::Find("LootPoint0")->GetComponent<ItemSpawner>();
        zombies = GameObject::Find("ZombiePoint0")->GetComponent<AISpawner>();
        // This walk is about the points, not the chase: a zombie that sees the player leaves its
        // point for good, so the zombies here do not see the player.
        if (AISightTrigger* sight = player->SightTrigger.Get()) sight->gameObject()->SetActive(false);
    }

    std::string Trace() const
    {
        std::ostringstream out;
        for (const auto& line : trace) out << "\n  " << line;
        return out.str();
    }
    bool Traced(const std::string& line) const
    {
        for (const auto& l : trace)
            if (l.rfind(line, 0) == 0) return true;
        return false;
    }

    static constexpr unsigned Seed = 5;

    TestSupport::GameMessageCapture reports;
    std::size_t seen = 0;
    std::vector<std::string> trace;
    PlayerSetup* player = nullptr;
    DayTimeManager* sun = nullptr;
    ItemSpawner* loot = nullptr;
    AISpawner* zombies = nullptr;
};

TEST_F(WorldSceneTest, WalkThroughThePoints_DuskReRollsTheZombieAndARainyDayTintsTheGround)
{
    EnterWorld();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(loot, nullptr);
    ASSERT_NE(zombies, nullptr);
    ASSERT_TRUE(Traced("Day event: Day 1")) << Trace();
    ASSERT_TRUE(sun->IsDayTime);

    // Into the loot point: an item lies still on the ground beside the lane.
    ASSERT_TRUE(Walk("W", 103.0f));
    Run(1.5f);
    GameObject* item = loot->itemSpawned.Get();
    ASSERT_NE(item, nullptr) << "the loot table rolled nothing:" << Trace();
    EXPECT_TRUE(item->activeInHierarchy());
    const float restingY = item->transform()->position().y;
    Run(1.0f);
    EXPECT_NEAR(item->transform()->position().y, restingY, 0.01f) << "the item still moves";
    const Collider* box = item->GetComponentInChildren<Collider>();
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->bounds().min().y, 12.5f, 0.05f) << "the item does not rest on the ground";

    // On into the zombie point: a zombie half a second after entering; the loot is hidden.
    // The spawn checker's edge crosses into the volume as the body passes 106.
    ASSERT_TRUE(Walk("W", 106.1f));
    EXPECT_EQ(zombies->AISpawned.Get(), nullptr) << "the entry must wait half a second";
    Run(0.6f);
    GameObject* dayZombie = zombies->AISpawned.Get();
    ASSERT_NE(dayZombie, nullptr) << Trace();
    EXPECT_TRUE(dayZombie->activeInHierarchy());
    EXPECT_FALSE(item->activeInHierarchy());

    // Back out of it: hidden.
    ASSERT_TRUE(Walk("S", 105.0f));
    Run(1.0f);
    ASSERT_EQ(zombies->AISpawned.Get(), dayZombie);
    EXPECT_FALSE(dayZombie->activeInHierarchy());

    // The clock passes dusk: the night event, and the next entry rolls a night zombie.
    sun->CurrentTime = 189.5f;
    ASSERT_TRUE(RunUntil([&] { return !sun->IsDayTime; }, 8.0f)) << Trace();
    EXPECT_TRUE(Traced("Night event: Night of day 1")) << Trace();
    ASSERT_TRUE(Walk("W", 107.5f));
    Run(1.0f);
    GameObject* nightZombie = zombies->AISpawned.Get();
    ASSERT_NE(nightZombie, nullptr) << Trace();
    EXPECT_NE(nightZombie, dayZombie);
    const std::string kind = nightZombie->name;
    EXPECT_TRUE(kind.rfind("Zombie_NightChaser", 0) == 0 || kind.rfind("Zombie_Glob", 0) == 0 ||
                kind.rfind("Zombie_Crawler", 0) == 0)
        << kind << " is not of the night set";

    // A day of the rainy season: the roll rains, the ground darkens and the rain loop plays.
    sun->WorldData->TotalDays = 3;
    sun->CurrentTime = 10.5f;
    ASSERT_TRUE(RunUntil([&] { return sun->IsDayTime; }, 8.0f)) << Trace();
    EXPECT_TRUE(Traced("Day event: Day 4")) << Trace();
    ASSERT_NE(WeatherManager::Instance.Get(), nullptr);
    ASSERT_EQ(WeatherManager::Instance->CurrentWeather(), Global::Types::WeatherType::Weather::Rain) << Trace();
    const Color ground = Content::GroundMaterial()->GetColor("_MainColor");
    EXPECT_NEAR(ground.r, 2.0f * 0.269f, 1e-4f);
    EXPECT_NEAR(ground.b, 2.0f * 0.443f, 1e-4f);
    const AmbientManager* ambience = AmbientManager::Instance.Get();
    ASSERT_NE(ambience, nullptr);
    ASSERT_NE(ambience->Source(), nullptr);
    EXPECT_EQ(ambience->Source()->clip(), ambience->RainingAmbient);

    // What the run's log lists, in this order.
    const std::vector<std::string> expected{"Day event: Day 1",
                                            "Weather: Sun",
                                            "Item Spawner: ",
                                            "Item Spawner: Hidden at LootPoint0",
                                            "Zombie Spawner: Zombie_",
                                            "Zombie Spawner: Hidden at ZombiePoint0",
                                            "Night event: Night of day 1",
                                            "Zombie Spawner: Zombie_",
                                            "Day event: Day 4",
                                            "Weather: Rain"};
    std::size_t next = 0;
    for (const auto& line : trace)
        if (next < expected.size() && line.rfind(expected[next], 0) == 0) ++next;
    EXPECT_EQ(next, expected.size()) << "missing \"" << (next < expected.size() ? expected[next] : "") << "\" in" << Trace();
}

// The map's own car, the game's car template, parked on the test ground's road: it comes to rest
// on its wheels and sleeps within a few seconds, and drives off when gas is given.
TEST_F(WorldSceneTest, TheMapCar_ComesToRestSleepsAndStillDrives)
{
    EnterWorld();
    GameObject* go = GameObject::Find("JeepBlue(Clone)");
    ASSERT_NE(go, nullptr) << "the map's car";
    auto* car = go->GetComponent<CarControlListener>();
    auto* body = go->GetComponent<Rigidbody>();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(RunUntil([&] { return body->IsSleeping(); }, 5.0f))
        << "still moving at " << body->velocity().magnitude() << " m/s";
    for (const auto& wheel : car->WheelColliders) EXPECT_TRUE(wheel->isGrounded());
    const Vector3 parked = go->transform()->position();
    Run(1.0f);
    EXPECT_LT(Vector3::Distance(go->transform()->position(), parked), 0.001f);

    car->carFuel = car->max_CarFuel;
    car->StartEngine();
    car->engineIsOn = true; // not waiting for the start sound
    car->Gas(1);
    Run(1.0f);
    EXPECT_GT(Vector3::Distance(go->transform()->position(), parked), 1.0f) << "gas drives it off";
}

} // namespace

namespace {

// Picture statistics of a region of an RGBA frame (row 0 at the top).
struct Region {
    double brightness = 0.0;   // mean of r + g + b, 0..765
    double saturation = 0.0;   // mean of max - min channel
    double warmth = 0.0;       // mean of red - blue
    int specks = 0;            // pixels far brighter than the region's mean
    std::size_t colours = 0;   // distinct colours
};

Region Measure(const std::vector<std::uint8_t>& rgba, int width, int top, int bottom, int left = 0, int right = -1)
{
    if (right < 0) right = width;
    Region r;
    std::vector<std::uint32_t> seen;
    std::size_t n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
            r.brightness += p[0] + p[1] + p[2];
            r.warmth += static_cast<double>(p[0]) - static_cast<double>(p[2]);
            r.saturation += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
            seen.push_back(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
            ++n;
        }
    r.brightness /= static_cast<double>(n);
    r.saturation /= static_cast<double>(n);
    r.warmth /= static_cast<double>(n);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
            if (p[0] + p[1] + p[2] > r.brightness + 240.0) ++r.specks;
        }
    std::sort(seen.begin(), seen.end());
    r.colours = static_cast<std::size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
    return r;
}

// The game scene drawn on the software GL at four moments of the clock, from the loot point in the
// middle lane: pictures in the data folder (and QUORVALE_SCREENSHOT_DIR when set).
class WorldScreenshotTest : public WorldSceneTest {
protected:
    void SetUp() override
    {
        WorldSceneTest::SetUp();
        // This player answered the data-collection question before, so nothing covers the view.
        PlayerPrefs::SetInt("AcceptDataCollection_GDPR", 1);
        TestSupport::OpenOffscreenWindow(window, 640, 360);
        if (IsSkipped() || HasFatalFailure()) return;
        // Only the pictures are drawn; the frames between them go by on the null pass.
        RenderSystem::SetDrawRequestedFramesOnly(true);
    }
    void TearDown() override
    {
        RenderSystem::SetDrawRequestedFramesOnly(false);
        window.Close();
        WorldSceneTest::TearDown();
        Screen::Reset(1280, 720);
    }

    // The clock set and left to settle a few frames, then one drawn frame.
    Region Picture(float clockValue, const std::string& file, std::vector<std::uint8_t>& rgba, int& width, int& height)
    {
        sun->CurrentTime = clockValue;
        sun->SetTime(clockValue);
        Run(0.2f);
        sun->SetTime(sun->CurrentTime);
        RenderSystem::RequestFrame();
        Step();
        EXPECT_TRUE(window.ReadPixels(rgba, width, height));
        EXPECT_TRUE(ImageConversion::WritePNG((FileSystem::DataFolder() / file).string(), rgba, width, height));
        if (const char* keep = std::getenv("QUORVALE_SCREENSHOT_DIR"))
            ImageConversion::WritePNG((std::filesystem::path(keep) / file).string(), rgba, width, height);
        // Sky between the head-up display's top row and the horizon, clear of the side buttons.
        return Measure(rgba, width, height / 5, height * 7 / 20, width / 4, width * 3 / 4);
    }

    Window window;
};

TEST_F(WorldScreenshotTest, DaySkyDuskBlendStarsAndRainOverTheTestGround)
{
    EnterWorld();
    ASSERT_NE(sun, nullptr);
    ASSERT_TRUE(Walk("W", 103.0f));
    Run(1.5f);
    ASSERT_NE(loot->itemSpawned.Get(), nullptr) << Trace();
    WeatherManager* weather = WeatherManager::Instance.Get();
    ASSERT_NE(weather, nullptr);
    weather->SetWeather(Global::Types::WeatherType::Weather::Sun);
    // Look a little down the lane, so sky, trees, grass and ground share the frame.
    ScriptedInput::LoadText("0 mouse delta 0 -12\n", "look");
    Run(0.2f);

    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    const Region day = Picture(100.0f, "clock-100-day.png", rgba, width, height);
    ASSERT_GT(width, 0);
    const Region whole = Measure(rgba, width, 0, height);
    EXPECT_GT(whole.colours, 200u) << "more than a few flat colours";
    const Region ground = Measure(rgba, width, height * 3 / 4, height);
    EXPECT_GT(ground.colours, 50u) << "the ground half shows more than one surface";

    const Region dusk = Picture(175.0f, "clock-175-dusk.png", rgba, width, height);
    const Region night = Picture(250.0f, "clock-250-night.png", rgba, width, height);
    // Morning again (its day event rolls the weather), then rain set over it.
    sun->CurrentTime = 100.0f;
    sun->SetTime(100.0f);
    Run(0.5f);
    ASSERT_TRUE(sun->IsDayTime) << Trace();
    weather->SetWeather(Global::Types::WeatherType::Weather::Rain);
    const Region rain = Picture(100.0f, "clock-100-rain.png", rgba, width, height);
    const Region rainGround = Measure(rgba, width, height * 3 / 4, height);

    // The loot point's item lies on its side by the lane: the view turned onto it, once with it and
    // once without.
    weather->SetWeather(Global::Types::WeatherType::Weather::Sun);
    GameObject* item = loot->itemSpawned.Get();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->activeInHierarchy()) << "the player still stands in the loot point";
    EXPECT_NEAR(item->transform()->eulerAngles().z, 90.0f, 0.5f) << "tipped over";
    const Collider* itemBox = item->GetComponentInChildren<Collider>();
    ASSERT_NE(itemBox, nullptr);
    EXPECT_LT(itemBox->bounds().size().y, itemBox->bounds().size().z) << "lying on its side";
    EXPECT_NEAR(itemBox->bounds().min().y, 12.5f, 0.02f) << "on the ground, not in it";
    // From the point's far corner, still inside it, facing the item.
    const Vector3 at = item->transform()->position();
    player->Spawn({99.6f, 13.5f, 102.0f}, {0.0f, 0.0f, 0.0f});
    Run(0.5f);
    PlayerCamera* view = player->CharacterCam.Get();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->camModeTrfm.Get(), nullptr);
    Vector3 facing = view->camModeTrfm->forward(), toward = at - view->camModeTrfm->position();
    facing.y = toward.y = 0.0f;
    view->MoveCameraHolder(Vector3::SignedAngle(facing, toward, Vector3::up()), -20.0f, false);
    Run(0.2f);
    ASSERT_TRUE(item->activeInHierarchy()) << "the player left the loot point";
    Picture(100.0f, "loot-on-its-side.png", rgba, width, height);
    const std::vector<std::uint8_t> withItem = rgba;
    item->SetActive(false);
    Picture(100.0f, "loot-hidden.png", rgba, width, height);
    item->SetActive(true);
    ASSERT_EQ(withItem.size(), rgba.size());
    // Where the item's box falls in the picture (row 0 at the top), from the player's camera.
    ASSERT_NE(view->playerCamera.Get(), nullptr);
    const Vector3 spot = view->playerCamera->WorldToViewportPoint(itemBox->bounds().center);
    ASSERT_GT(spot.z, 0.0f) << "the item lies in front of the camera";
    const int cx = static_cast<int>(spot.x * static_cast<float>(width));
    const int cy = static_cast<int>((1.0f - spot.y) * static_cast<float>(height));
    // Changed pixels within 40 of that spot and elsewhere (water and clouds move meanwhile).
    double nearChanged = 0.0, nearAll = 0.0, farChanged = 0.0, farAll = 0.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
            const bool changed =
                std::abs(withItem[i] - rgba[i]) + std::abs(withItem[i + 1] - rgba[i + 1]) + std::abs(withItem[i + 2] - rgba[i + 2]) > 30;
            const bool near = std::abs(x - cx) <= 40 && std::abs(y - cy) <= 40;
            (near ? nearAll : farAll) += 1.0;
            if (changed) (near ? nearChanged : farChanged) += 1.0;
        }
    EXPECT_GT(nearChanged, 200.0) << "the item is drawn where it lies (" << cx << ", " << cy << ")";
    EXPECT_GT(nearChanged / nearAll, 5.0 * farChanged / farAll) << "the change is the item's";

    EXPECT_LT(day.warmth, 0.0) << "a blue day sky";
    EXPECT_GT(dusk.warmth, day.warmth + 20.0) << "the dusk blend warms the sky towards sunset";
    EXPECT_GT(dusk.brightness, night.brightness) << "the dusk blend is brighter than night";
    EXPECT_GT(day.brightness, night.brightness);
    EXPECT_GT(night.specks, 20) << "stars in the night sky";
    EXPECT_LT(day.specks, night.specks);
    EXPECT_LT(rain.saturation, day.saturation * 0.6) << "heavy clouds grey the rainy sky";
    EXPECT_LT(rain.brightness, day.brightness * 0.75) << "rain clouds are dark, not white";
    EXPECT_NE(static_cast<int>(rainGround.brightness), static_cast<int>(ground.brightness))
        << "the rain tints the ground";
}

} // namespace
