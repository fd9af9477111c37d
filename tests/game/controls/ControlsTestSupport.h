/*
 * Prepares the screen, input, canvas and touch controls for control tests on top of the player
 * camera fixture, and offers helpers that make pointer events. SetUp sizes the screen and installs
 * input before it builds any object, then runs one frame so that tests start from controls that
 * have been through the loop. TearDown undoes the static state that the objects leave behind.
 */
#pragma once

#include "game/camera/CameraTestSupport.h"

#include "content/ControlsContent.h"
#include "content/UiParts.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/controls/SwipeRotate_Camera.h"
#include "game/controls/VirtualJoystick.h"
#include "ui/canvas/CanvasUIManager.h"

namespace ControlsTests {

// The game canvas with the game's touch controls at 1280 x 720, and (when asked) the player.
class ControlsFixture : public CameraTests::PlayerCameraFixture {
protected:
    void SetUp() override
    {
        Engine::Screen::Reset(1280, 720);
        Engine::Input::Reset();
        Engine::Input::Install();
        CameraTests::PlayerCameraFixture::SetUp();
        canvasObject = Content::CreateCanvas("GameCanvas", 10);
        canvas = canvasObject->AddComponent<CanvasUIManager>();
        controls = Content::AddTouchControls(canvas);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests can use these
        // pointers unchecked.
        ASSERT_NE(controls, nullptr);
        look = SwipeRotate_Camera::Instance.Get();
        ASSERT_NE(look, nullptr);
        Step();
    }
    void TearDown() override
    {
        // Static values survive the fixture's objects, so a mode or delta left here would leak
        // into the next test.
        CanvasUIManager::ControlsPcMode = false;
        Engine::Cursor::SetLockState(Engine::CursorLockMode::None);
        SwipeRotate_Camera::deltaX = 0.0f;
        SwipeRotate_Camera::deltaY = 0.0f;
        CameraTests::PlayerCameraFixture::TearDown();
        Engine::Input::Reset();
    }

    static Engine::PointerEventData At(float x, float y)
    {
        Engine::PointerEventData e;
        e.position = {x, y};
        e.pressPosition = {x, y};
        return e;
    }
    // A drag on the look area: begin, the first event (the start point) and then each move.
    void Drag(std::initializer_list<Engine::Vector2> points)
    {
        // The list must not be empty. Its first point serves twice, as the begin and as the first
        // drag event, so two points give one real move.
        auto begin = At(points.begin()->x, points.begin()->y);
        look->OnBeginDrag(begin);
        for (const Engine::Vector2& p : points) {
            auto e = At(p.x, p.y);
            look->OnDrag(e);
        }
    }

    Engine::GameObject* canvasObject = nullptr;
    CanvasUIManager* canvas = nullptr;
    Engine::GameObject* controls = nullptr;
    SwipeRotate_Camera* look = nullptr;
};

} // namespace ControlsTests
