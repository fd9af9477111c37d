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
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/UISystem.h"
#include "game/player/PlayerSetup.h"
#include "support/EngineFixture.h"
#include "support/GameMessages.h"
#include "world/ambient/AmbientManager.h"
#include "world/scenery/VegetationMainSpawner.h"
#include "world/spawn/AISpawner.h"
#include "world/spawn/ItemSpawner.h"
#include "world/spawn/ItemsDescription.h"
#include "world/time/DayTimeManager.h"
#include "world/time/WeatherManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Engine;

constexpr float FrameTime = 1.0f / 60.0f;

// The game scene from its start, as `--scene 2 --fixed-dt --seed N` runs it: a scripted walk up
// the middle lane through a loot and a zombie point, with the clock moved on by the script.
class WorldSceneTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        dataFolder = TestSupport::ProcessDataFolder() / "world-scene";
        std::error_code ec;
        std::filesystem::remove_all(dataFolder, ec);
        std::filesystem::create_directories(dataFolder);
        FileSystem::SetDataFolder(dataFolder);
        PlayerPrefs::ResetForTesting();
        PlayerPrefs::Load();
        Random::InitState(Seed);
        clock = std::make_shared<ManualClock>();
        Time::SetClock(clock);
        Global::RegisterEngineSettings();
        Screen::Reset(1280, 720);
        Input::Reset();
        Input::SetScreenSize(1280, 720);
        EventSystem::SetPointerSource(std::make_shared<InputPointerSource>());
        Input::Install();
        UISystem::Install();
        Content::RegisterAll();
    }
    void TearDown() override
    {
        ScriptedInput::Stop();
        Runtime::SendApplicationQuit();
        Runtime::Shutdown();
        EventSystem::SetPointerSource(nullptr);
        Input::Reset();
        EngineFixture::TearDown();
        FileSystem::SetDataFolder(TestSupport::ProcessDataFolder());
        PlayerPrefs::ResetForTesting();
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

    std::filesystem::path dataFolder;
    std::shared_ptr<ManualClock> clock;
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

} // namespace
