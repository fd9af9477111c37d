/*
 * Checks how the camera moves between its views: on foot, in a car, aiming, orbiting, emoting,
 * stationary and after a respawn. A table covers single operations by the state, follow target,
 * target offset and first-person rendering they leave behind. The tests after it cover sequences,
 * where the camera must remember an earlier view or undo something such as the sway or the
 * rotation speed. The operations need StartPlay first, and only the tests about easing, sway and
 * following run frames, since a view change sets its state and targets within the call.
 */
#include "game/camera/CameraTestSupport.h"

#include "engine/math/Mathf.h"
#include "game/clothing/PlayerClothing.h"
#include "game/riding/PlayerDrive.h"

#include <functional>
#include <string>

namespace {

using namespace Engine;
using State = PlayerCamera::CameraState;
using CameraTests::PlayerCameraFixture;

class PlayerCameraViewTest : public PlayerCameraFixture {
protected:
    // Names a follow target without a pointer, because the table is built before the fixture has
    // created the player, car and scope objects. Expected turns the name into the transform once
    // they exist.
    enum class Target { UpperBody, Character, Head, Car, Scope, Unchanged };

    Transform* Expected(Target target, Transform* before) const
    {
        switch (target) {
        case Target::UpperBody: return player->CharacterUpperBody.Get();
        case Target::Character: return player->CharacterTransform.Get();
        case Target::Head: return player->CharacterHead.Get();
        case Target::Car: return car->transform();
        case Target::Scope: return scope->transform();
        case Target::Unchanged: return before;
        }
        // Reached only by a number outside the enumerators, which a mistyped row could supply
        // through its cast.
        return nullptr;
    }

    void SetUp() override
    {
        // The base fixture has to run first, as it sets up the world into which the car and the
        // scope point are placed.
        PlayerCameraFixture::SetUp();
        car = GameObject::Create("Car");
        car->transform()->SetPosition({110.0f, 20.0f, 100.0f});
        scope = GameObject::Create("ScopePoint");
    }

