/*
 * Drives the on-screen buttons, the call table behind them and the keyboard, and checks the state
 * of the player, camera or canvas that a press should change. The table test calls ControlCallers
 * directly, first with PlayerSetup::Instance empty and then with it set. The layout tests send
 * pointer events to real layout nodes, and the key tests queue an event and run one frame. Case
 * rows carry their checks as std::function, so one test body serves a whole table. The fixture
 * supplies the player, camera, canvas and controls, and the view and key tests call StartPlay
 * before pressing.
 */
#include "game/controls/ControlsTestSupport.h"

#include "combat/equipment/PlayerEquipment.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/EventTrigger.h"
#include "game/controls/ControlButton.h"
#include "game/controls/ControlCallers.h"
#include "game/interaction/PlayerInteract.h"
#include "game/player/PlayerMovement.h"
#include "game/riding/PlayerDrive.h"

#include <functional>
#include <string>

namespace {

using namespace Engine;
using Call = ControlCallers::Call;
using ControlsTests::ControlsFixture;

class ControlButtonsTest : public ControlsFixture {
protected:
    ControlCallers* Callers() const { return controls->GetComponent<ControlCallers>(); }
    // The player template's own, on its camera node.
    PlayerInteract* Interact() const { return player->CharacterInteract.Get(); }
    // Presses and releases the layout's button at this path as a finger would.
    void Tap(const std::string& path, bool release = true)
    {
        // The path is resolved one name at a time from the controls root.
        // "ControlButtons/ButtonsOnLand/Fire" takes three passes and leaves at the third, which
        // finds no further slash, while "View" takes one. A name that isn't found makes node null,
        // which ends the loop and is reported below.
        Transform* node = controls->transform();
        std::size_t start = 0;
        while (node != nullptr) {
            const std::size_t end = path.find('/', start);
            // The second argument of substr is a length, hence end - start. For the last name npos
            // takes the rest of the string.
            node = node->Find(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        // A fatal assertion leaves only Tap, so the calling test carries on and its own
        // expectations then run without the press.
        ASSERT_NE(node, nullptr) << path;
        auto* trigger = node->gameObject()->GetComponent<EventTrigger>();
        ASSERT_NE(trigger, nullptr) << path;
        PointerEventData e;
        trigger->OnPointerDown(e);
        // With release false the button stays held, which lets a test look at the held state
        // before a second Tap on the same path lifts it.
        if (release) trigger->OnPointerUp(e);
    }
};

// One row of the call table. The arrange step must leave done false, because the test first checks
// that a press without a player changes nothing. Shoot_Stop, for example, starts the attack first,
// so that "not attacking" can only come from the call.
struct CallCase {
    const char* name;
    Call call;
    std::function<void(PlayerSetup&)> arrange;
    std::function<bool(PlayerSetup&)> done;
};

class CallTableTest : public ControlButtonsTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(CallTableTest, DoesNothingBeforeThePlayerAndForwardsOnceItExists)
{
    const CallCase& c = GetParam();
    ASSERT_NE(Interact(), nullptr);
    // Cleared before the component is made, so it can't pick up the player on creation. Only the
    // shared reference is emptied: the fixture's own player pointer stays usable, and arrange and
    // done work through it.
    PlayerSetup::Instance.Reset();
    auto* callers = GameObject::Create("Buttons")->AddComponent<ControlCallers>();
    EXPECT_FALSE(callers->CheckIfCharacterExists());
    // Arranged once for both calls, so the ignored call must leave this state alone. For Gas_Stop
    // the input is set to 1, is still 1 after the first Invoke and becomes 0 after the second.
    c.arrange(*player);
    callers->Invoke(c.call);
    EXPECT_FALSE(c.done(*player)) << "pressed before the player exists";
    // The same component is kept, so it has to notice a player that appears after its own
    // creation.
    PlayerSetup::Instance = player;
    callers->Invoke(c.call);
    EXPECT_TRUE(c.done(*player));
}

// For rows whose starting state is already the opposite of what the call should produce.
auto None() { return [](PlayerSetup&) {}; }
// Standing on the ground, free to move: jumps, rolls and stances need both.
auto Grounded()
{
    return [](PlayerSetup& p) {
        p.CharacterMovement->IsGrounded = true;
        p.CharacterMovement->SetCanMove(true);
    };
}
// The value is captured by copy because the returned lambda outlives this function's parameter.
auto Gas(float value) { return [value](PlayerSetup& p) { p.CharacterDrive->GasInput = value; }; }
auto Steer(float value) { return [value](PlayerSetup& p) { p.CharacterDrive->SteerInput = value; }; }

// Rows that count requests ask for exactly one, so a press made before the player exists must be
// dropped: if it were kept and replayed, the count would be two. The Stop rows for gas and
// steering start from 1 and expect 0, even where the released button stands for the opposite
// direction. The last argument turns each row's name into the test's name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Calls, CallTableTest,
    ::testing::Values(
        CallCase{"Interact", Call::Interact, None(),
                 [](PlayerSetup& p) { return p.CharacterInteract->InteractRequests() == 1; }},
        CallCase{"Shoot_Start", Call::Shoot_Start, None(), [](PlayerSetup& p) { return p.CharacterEquipment->IsAttacking; }},
        CallCase{"Shoot_Stop", Call::Shoot_Stop, [](PlayerSetup& p) { p.CharacterEquipment->StartAttack(); },
                 [](PlayerSetup& p) { return !p.CharacterEquipment->IsAttacking; }},
        CallCase{"Run_Start", Call::Run_Start, None(), [](PlayerSetup& p) { return p.CharacterMovement->_isRunningToggle; }},
        CallCase{"Run_Stop", Call::Run_Stop, [](PlayerSetup& p) { p.CharacterMovement->RunToggle(true); },
                 [](PlayerSetup& p) { return !p.CharacterMovement->_isRunningToggle; }},
        CallCase{"Crouch_Start", Call::Crouch_Start, Grounded(), [](PlayerSetup& p) { return p.CharacterMovement->isCrouching; }},
        CallCase{"Jump_Start", Call::Jump_Start, Grounded(), [](PlayerSetup& p) { return p.CharacterMovement->isJumping; }},
        CallCase{"Roll_Start", Call::Roll_Start, Grounded(), [](PlayerSetup& p) { return p.CharacterMovement->isRolling; }},
        CallCase{"Reload", Call::Reload, None(), [](PlayerSetup& p) { return p.CharacterEquipment->ReloadRequests() == 1; }},
        CallCase{"Aim_Start", Call::Aim_Start, None(), [](PlayerSetup& p) { return p.CharacterEquipment->AimRequests() == 1; }},
        CallCase{"Dive", Call::Dive, None(), [](PlayerSetup& p) { return p.CharacterMovement->isUnderWater; }},
        CallCase{"Gas_Start", Call::Gas_Start, None(), [](PlayerSetup& p) { return p.CharacterDrive->GasInput == 1.0f; }},
        CallCase{"Gas_Stop", Call::Gas_Stop, Gas(1.0f), [](PlayerSetup& p) { return p.CharacterDrive->GasInput == 0.0f; }},
        CallCase{"Reverse_Start", Call::Reverse_Start, None(),
                 [](PlayerSetup& p) { return p.CharacterDrive->GasInput == -1.0f; }},
        CallCase{"Reverse_StopAlsoStopsTheGas", Call::Reverse_Stop, Gas(1.0f),
                 [](PlayerSetup& p) { return p.CharacterDrive->GasInput == 0.0f; }},
        CallCase{"Right_Start", Call::Right_Start, None(), [](PlayerSetup& p) { return p.CharacterDrive->SteerInput == 1.0f; }},
        CallCase{"Right_Stop", Call::Right_Stop, Steer(1.0f), [](PlayerSetup& p) { return p.CharacterDrive->SteerInput == 0.0f; }},
        CallCase{"Left_Start", Call::Left_Start, None(), [](PlayerSetup& p) { return p.CharacterDrive->SteerInput == -1.0f; }},
        CallCase{"Left_StopStraightensEvenWithRightHeld", Call::Left_Stop, Steer(1.0f),
                 [](PlayerSetup& p) { return p.CharacterDrive->SteerInput == 0.0f; }},
        CallCase{"Lights", Call::Lights, None(), [](PlayerSetup& p) { return p.CharacterDrive->LightsOn; }},
        CallCase{"Honk", Call::Honk_Start, None(), [](PlayerSetup& p) { return p.CharacterDrive->IsHonking; }},
        CallCase{"HonkRelease", Call::Honk_Stop, [](PlayerSetup& p) { p.CharacterDrive->Honk(true); },
                 [](PlayerSetup& p) { return !p.CharacterDrive->IsHonking; }},
        CallCase{"Exit", Call::Exit, [](PlayerSetup& p) { p.CharacterDrive->IsRiding = true; },
                 [](PlayerSetup& p) { return !p.CharacterDrive->IsRiding; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlButtonsTest, LayoutButtons_ActOnPressAndOnRelease)
{
    // No frame is run between a Tap and its check, so the state has to change inside the pointer
    // event itself.
    Tap("ControlButtons/ButtonsOnLand/Fire", false);
    EXPECT_TRUE(player->CharacterEquipment->IsAttacking);
    Tap("ControlButtons/ButtonsOnLand/Fire");
    EXPECT_FALSE(player->CharacterEquipment->IsAttacking);
    Tap("ControlButtons/ButtonsOnLand/Run", false);
    EXPECT_TRUE(player->CharacterMovement->_isRunningToggle) << "run is held";
    Tap("ControlButtons/ButtonsOnLand/Run");
    EXPECT_FALSE(player->CharacterMovement->_isRunningToggle);
}

TEST_F(ControlButtonsTest, ViewButtons_SwitchTheCameraThroughTheCanvasHub)
{
    StartPlay();
    Tap("View");
    EXPECT_EQ(camera->CamState, PlayerCamera::CameraState::ThirdPerson);
    Tap("CharacterView");
    EXPECT_EQ(camera->CamState, PlayerCamera::CameraState::ViewCharacter);
    // This flag is static and outlives the canvas, so the fixture's TearDown puts it back to false
    // for the next test.
    Tap("PcMode");
    EXPECT_TRUE(CanvasUIManager::ControlsPcMode);
}

TEST_F(ControlButtonsTest, Layout_HandsItsPartsToTheCanvasHubWithDrivingAndWaterHidden)
{
    // A fatal check, because the next line dereferences the area.
    ASSERT_TRUE(canvas->JoyStickAreaTrfm);
    EXPECT_NE(canvas->JoyStickAreaTrfm->GetChild(0)->gameObject()->GetComponent<VirtualJoystick>(), nullptr)
        << "movement reads the area's first child as its stick";
    ASSERT_TRUE(canvas->ButtonsOnLand && canvas->ButtonsOnWater && canvas->CarControlUI && canvas->CarUnmountUI);
    EXPECT_TRUE(canvas->ButtonsOnLand->activeSelf());
    EXPECT_FALSE(canvas->ButtonsOnWater->activeSelf());
    EXPECT_FALSE(canvas->CarControlUI->activeSelf());
    EXPECT_FALSE(canvas->CarUnmountUI->activeSelf());
    EXPECT_TRUE(canvas->PickUpButton);
    // The land and water sets replace each other: showing one must also hide the other, so both
    // are checked again.
    canvas->EnableWaterControls();
    EXPECT_TRUE(canvas->ButtonsOnWater->activeSelf());
    EXPECT_FALSE(canvas->ButtonsOnLand->activeSelf());
}

// One row of the key table. The predicate takes the camera as well, because the view key changes
// the camera and not the player.
struct KeyCase {
    const char* name;
    KeyCode key;
    std::function<bool(PlayerSetup&, PlayerCamera&)> done;
};

class KeyTest : public ControlButtonsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, KeyCallsTheSameOperationAsItsButton)
{
    const KeyCase& c = GetParam();
    StartPlay();
    // Ground under the feet, so the movement's own ground test keeps the player standing.
    GameObject* floor = GameObject::Create("Floor");
    floor->tag = "Terrain";
    // The box centre lies 1.3 below the player's position and the box is 1 high, so its top face
    // is 1.3 - 0.5 = 0.8 below that position.
    floor->transform()->SetPosition(player->transform()->position() - Vector3(0.0f, 1.3f, 0.0f));
    floor->AddComponent<BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});
    // Grounded() builds the function and the second pair of parentheses runs it on this player.
    Grounded()(*player);
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = c.key;
    e.down = true;
    // The event only waits in the queue here; the frame below reads it, and the operation must
    // have taken effect by the end of that single frame. No key-up follows.
    Input::Enqueue(e);
    Step();
    EXPECT_TRUE(c.done(*player, *camera));
}

// The view key must reach the same third-person state that the "View" button gives in the layout
// test above.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    ::testing::Values(
        KeyCase{"SpaceJumps", KeyCode::Space, [](PlayerSetup& p, PlayerCamera&) { return p.CharacterMovement->isJumping; }},
        KeyCase{"CCrouches", KeyCode::C, [](PlayerSetup& p, PlayerCamera&) { return p.CharacterMovement->isCrouching; }},
        KeyCase{"ShiftRuns", KeyCode::LeftShift, [](PlayerSetup& p, PlayerCamera&) { return p.CharacterMovement->_isRunningToggle; }},
        KeyCase{"QRolls", KeyCode::Q, [](PlayerSetup& p, PlayerCamera&) { return p.CharacterMovement->isRolling; }},
        KeyCase{"RReloads", KeyCode::R, [](PlayerSetup& p, PlayerCamera&) { return p.CharacterEquipment->ReloadRequests() == 1; }},
        KeyCase{"VChangesView", KeyCode::V,
                [](PlayerSetup&, PlayerCamera& c) { return c.CamState == PlayerCamera::CameraState::ThirdPerson; }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
