/*
 * Follows look input from its sources to its effects: drag events, a secondary look surface, the
 * mouse and recoil all feed the static deltas of SwipeRotate_Camera, and a frame hands them to
 * listeners or turns the camera. Touch deltas are multiplied by the frame time, here 1/60 second,
 * and are used up by the frame; mouse look is not scaled by time. Until a player is wired the
 * deltas wait. Other tests cover the speed in force, stored settings and the cursor lock.
 */
#include "game/controls/ControlsTestSupport.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/player/PlayerMovement.h"
#include "game/riding/PlayerDrive.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace Engine;
using ControlsTests::ControlsFixture;

struct Seen {
    float x;
    float y;
    bool dragging;
};

class LookAreaTest : public ControlsFixture {
protected:
    void Listen()
    {
        // Each call is appended, so tests can count the calls as well as read their values.
        look->RegisterDragListener(this, [this](float x, float y, bool d) { seen.push_back({x, y, d}); });
    }
    std::vector<Seen> seen;
};

TEST_F(LookAreaTest, SitsInTheLowerRightKeepingItsSize)
{
    const RectTransform* rect = look->RectTrfm.Get();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMin(), Vector2(1.0f, 0.0f));
    EXPECT_EQ(rect->anchorMax(), Vector2(1.0f, 0.0f));
    // Half of the 1280 wide screen, so the area spans x from 640 to 1280: the point at 1200 is
    // inside and the one at 200 outside.
    EXPECT_FLOAT_EQ(rect->rect().width, 640.0f);
    EXPECT_FLOAT_EQ(rect->rect().height, 720.0f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, {1200.0f, 40.0f}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {200.0f, 40.0f}));
}

// The gathered value is the sum before frame time is applied.
struct MoveCase {
    const char* name;
    std::vector<float> xs; // pointer x of each drag event; y stays
    float gathered;
};