    GameObject* car = nullptr;
    GameObject* scope = nullptr;
};

// One row: arrange puts the camera in its starting state, act is the single operation under test,
// and the rest is what must hold afterwards.
struct ViewCase {
    const char* name;
    std::function<void(PlayerCamera&, GameObject& car, GameObject& scope)> arrange;
    std::function<void(PlayerCamera&, GameObject& scope)> act;
    State view;
    // Kept as an int because the enum is protected in the fixture and cannot be named here. 0 is
    // the upper body, 1 the character, 2 the head, 3 the car, 4 the scope point, and 5 means act
    // must leave the target as it was.
    int target; // PlayerCameraViewTest::Target
    Vector3 offset;
    bool firstPerson;
};

class ViewTableTest : public PlayerCameraViewTest, public ::testing::WithParamInterface<ViewCase> {};

void Toggle(PlayerCamera& c, GameObject&) { c.ChangeCameraView(); }
void Keep(PlayerCamera&, GameObject&) {}

// Offsets of the view from the holder, where a negative z lies behind it. They repeat the camera's
// own values, so changing a view there means changing it here too.
const Vector3 FirstPersonView{-0.4f, 0.0f, -0.12f};
const Vector3 ThirdPersonView{-0.4f, 0.34f, -1.57f};
const Vector3 CarFirstPersonView{0.0f, 0.1f, 0.131f};
const Vector3 CarView{-1.554f, 0.34f, -5.418f};
const Vector3 EmotionView{-0.4f, 0.1f, -1.57f};

TEST_P(ViewTableTest, OperationGivesViewFollowTargetOffsetAndRendering)
{
    const ViewCase& c = GetParam();
    StartPlay();
    c.arrange(*camera, *car, *scope);
    // Read after arrange and before act, so a row expecting an unchanged target compares with the
    // one act found, not with the one from start-up.
    Transform* before = camera->trfmToFollow.Get();
    c.act(*camera, *scope);
    EXPECT_EQ(camera->CamState, c.view);
    EXPECT_EQ(camera->trfmToFollow.Get(), Expected(static_cast<Target>(c.target), before));
    // This is the offset the view is heading for, not where it is now, so no frames are needed
    // before the check.
    EXPECT_LT((camera->TargetViewOffset() - c.offset).magnitude(), Tolerance);
    // The camera and the clothing each hold a first-person flag. Should they differ, the body
    // would be drawn for one view while the camera stands in the other.
    EXPECT_EQ(camera->FirstPersonRendering(), c.firstPerson);
    EXPECT_EQ(player->CharacterClothing->IsFirstPersonView(), c.firstPerson);
}

// Writes only the state and leaves the follow target from start-up in place, so the toggle itself
// has to pick the right target.
auto Set(State state) { return [state](PlayerCamera& c, GameObject&, GameObject&) { c.CamState = state; }; }
auto Nothing() { return [](PlayerCamera&, GameObject&, GameObject&) {}; }
// Goes through the real entry call, because the car views need the car's transform to be known,
// which writing the state alone would not provide.
auto InCar() { return [](PlayerCamera& c, GameObject& car, GameObject&) { c.CarView(true, car.transform()); }; }

// On foot the toggle goes to first person only from third person; from first person, scope, orbit,
// emote and stationary it leads to third. In a car it switches between the two car views. An emote
// changes the offset but keeps the target, and a scope request without a point changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Views, ViewTableTest,
    ::testing::Values(
        ViewCase{"StartIsFirstPerson", Nothing(), Keep, State::FirstPerson, 0, FirstPersonView, true},
        ViewCase{"FirstToThird", Nothing(), Toggle, State::ThirdPerson, 1, ThirdPersonView, false},
        ViewCase{"ThirdToFirst", Set(State::ThirdPerson), Toggle, State::FirstPerson, 0, FirstPersonView, true},
        ViewCase{"ScopeToThird", Set(State::Scope), Toggle, State::ThirdPerson, 1, ThirdPersonView, false},
        ViewCase{"OrbitToThird", Set(State::ViewCharacter), Toggle, State::ThirdPerson, 1, ThirdPersonView, false},
        ViewCase{"EmoteToThird", Set(State::Anim_Emotion), Toggle, State::ThirdPerson, 1, ThirdPersonView, false},
        ViewCase{"StationaryToThird", Set(State::Stationary), Toggle, State::ThirdPerson, 1, ThirdPersonView, false},
        ViewCase{"CarThirdToFirst", InCar(), Toggle, State::CarView_FirstPerson, 2, CarFirstPersonView, true},
        ViewCase{"CarFirstBackToThirdOnTheSameCar",
                 [](PlayerCamera& c, GameObject& car, GameObject&) {
                     // Enters the car and toggles to its first-person view, where the head is
                     // followed. The toggle back receives no car, so the camera must have kept the
                     // one given on entry.
                     c.CarView(true, car.transform());
                     c.ChangeCameraView();
                 },
                 Toggle, State::CarView_ThirdPerson, 3, CarView, false},
        ViewCase{"EmoteView", Nothing(), [](PlayerCamera& c, GameObject&) { c.ChangeCameraViewTemp(State::Anim_Emotion); },
                 State::Anim_Emotion, 5, EmotionView, false},
        ViewCase{"ScopeFollowsItsPoint", Nothing(),
                 [](PlayerCamera& c, GameObject& scope) { c.ScopeView(scope.transform(), 0.5f); }, State::Scope, 4,
                 Vector3{}, true},
        ViewCase{"ScopeWithoutPointIsIgnored", Nothing(), [](PlayerCamera& c, GameObject&) { c.ScopeView(nullptr, 0.5f); },
                 State::FirstPerson, 5, FirstPersonView, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCameraViewTest, EnteringACar_FollowsTheCarFromBehind)
{
    StartPlay();
    camera->CarView(true, car->transform());
    EXPECT_EQ(camera->CamState, State::CarView_ThirdPerson);
    EXPECT_EQ(camera->trfmToFollow.Get(), car->transform());
    EXPECT_TRUE(camera->IsInCar);
    EXPECT_FALSE(camera->FirstPersonRendering());
}

TEST_F(PlayerCameraViewTest, LeavingACar_ReturnsToFirstPersonTurnedToTheCameraYaw)
{
    StartPlay();
    camera->CarView(true, car->transform());
    // The camera looks to 135 degrees when the player gets out, and the character must take over
    // that yaw; otherwise the first-person view would snap to the way the body last faced.
    Holder()->SetRotation(Quaternion::Euler(0.0f, 135.0f, 0.0f));
    camera->CarView(false, nullptr);
    EXPECT_EQ(camera->CamState, State::FirstPerson);
    EXPECT_FALSE(camera->IsInCar);
    EXPECT_NEAR(Mathf::DeltaAngle(player->CharacterTransform->eulerAngles().y, 135.0f), 0.0f, 0.01f);
}

TEST_F(PlayerCameraViewTest, ViewPlayer_IgnoredWhileRidingAndTogglesTheOrbitOtherwise)
{
    StartPlay();
    // While riding, the orbit request is dropped entirely, leaving both the state and the orbit
    // flag untouched.
    player->CharacterDrive->IsRiding = true;
    camera->ViewPlayer();
    EXPECT_EQ(camera->CamState, State::FirstPerson);
    EXPECT_FALSE(camera->IsViewPlayer());

    player->CharacterDrive->IsRiding = false;
    camera->ViewPlayer();
    EXPECT_EQ(camera->CamState, State::ViewCharacter);
    // The second call leaves the orbit for third person even though the orbit was entered from
    // first person.
    camera->ViewPlayer();
    EXPECT_EQ(camera->CamState, State::ThirdPerson);
    EXPECT_EQ(camera->trfmToFollow.Get(), player->CharacterTransform.Get());
}

TEST_F(PlayerCameraViewTest, ExitScopeView_WithSpeedZero_SetsOneAndReturnsToTheRememberedView)
{
    StartPlay();
    // Aiming starts from third person so that the remembered view differs from the first-person
    // view a start-up would give.
    camera->ChangeCameraView();
    ASSERT_EQ(camera->CamState, State::ThirdPerson);
    camera->ScopeView(scope->transform(), 0.0f);
    EXPECT_EQ(camera->camRotationSpeed, 0.0f);
    // The scope was entered with speed 0, which would leave looking around without effect if it
    // outlived the aim, so leaving puts 1 in its place.
    camera->ExitScopeView();
    EXPECT_EQ(camera->camRotationSpeed, 1.0f);
    EXPECT_EQ(camera->CamState, State::ThirdPerson);
    EXPECT_EQ(camera->trfmToFollow.Get(), player->CharacterTransform.Get());
}

TEST_F(PlayerCameraViewTest, TemporaryViewWhileAiming_LeavesTheAimFirstSoRevertReachesTheViewBeforeIt)
{
    StartPlay();
    camera->ChangeCameraView();
    camera->ScopeView(scope->transform(), 0.5f);
    // The aim is ended before the emote view starts, so the remembered view is third person. Were
    // Scope remembered instead, the revert would bring back an aim that is already over.
    camera->ChangeCameraViewTemp(State::Anim_Emotion);
    EXPECT_EQ(camera->mLastCamView, static_cast<int>(State::ThirdPerson));
    camera->ChangeCameraViewTemp_Revert();
    EXPECT_EQ(camera->CamState, State::ThirdPerson);
}

TEST_F(PlayerCameraViewTest, RevertAfterStationary_StopsTheSwayAndZeroesIt)
{
    StartPlay();
    // The overload with two points, the camera's spot and the point to look at, also starts the
    // idle sway.
    camera->ChangeCameraViewTemp({105.0f, 21.0f, 100.0f}, {104.0f, 20.0f, 100.0f});
    EXPECT_EQ(camera->CamState, State::Stationary);
    EXPECT_EQ(camera->currCamHolderAdditiveType, PlayerCamera::CamHolderPosAdditiveType::CamIdleMovement);
    EXPECT_FALSE(camera->FirstPersonRendering());
    Step(30);
    EXPECT_GT(camera->mTargetCamHolderPosAdditive.magnitude(), 0.0f) << "the idle sway moves the holder";

    camera->ChangeCameraViewTemp_Revert();
    EXPECT_EQ(camera->CamState, State::FirstPerson);
    EXPECT_EQ(camera->currCamHolderAdditiveType, PlayerCamera::CamHolderPosAdditiveType::None);
    // The sway offset must be exactly zero at once, as a remainder would keep the holder shifted
    // in the view returned to.
    EXPECT_EQ(camera->mTargetCamHolderPosAdditive, Vector3{});
}

TEST_F(PlayerCameraViewTest, Stationary_EasesTheHolderToItsPointAndLooksAtTheOther)
{
    StartPlay();
    const Vector3 spot{105.0f, 21.0f, 100.0f};
    camera->ChangeCameraView(spot, {105.0f, 21.0f, 110.0f});
    // The sway would keep moving the holder around its spot and break the 0.001 tolerance, so it
    // is switched off before following.
    camera->CameraHolderPosition_Additive(PlayerCamera::CamHolderPosAdditiveType::None);
    Follow(60);
    EXPECT_LT((Holder()->position() - spot).magnitude(), 0.001f);
    // The look point has the same x and y and lies 10 further along z, so the view must face
    // almost exactly down z.
    EXPECT_GT(Holder()->forward().z, 0.999f);
}

TEST_F(PlayerCameraViewTest, Respawn_KeepsFirstOrThirdPersonAndTurnsOtherViewsToThirdPerson)
{
    struct Case {
        State atDeath;
        State after;
    };
    // The cases share one player and run one after the other, so the StartPlay at the top of the
    // loop resets what the previous case left. The second StartPlay stands for the respawn.
    for (const Case& c : {Case{State::FirstPerson, State::FirstPerson}, Case{State::ThirdPerson, State::ThirdPerson},
                          Case{State::ViewCharacter, State::ThirdPerson}, Case{State::Scope, State::ThirdPerson}}) {
        SCOPED_TRACE(static_cast<int>(c.atDeath));
        StartPlay();
        camera->CamState = c.atDeath;
        // Death detaches the camera node; the movement's start-up puts it back.
        camera->playerCamera->transform()->SetParent(nullptr, true);
        StartPlay();
        EXPECT_EQ(camera->CamState, c.after);
        EXPECT_EQ(camera->camTrfm->parent(), View());
        EXPECT_EQ(camera->camTrfm->localPosition(), Vector3{});
    }
}

TEST_F(PlayerCameraViewTest, ViewOffset_EasesOverAFifthOfASecondAndTheRangeAdderFollowsIt)
{
    StartPlay();
    Settle();
    // The range adder is the distance of the view behind the holder: 0.12 in first person and 1.57
    // in third.
    EXPECT_NEAR(camera->GetRangeAdder(), 0.12f, Tolerance);
    camera->ChangeCameraView();
    // Six frames fall within the ease, so the value lies strictly between the two ends; eight more
    // carry it past the end.
    Step(6);
    const float partway = camera->GetRangeAdder();
    EXPECT_GT(partway, 0.12f);
    EXPECT_LT(partway, 1.57f);
    Step(8);
    EXPECT_NEAR(camera->GetRangeAdder(), 1.57f, Tolerance);
}

TEST_F(PlayerCameraViewTest, ViewChanges_AreLoggedAsPlayerCameraLines)
{
    StartPlay();
    camera->ChangeCameraView();
    bool third = false;
    // Searches the whole list, since start-up and other view changes may report lines of their
    // own.
    for (const auto& m : reports.messages)
        if (m.title == "Player camera" && m.content == "View ThirdPerson" && m.level == Global::Debugging::MessageLevel::Log)
            third = true;
    EXPECT_TRUE(third);
}

} // namespace
