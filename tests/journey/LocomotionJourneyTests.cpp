#include "combat/health/PlayerHealth.h"
#include "content/Content.h"
#include "content/GameContent.h"
#include "core/common/EngineSettings.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/UISystem.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSetup.h"
#include "support/GameSceneFixture.h"
#include "support/GameMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "support/TestGround.h"

namespace {

using namespace Engine;

// The game scene from its start, as `--scene 2 --fixed-dt --seed 3` runs it, with the W key held
// by a script: the movement stick's keyboard fallback walks the player straight ahead.
class LocomotionJourneyTest : public TestSupport::GameSceneFixture {
protected:
    LocomotionJourneyTest() : GameSceneFixture("locomotion-journey", 3) {}

    struct Line {
        int frame;
        std::string text;
        Vector3 position;
    };

    void TearDown() override
    {
        Runtime::SendApplicationQuit();
        GameSceneFixture::TearDown();
    }

    // Runs to `lastFrame`, pressing the buttons' operations at their frames, and keeps each
    // movement trace line with where the body was when it came.
    void Play(int lastFrame, const std::map<int, void (PlayerMovement::*)()>& presses)
    {
        ASSERT_EQ(ScriptedInput::LoadText("0 key down W\n", "hold W"), 1u);
        TestSupport::UseTestGround();
        Content::LoadStartScene(2);
        std::size_t seen = 0;
        for (int frame = 1; frame <= lastFrame; ++frame) {
            clock->Advance(FrameTime);
            Runtime::Step(FrameTime);
            player = PlayerSetup::Instance.Get();
            if (player == nullptr) continue;
            if (frame == SpawnCheckFrame) spawn = player->transform()->position();
            if (auto press = presses.find(frame); press != presses.end()) (player->CharacterMovement.Get()->*press->second)();
            for (; seen < reports.messages.size(); ++seen) {
                if (reports.messages[seen].title != "Player movement") continue;
                trace.push_back({frame, reports.messages[seen].content, player->transform()->position()});
            }
        }
    }

    // The trace lines that start with each expected text, in this order and no others.
    ::testing::AssertionResult TraceIs(const std::vector<std::string>& expected) const
    {
        std::ostringstream got;
        for (const Line& l : trace) got << "\n  frame " << l.frame << ": " << l.text;
        bool same = trace.size() == expected.size();
        for (std::size_t i = 0; same && i < expected.size(); ++i) same = trace[i].text.rfind(expected[i], 0) == 0;
        if (same) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the movement trace was:" << got.str();
    }

    static constexpr int SpawnCheckFrame = 400;

    TestSupport::GameMessageCapture reports;
    PlayerSetup* player = nullptr;
    Vector3 spawn;
    std::vector<Line> trace;
};

TEST_F(LocomotionJourneyTest, HoldingW_VaultsSwimsDivesSurfacesClimbsAndDropsOffThePlatform)
{
    // Jump once stood against the low wall, dive once over the deep water.
    Play(1700, {{520, &PlayerMovement::JumpNow}, {870, &PlayerMovement::DiveNow}});
    ASSERT_NE(player, nullptr);
    ASSERT_NEAR(spawn.x, 104.0f, 0.01f) << "seed 3 no longer spawns at the respawn point the course starts from";
    ASSERT_NEAR(spawn.z, 96.0f, 0.01f) << "seed 3 no longer spawns at the respawn point the course starts from";

    ASSERT_TRUE(TraceIs({"Landed at", "Vault Vault_Low1", "Surface", "Dive", "Surface", "Out of water", "On ladder",
                         "Off ladder (end)", "Landed at", "Landed at"}));
    // Where each change happened: past the wall, in the pool, at the ladder, on the platform's top.
    EXPECT_LT(trace[1].position.z, 99.4f);
    EXPECT_GT(trace[2].position.z, 112.5f);
    EXPECT_GT(trace[3].position.z, 119.5f) << "the dive is pressed over the deep water";
    EXPECT_LT(trace[4].position.y, 11.76468f);
    EXPECT_GT(trace[5].position.z, 128.0f) << "out of the water on the far ramp";
    EXPECT_NEAR(trace[6].position.z, 139.6f - 0.5f, 0.3f);
    // A fast landing shows a step's sinking in.
    EXPECT_NEAR(trace[8].position.y - 0.8f, 16.5f, 0.2f) << "the climb's end throws the player onto the platform";
    EXPECT_GT(trace[9].position.z, 144.0f) << "off the platform's back";
    EXPECT_NEAR(trace[9].position.y - 0.8f, 12.5f, 0.2f);

    // Walking on after the drop, unhurt by a drop below the damage speed, the fence ahead.
    const PlayerMovement* movement = player->CharacterMovement.Get();
    EXPECT_TRUE(movement->IsGrounded);
    EXPECT_FALSE(movement->isOnWaterSurface || movement->isUnderWater || movement->isClimbingLadder);
    EXPECT_TRUE(movement->CanMove());
    EXPECT_FLOAT_EQ(player->CharacterHealth->currentHealth, 100.0f);
    EXPECT_GT(player->transform()->position().z, trace[9].position.z + 1.0f);
    EXPECT_NEAR(player->transform()->position().y - 0.8f, 12.5f, 0.02f);
}

TEST_F(LocomotionJourneyTest, HoldingWWithoutJumping_StaysAtTheLowWall)
{
    Play(900, {});
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(TraceIs({"Landed at"}));
    EXPECT_NEAR(player->transform()->position().z, 99.1f, 0.1f);
    EXPECT_TRUE(player->CharacterMovement->IsGrounded);
}

} // namespace