class LookMoveTest : public LookAreaTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(LookMoveTest, GathersEachEventsDampedMoveAndPassesItTimesTheFrameTime)
{
    const MoveCase& c = GetParam();
    // Both speeds are set to 1 so that only the damping and the frame time shape the result.
    look->rotationSpeedInput = 1.0f;
    look->rotationSpeed = 1.0f;
    Listen();
    std::vector<Vector2> points;
    for (float x : c.xs) points.push_back({x, 400.0f});
    auto begin = At(points.front().x, 400.0f);
    look->OnBeginDrag(begin);
    for (const Vector2& p : points) {
        auto e = At(p.x, p.y);
        look->OnDrag(e);
    }
    // A move of 10 counts in full, while a move of 1 counts as 0.1. Two moves of 1 give 0.2, which
    // shows that damping looks at each event and not at the total.
    EXPECT_NEAR(SwipeRotate_Camera::deltaX, c.gathered, 1e-5f);
    Step();
    ASSERT_FALSE(seen.empty());
    // Ten gathered units reach the listener as 10 / 60, about 0.167.
    EXPECT_NEAR(seen.front().x, c.gathered / 60.0f, 1e-6f);
    EXPECT_TRUE(seen.front().dragging);
    // The frame must consume the delta, or the same move would turn the view again in the next
    // frame.
    EXPECT_EQ(SwipeRotate_Camera::deltaX, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Moves, LookMoveTest,
                         ::testing::Values(MoveCase{"TenUnits", {900.0f, 910.0f}, 10.0f},
                                           MoveCase{"OneUnitIsDamped", {900.0f, 901.0f}, 0.1f},
                                           MoveCase{"EachSmallEventIsDampedOnItsOwn", {900.0f, 901.0f, 902.0f}, 0.2f},
                                           MoveCase{"FirstEventOnlySetsTheStart", {900.0f}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookAreaTest, EndDrag_ClearsTheDragAndTheGatheredDeltas)
{
    // Moves on both axes, so the zeros checked after the end show that both deltas were cleared.
    Drag({{900.0f, 400.0f}, {930.0f, 420.0f}});
    EXPECT_TRUE(look->DragInitiated());
    auto e = At(930.0f, 420.0f);
    look->OnEndDrag(e);
    EXPECT_FALSE(look->DragInitiated());
    EXPECT_EQ(SwipeRotate_Camera::deltaX, 0.0f);
    EXPECT_EQ(SwipeRotate_Camera::deltaY, 0.0f);
}

TEST_F(LookAreaTest, SubSurface_ForwardsTheWholeDragIncludingItsEnd)
{
    auto* sub = GameObject::Create("CarLook")->AddComponent<SwipeRotate_Camera_Sub>();
    auto b = At(900.0f, 400.0f);
    sub->OnBeginDrag(b);
    // Repeats the begin point because the first drag event only sets the start; the 20 units come
    // from the second.
    auto d1 = At(900.0f, 400.0f);
    sub->OnDrag(d1);
    auto d2 = At(920.0f, 400.0f);
    sub->OnDrag(d2);
    EXPECT_TRUE(look->DragInitiated());
    EXPECT_GT(SwipeRotate_Camera::deltaX, 0.0f);
    sub->OnEndDrag(d2);
    EXPECT_FALSE(look->DragInitiated()) << "the car's auto-turn may resume";
}

TEST_F(LookAreaTest, BeforeThePlayerIsWired_NoListenerIsCalledAndDeltasWait)
{
    // Both references are emptied here but only PlayerSetup::Instance is given back below, so the
    // area has to wire itself to the player again.
    look->PlayerTrfm.Reset();
    PlayerSetup::Instance.Reset();
    Listen();
    SwipeRotate_Camera::deltaX = 3.0f;
    Step(3);
    EXPECT_TRUE(seen.empty());
    // Three frames without a player neither apply nor drop the delta. Once the player is back, the
    // first frame passes on 3 / 60 = 0.05.
    EXPECT_FLOAT_EQ(SwipeRotate_Camera::deltaX, 3.0f);
    PlayerSetup::Instance = player;
    Step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen.front().x, 3.0f / 60.0f, 1e-6f);
}

TEST_F(LookAreaTest, PcModeWithLockedCursor_MouseReplacesARecoilAddedSinceTheLastFrame)
{
    canvas->SetPcMode(true);
    look->rotationSpeedInput = 2.0f;
    look->rotationSpeed = 2.0f;
    Listen();
    Step();
    // Drops what the first frame in PC mode reported, so that exactly one entry belongs to the
    // mouse move.
    seen.clear();
    InputEvent mouse;
    mouse.type = InputEvent::Type::MouseDelta;
    mouse.delta = {10.0f, 0.0f};
    Input::Enqueue(mouse);
    SwipeRotate_Camera::deltaY += 4.0f; // recoil
    Step();
    ASSERT_EQ(seen.size(), 1u);
    // 10 * 0.1 * 2 = 2, with no division by 60. The mouse writes both axes, so its zero on y
    // replaces the recoil of 4.
    EXPECT_NEAR(seen.front().x, 10.0f * 0.1f * 2.0f, 1e-4f);
    EXPECT_EQ(seen.front().y, 0.0f);
}

TEST_F(LookAreaTest, PcModeWithoutLock_KeepsTouchLook)
{
    // Sets the flag without SetPcMode, and frees the cursor explicitly, to get the mode without
    // the lock. The touch delta then goes through as usual: 6 / 60 = 0.1.
    CanvasUIManager::ControlsPcMode = true;
    Cursor::SetLockState(CursorLockMode::None);
    Listen();
    SwipeRotate_Camera::deltaX = 6.0f;
    Step();
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.front().x, 0.1f, 1e-5f);
}

TEST_F(LookAreaTest, TogglePcMode_LocksAndFreesTheCursor)
{
    canvas->TogglePcMode();
    EXPECT_TRUE(CanvasUIManager::ControlsPcMode);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    canvas->TogglePcMode();
    EXPECT_FALSE(CanvasUIManager::ControlsPcMode);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

struct SpeedCase {
    const char* name;
    bool aiming;
    float scopeSpeed;
    bool underWater;
    bool riding;
    float expected; // with sensitivity 7.5
};

class LookSpeedTest : public LookAreaTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(LookSpeedTest, SpeedInForceFollowsAimingSwimmingAndRiding)
{
    const SpeedCase& c = GetParam();
    // Stored before Initialize, which reads the sensitivity from the preferences.
    PlayerPrefs::SetFloat("LookSensitivity", 7.5f);
    look->Initialize();
    camera->IsAiming = c.aiming;
    camera->camRotationSpeed = c.scopeSpeed;
    // The movement keeps its water flags to the body's height: a diver is below the water.
    if (c.underWater) player->transform()->SetPosition({100.0f, 10.0f, 100.0f});
    player->CharacterMovement->isUnderWater = c.underWater;
    player->CharacterDrive->IsRiding = c.riding;
    Step();
    // Aiming multiplies the sensitivity by the scope speed, 7.5 * 0.5 = 3.75, unless the player is
    // under water or riding, where the plain 7.5 stays in force.
    EXPECT_FLOAT_EQ(look->rotationSpeedInput, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Speeds, LookSpeedTest,
                         ::testing::Values(SpeedCase{"Plain", false, 0.5f, false, false, 7.5f},
                                           SpeedCase{"ScopeHalvesIt", true, 0.5f, false, false, 3.75f},
                                           SpeedCase{"UnderWaterIgnoresTheScope", true, 0.5f, true, false, 7.5f},
                                           SpeedCase{"RidingIgnoresTheScope", true, 0.5f, false, true, 7.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookAreaTest, Riding_TurnsTheHolderDirectly)
{
    player->CharacterDrive->IsRiding = true;
    camera->CamState = PlayerCamera::CameraState::CarView_FirstPerson;
    const float before = camera->camHolder->eulerAngles().y;
    SwipeRotate_Camera::deltaX = 600.0f; // 10 degrees at 60 fps
    Step();
    // DeltaAngle takes the shortest way round, so a turn across 360 degrees still reads as 10.
    EXPECT_NEAR(Mathf::DeltaAngle(before, camera->camHolder->eulerAngles().y), 10.0f, 0.5f);
}

TEST_F(LookAreaTest, Settings_WithoutKeysStartAtOneAndBadValuesTakeTheDefaultReported)
{
    look->Initialize();
    EXPECT_FLOAT_EQ(look->rotationSpeed, 1.0f);
    EXPECT_FLOAT_EQ(look->lerpRate, 1.0f);
    // NaN and a negative number stand for two kinds of unusable stored value; both must fall back
    // to 1 and be reported as a warning.
    PlayerPrefs::SetFloat("LookSensitivity", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("LookSmoothness", -3.0f);
    look->Initialize();
    EXPECT_FLOAT_EQ(look->rotationSpeed, 1.0f);
    EXPECT_FLOAT_EQ(look->lerpRate, 1.0f);
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Warning, "Look area"));
}

TEST_F(LookAreaTest, ZeroSizeArea_GivesNoInput)
{
    // With no size, even a drag of 19 by 4 units near the area's corner must add nothing.
    look->RectTrfm->SetSizeDelta({0.0f, 0.0f});
    Drag({{1279.0f, 1.0f}, {1260.0f, 5.0f}});
    EXPECT_EQ(SwipeRotate_Camera::deltaX, 0.0f);
    EXPECT_EQ(SwipeRotate_Camera::deltaY, 0.0f);
}

TEST_F(LookAreaTest, Drag_TurnsThePlayerCameraThroughTheFrameLoop)
{
    StartPlay();
    look->rotationSpeedInput = 1.0f;
    const float yaw = camera->camHolder->eulerAngles().y;
    // 60 units at speed 1 over a 1/60 second frame make a turn of 1 degree.
    Drag({{900.0f, 400.0f}, {960.0f, 400.0f}});
    Step();
    EXPECT_NEAR(Mathf::DeltaAngle(yaw, camera->camHolder->eulerAngles().y), 1.0f, 1e-3f);
}

} // namespace
