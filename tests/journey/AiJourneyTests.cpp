/*
 * Plays the game scene frame by frame and checks how zombies react to noise, sight, distance and a
 * blast. Each frame advances the clock, steps the engine and then compares the watched zombie's
 * mode and the player's health with the last ones seen, so a test can wait on a condition and
 * afterwards read the modes passed through. The first test follows one zombie from roaming to
 * recall and then sets off a Blaster; the second lines up four zombies and checks the picture
 * drawn of them.
 */
#include "combat/ai/AIMovement.h"
#include "combat/ai/AISetup.h"
#include "combat/health/AIHealth.h"
#include "combat/health/PlayerHealth.h"
#include "combat/noise/NoiseBroadcastManager.h"
#include "content/AiContent.h"
#include "content/Content.h"
#include "content/GameContent.h"
#include "core/common/EngineSettings.h"
#include "core/types/EnumText.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/UISystem.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSetup.h"
#include "support/GameSceneFixture.h"
#include "support/OffscreenWindow.h"
#include "support/GameMessages.h"
#include "support/TestGround.h"
#include "world/spawn/ItemsDescription.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using Mode = Global::Types::AIType::RoamingMode;

// The game scene from its start through the real frame loop, as `--scene 2 --fixed-dt --seed 1`
// runs it; the test moves the player and fires the gunshot's noise.
// Every draw comes out lowest, so each chance roll succeeds: the Blaster's loot roll does not
// hang on how many numbers the rest of the world drew before it.
class LowestDrawSource final : public IRandomSource {
public:
    std::uint32_t NextUInt() override { return 0; }
    float NextFloat01() override { return 0.0f; }
    // Takes the lower bound whatever the upper one is, so a pick from 0 to 9 gives 0.
    int NextRange(int a, int) override { return a; }
};

// Holds the lowest draws for as long as the object lives; the destructor resets the source even
// when an ASSERT leaves the test early. Copies are forbidden because a copy's end would reset the
// source under the object still in scope.
struct LowestDraws {
    LowestDraws() { Random::SetSource(std::make_shared<LowestDrawSource>()); }
    ~LowestDraws() { Random::SetSource(nullptr); }
    LowestDraws(const LowestDraws&) = delete;
    LowestDraws& operator=(const LowestDraws&) = delete;
};

class AiJourneyTest : public TestSupport::GameSceneFixture {
protected:
    AiJourneyTest() : GameSceneFixture("ai-journey") {}
    void TearDown() override
    {
        Runtime::SendApplicationQuit();
        GameSceneFixture::TearDown();
    }

    void Frame()
    {
        ++frame;
        clock->Advance(FrameTime);
        Runtime::Step(FrameTime);
        // Comes after the step, so it sees the state this frame left behind.
        Watch();
    }
    // Frames until `done` holds, at most `seconds`; true when it came.
    bool RunUntil(float seconds, const std::function<bool()>& done)
    {
        // The condition is tested after each frame, not before the first, and a time shorter than
        // one frame runs nothing and returns false. A condition that is always false turns the
        // call into a plain wait, whose result the tests ignore.
        const int frames = static_cast<int>(seconds / FrameTime);
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (done()) return true;
        }
        return false;
    }
    // Prints the watched AI's mode changes and the player's hits.
    void Watch()
    {
        // The Ref reads null once the zombie is destroyed, and the watch then rests. As lastMode
        // starts at None, the first other mode seen is recorded too.
        if (AIMovement* brain = watched.Get(); brain != nullptr && brain->Mode() != lastMode) {
            std::cout << "frame " << frame << ": " << brain->gameObject()->name << " "
                      << Global::Types::EnumText(lastMode) << " -> " << Global::Types::EnumText(brain->Mode())
                      << std::endl;
            lastMode = brain->Mode();
            modes.push_back(lastMode);
        }
        if (const PlayerSetup* p = PlayerSetup::Instance.Get()) {
            const int now = p->CharacterHealth->CurrentHealth();
            // A negative lastHealth means no reading yet, so the first sight of the player is not
            // printed as a hit.
            if (lastHealth >= 0 && now != lastHealth)
                std::cout << "frame " << frame << ": player hit " << lastHealth << " -> " << now << std::endl;
            lastHealth = now;
        }
    }
    // Takes the point under the feet and lifts it 0.8 m to the body's origin: feet at y 12.5 put
    // the player at 13.3. The player must exist already. The rigidbody is moved along with the
    // transform and stopped, so speed from before the jump does not carry on.
    void MovePlayer(const Vector3& feet)
    {
        PlayerSetup* p = PlayerSetup::Instance.Get();
        const Vector3 at = feet + Vector3(0.0f, 0.8f, 0.0f);
        p->transform()->SetPosition(at);
        if (Rigidbody* body = p->CharacterRigidbody.Get()) {
            body->SetPosition(at);
            body->SetVelocity(Vector3::zero());
        }
    }
    static AISetup* Find(const std::string& name)
    {
        for (GameObject* go : Runtime::AllObjects()) {
            // The match is exact, so spawned copies need their "(Clone)" ending. The search stops
            // at the first object of that name, even if it has no AISetup and the result is null.
            if (go->name == name) return go->GetComponent<AISetup>();
        }
        return nullptr;
    }
    static int CountItems()
    {
        int n = 0;
        for (GameObject* go : Runtime::AllObjects()) n += go->GetComponent<ItemsDescription>() != nullptr ? 1 : 0;
        return n;
    }

    TestSupport::GameMessageCapture reports;
    int frame = 0;
    Ref<AIMovement> watched;
    Mode lastMode = Mode::None;
    std::vector<Mode> modes;
    int lastHealth = -1;
};

