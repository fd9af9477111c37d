#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;        // pixels, origin at the bottom left
    Vector2 deltaPosition;   // since the last frame
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

// What a back-end reports between frames; Input applies the queue at the start of the next
// frame, so edges (down/up this frame) follow frames, not event arrival.
struct InputEvent {
    // Focus: the application gains (down true) or loses the input focus; applying it sends
    // Runtime::SendApplicationFocus, as a window does. Text: typed text.
    enum class Type { Key, MouseButton, MouseMove, MouseDelta, Scroll, Touch, ReleaseAll, Focus, Text };
    Type type = Type::Key;
    KeyCode key = KeyCode::None;
    int button = 0;
    bool down = false;
    Vector2 position;   // MouseMove, Touch: pixels from the bottom left
    Vector2 delta;      // MouseDelta, Scroll; MouseDelta y grows upwards
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;   // Began, Moved, Ended or Canceled
    std::string text;   // Text: UTF-8 typed characters
};

// Absent on desktop: never enabled, identity attitude, zero rates.
class Gyroscope {
public:
    bool enabled() const { return false; }
    void SetEnabled(bool) {}
    Quaternion attitude() const { return Quaternion::identity(); }
    Vector3 rotationRate() const { return Vector3::zero(); }
    Vector3 gravity() const { return Vector3::zero(); }
    Vector3 userAcceleration() const { return Vector3::zero(); }
};

// Keys, axes, mouse and touches, read by game code during a frame.
//
// Axes: "Horizontal" (A/D, left/right arrows) and "Vertical" (S/W, down/up arrows) move toward
// the pressed direction at 3 units a second, fall back to 0 at 3 a second and snap to 0 when the
// direction reverses. "Mouse X" and "Mouse Y" are the frame's mouse motion in pixels times 0.1
// (Y grows upwards).
class Input {
public:
    // Subscribes the per-frame pass to Runtime::onInputPoll (once).
    static void Install();
    // Forgets all state, queued events and any running script.
    static void Reset();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);

    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    // UTF-8 text typed since the last frame (from text events, not key presses).
    static const std::string& inputString();

    static int touchCount();
    // An out-of-range index is reported and gives an empty touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static Gyroscope& gyro();
    static bool SupportsGyroscope() { return false; }

    // Back-ends.
    static void Enqueue(const InputEvent& event);
    // Translates one SDL event (keys, mouse, touches, typed text, focus loss). Mouse events that SDL makes
    // up from touches are dropped, so a touch is not also a click.
    static void HandleSdlEvent(const SDL_Event& event);
    // The drawable size used to place touches and flip mouse y when no window is known.
    static void SetScreenSize(int width, int height);

    // Applies the queued events and advances the axes; runs at the start of every frame.
    static void BeginFrame();
};

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
public:
    static CursorLockMode lockState();
    // Locked hides the pointer and reports relative motion when a window exists.
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool value);
};

} // namespace Engine
