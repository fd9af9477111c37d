/*
 * Checks how the player gets back into play through Unstuck and Respawn, with one spawn point as
 * the destination. The fixture lays a floor with its top at 20, puts the point at x 5 and the
 * player at x 0, so x alone tells whether a move took place. Simulated seconds drive the wait
 * between two unstucks, and a swapped random source makes a respawn fail halfway.
 */
#include "game/player/PlayerTestGround.h"

#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "world/spawn/PlayerSpawner.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A random source that fails, for a respawn step that throws.
class FailingSource final : public IRandomSource {
public:
    std::uint32_t NextUInt() override { throw std::runtime_error("no random numbers"); }
    float NextFloat01() override { throw std::runtime_error("no random numbers"); }
};

class PlayerRecoveryTest : public TestSupport::PlayerTestGround {
protected:
    static constexpr float Base = 20.0f;
    void SetUp() override
    {
        PlayerTestGround::SetUp();
        Floor(Base);
        GameObject* spawner = GameObject::Create("RespawnPoints");
        GameObject* point = GameObject::Create("RespawnPoint");
        point->transform()->SetParent(spawner->transform(), false);
        point->transform()->SetPosition({5.0f, Base + 1.0f, 5.0f});
        spawner->AddComponent<PlayerSpawner>();
        SpawnPlayer({0.0f, Base, 0.0f});
        Settle();
    }
    void TearDown() override
    {
        // The random source is shared by the whole program, so a failing one must not outlive its
        // test.
        Random::SetSource(nullptr);
        PlayerTestGround::TearDown();
    }
    Vector3 At() const { return movement->transform()->position(); }
};

TEST_F(PlayerRecoveryTest, Unstuck_MovesToASpawnPointThenWaitsAMinuteWithTheSecondsLeft)
{
    movement->Unstuck();
    EXPECT_NEAR(At().x, 5.0f, 1e-4f);
    EXPECT_EQ(tips->CurrentToolTip(), nullptr);

    // 20 of the 60 seconds pass here, so the notice must name 40. The player then goes back to x
    // 0, because at x 5 a refused unstuck would look like a granted one.
    Seconds(20.0f);
    movement->transform()->SetPosition({0.0f, Base + 0.8f, 0.0f});
    Physics::SyncTransforms();
    movement->Unstuck();
    EXPECT_NEAR(At().x, 0.0f, 1e-4f) << "refused within the minute";
    ASSERT_NE(tips->CurrentToolTip(), nullptr);
    EXPECT_EQ(tips->LastTitle(), "Cannot unstuck");
    EXPECT_EQ(tips->LastDescription(), "Please wait after 40 second(s) before performing unstuck again.");

    // 20 + 40.5 makes 60.5 seconds since the first move, just past the minute: the refused attempt
    // did not restart the wait.
    Seconds(40.5f);
    movement->Unstuck();
    EXPECT_NEAR(At().x, 5.0f, 1e-4f);
}

TEST_F(PlayerRecoveryTest, Respawn_AFailingStepIsLoggedAndTheRestSkipped)
{
    health->isDead = true;
    movement->Died();
    // Respawn draws from this source, so the exception's text must turn up at the end of the
    // logged message.
    Random::SetSource(std::make_shared<FailingSource>());
    movement->Respawn(true);

    bool logged = false;
    for (const auto& m : reports.messages) {
        if (m.title != "Cannot respawn player") continue;
        logged = true;
        EXPECT_EQ(m.level, Global::Debugging::MessageLevel::Error);
        EXPECT_EQ(m.content, "An error has occured while respawning player.\n\nno random numbers");
    }
    EXPECT_TRUE(logged);
    // Left where the failed step left it: parked, still kinematic.
    EXPECT_TRUE(body->isKinematic());
    EXPECT_NEAR(At().y, 30.0f, 1e-3f);

    // A respawn that works places the player and releases the body.
    Random::SetSource(nullptr);
    health->isDead = false;
    movement->Respawn(true);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(At().x, 5.0f, 1e-4f);
    Settle();
    EXPECT_TRUE(movement->IsGrounded);
}

} // namespace