TEST_F(AiJourneyTest, AGunshotBringsAZombieThatChasesHitsAndIsRecalled_ABlasterHurtsAllAround)
{
    TestSupport::UseTestGround();
    Content::LoadStartScene(2);
    ASSERT_TRUE(RunUntil(20.0f, [] { return PlayerSetup::Instance.Get() != nullptr && Find("Zombie_CommonTypeA(Clone)"); }));
    AISetup* zombie = Find("Zombie_CommonTypeA(Clone)");
    // Set before the wait, so the modes recorded begin while the zombie is still undisturbed.
    watched = zombie->AIMovement.Get();
    // Past the player's spawn protection.
    RunUntil(6.0f, [] { return false; });
    ASSERT_TRUE(zombie->AIAgent->isOnNavMesh());
    EXPECT_EQ(watched->Mode(), Mode::Roam);

    // The player steps onto the field 20 m from the zombie's point; a gunshot there.
    const Vector3 point(Content::AiFieldZombiePoint[0], Content::AiFieldZombiePoint[1], Content::AiFieldZombiePoint[2]);
    const Vector3 stand = point + Vector3(20.0f, 0.0f, 0.0f);
    MovePlayer(stand);
    Frame();
    PlayerSetup* player = PlayerSetup::Instance.Get();
    // The zombie may have roamed away from its point, so the true distance is printed rather than
    // taken as 20 m.
    std::cout << "zombie " << Vector3::Distance(zombie->transform()->position(), stand) << " m from the player"
              << std::endl;
    ASSERT_NE(NoiseBroadcastManager::Instance.Get(), nullptr);
    NoiseBroadcastManager::Instance->BroadcastNoise(player->transform()->position(), 30.0f);
    Frame();
    EXPECT_EQ(watched->Mode(), Mode::HearNoise);

    const int before = player->CharacterHealth->CurrentHealth();
    ASSERT_EQ(before, 100);
    // The wait ends on the very frame the health drops, which is why the checks below can expect
    // the result of one hit: 100 down to 90.
    ASSERT_TRUE(RunUntil(30.0f, [&] { return player->CharacterHealth->CurrentHealth() < before; }))
        << "the zombie never landed a hit";
    EXPECT_EQ(zombie->TargetLocked.Get(), player->transform());
    EXPECT_EQ(player->CharacterHealth->CurrentHealth(), 90);
    EXPECT_TRUE(player->CharacterMovement->_knockedBack);
    // Roam, HearNoise and TargetSighted make the three; the last entry must be the chase.
    ASSERT_GE(modes.size(), 3u);
    EXPECT_EQ(modes[modes.size() - 1], Mode::TargetSighted);

    // Far beyond 70 m: dropped, recalled, and gone since its point let it go.
    MovePlayer({110.0f, 12.5f, 145.0f});
    // The zombie's object is gone once this holds, so the raw zombie pointer must not be used from
    // here on.
    ASSERT_TRUE(RunUntil(5.0f, [] { return Find("Zombie_CommonTypeA(Clone)") == nullptr; }))
        << "the zombie was not recalled";

    // A Blaster beside a zombie and the player.
    MovePlayer(stand);
    Frame();
    // Both baselines are read just before the spawns, because the chase has already changed the
    // player's health.
    const int health = player->CharacterHealth->CurrentHealth();
    const int items = CountItems();
    // Stays in force to the end of the test, which covers the spawns, the explosion and the loot
    // roll.
    const LowestDraws certainLoot;
    Quaternion facing = Quaternion::Euler(0.0f, -90.0f, 0.0f);
    GameObject* blaster = Instantiate(Resources::Load<GameObject>("ZombiesPrefab/Zombie_Blaster"),
                                      stand + Vector3(2.5f, 0.0f, 0.0f), facing);
    GameObject* other = Instantiate(Resources::Load<GameObject>("ZombiesPrefab/Zombie_CommonTypeB"),
                                    stand + Vector3(1.5f, 0.0f, 2.0f), facing);
    ASSERT_NE(blaster, nullptr);
    ASSERT_NE(other, nullptr);
    // Kept as a Ref so that the check after the blast can tell whether this zombie still exists
    // before its health is read.
    Ref<AIHealth> otherHealth = other->GetComponent<AIHealth>();
    watched = blaster->GetComponent<AIMovement>();
    // Cleared so that the Blaster's first mode is not compared with the last mode of the recalled
    // zombie.
    lastMode = Mode::None;
    // The explosion is recognised by the Blaster's object disappearing, which turns this Ref null.
    const Ref<GameObject> blasterRef = blaster;
    ASSERT_TRUE(RunUntil(15.0f, [&] { return blasterRef.Get() == nullptr; })) << "no explosion";
    Frame();
    EXPECT_LT(player->CharacterHealth->CurrentHealth(), health);
    ASSERT_NE(otherHealth.Get(), nullptr);
    EXPECT_LT(otherHealth->CurrentHealth(), 100) << "the zombie beside it";
    EXPECT_GT(CountItems(), items) << "the Blaster's loot";
}

// Zombies closing in on the player, drawn offscreen: a gunshot's noise brings a group standing
// ahead of the player's view. QUORVALE_SCREENSHOT_DIR keeps the picture.
class AiScreenshotTest : public AiJourneyTest {
protected:
    void SetUp() override
    {
        AiJourneyTest::SetUp();
        TestSupport::OpenOffscreenWindow(window);
        // A skip or fatal failure raised inside the helper returns from the helper alone, so it
        // has to be looked for here before the UI is installed.
        if (IsSkipped() || HasFatalFailure()) return;
        UISystem::Install();
    }
    void TearDown() override
    {
        window.Close();
        AiJourneyTest::TearDown();
        // Puts the screen size back for the tests that run after this one in the same process.
        Screen::Reset(1280, 720);
    }
    Window window;
};

TEST_F(AiScreenshotTest, ZombiesClosingInOnThePlayer)
{
    // This player answered the data-collection question before: nothing covers the view.
    PlayerPrefs::SetInt("AcceptDataCollection_GDPR", 1);
    TestSupport::UseTestGround();
    Content::LoadStartScene(2);
    ASSERT_TRUE(RunUntil(20.0f, [] { return PlayerSetup::Instance.Get() != nullptr && Camera::main() != nullptr; }));
    RunUntil(6.0f, [] { return false; });
    PlayerSetup* player = PlayerSetup::Instance.Get();
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);

    // Four zombies in an arc 14 to 18 m ahead of the view, on the ground below it.
    Vector3 ahead = camera->transform()->forward();
    ahead.y = 0.0f;
    // With the height removed, a view straight up or down leaves almost no direction to normalise.
    // The limit of 0.01 is a squared length, so at least 0.1 of the forward vector must be level.
    ASSERT_GT(ahead.sqrMagnitude(), 0.01f);
    ahead = ahead.normalized();
    const Vector3 side = Vector3::Cross(Vector3::up(), ahead).normalized();
    const Vector3 eye = camera->transform()->position();
    const char* kinds[] = {"Zombie_CommonTypeA", "Zombie_CommonTypeB", "Zombie_Runner", "Zombie_CommonTypeC"};
    std::vector<Ref<AIMovement>> zombies;
    for (int i = 0; i < 4; ++i) {
        // Odd zombies stand 4 m further back, and the row is centred on the view: for i = 0 to 3
        // the distances are 14, 18, 14 and 18 m and the side offsets -3.75, -1.25, 1.25 and 3.75
        // m.
        const Vector3 over = eye + ahead * (14.0f + static_cast<float>(i % 2) * 4.0f) + side * (static_cast<float>(i) - 1.5f) * 2.5f;
        RaycastHit ground;
        // The ray starts 20 m above eye height and is 60 m long, so it finds ground down to 40 m
        // below the eye. Triggers are ignored, since a trigger volume is nothing to stand on.
        ASSERT_TRUE(Physics::Raycast(over + Vector3::up() * 20.0f, Vector3::down(), ground, 60.0f,
                                     Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
        // Facing away: only the noise turns them round.
        GameObject* zombie = Instantiate(Resources::Load<GameObject>(std::string("ZombiesPrefab/") + kinds[i]),
                                         ground.point, Quaternion::LookRotation(ahead));
        ASSERT_NE(zombie, nullptr);
        zombies.emplace_back(zombie->GetComponent<AIMovement>());
    }
    watched = zombies[0];
    RunUntil(1.0f, [] { return false; });
    NoiseBroadcastManager::Instance->BroadcastNoise(player->transform()->position(), 25.0f);

    // Zombies that no longer exist are passed over; with none left the result stays at 1e9 and the
    // wait below runs out.
    auto nearest = [&] {
        float best = 1e9f;
        for (const auto& z : zombies)
            if (const AIMovement* brain = z.Get())
                best = std::min(best, Vector3::Distance(brain->transform()->position(), player->transform()->position()));
        return best;
    };
    ASSERT_TRUE(RunUntil(20.0f, [&] { return nearest() < 7.0f; })) << "no zombie came within 7 m";
    int chasing = 0, inView = 0;
    for (const auto& z : zombies) {
        const AIMovement* brain = z.Get();
        ASSERT_NE(brain, nullptr);
        chasing += brain->Mode() == Mode::TargetSighted ? 1 : 0;
        const Vector3 screen = camera->WorldToScreenPoint(brain->transform()->position() + Vector3::up());
        // The depth must be positive as well, because a point behind the camera can also land
        // within the screen's width and height.
        inView += screen.z > 0.0f && screen.x >= 0.0f && screen.x < static_cast<float>(Screen::width()) && screen.y >= 0.0f
                && screen.y < static_cast<float>(Screen::height())
            ? 1
            : 0;
    }
    EXPECT_GE(chasing, 2) << "the group chases the player it saw";
    EXPECT_GE(inView, 2) << "the zombies stand in the view";

    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window.ReadPixels(rgba, w, h));
    ASSERT_GT(w, 0);
    EXPECT_TRUE(ImageConversion::WritePNG((FileSystem::DataFolder() / "zombies.png").string(), rgba, w, h));
    // The picture is written to the test's data folder either way; the variable adds a second copy
    // that outlasts the test.
    if (const char* keep = std::getenv("QUORVALE_SCREENSHOT_DIR"))
        ImageConversion::WritePNG((std::filesystem::path(keep) / "zombies.png").string(), rgba, w, h);
    std::set<std::uint32_t> colours;
    // Packs red, green and blue into one number, so that (1, 2, 3) becomes 0x010203, and leaves
    // alpha out so that it cannot add colours. The bound i + 3 keeps an incomplete last pixel from
    // being read.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        colours.insert((static_cast<std::uint32_t>(rgba[i]) << 16) | (static_cast<std::uint32_t>(rgba[i + 1]) << 8) | rgba[i + 2]);
    EXPECT_GT(colours.size(), 50u) << "a drawn scene, not a flat fill";
}

} // namespace
