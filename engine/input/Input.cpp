/*
 * Turns keyboard, mouse, touch and text events into per-frame state that game code can query.
 * HandleSdlEvent translates SDL events into InputEvent records, which share one queue with
 * scripted events, and their effects stay invisible to queries until BeginFrame drains that queue.
 * BeginFrame first clears the last frame's edges and deltas, then applies the events in arrival
 * order, then advances the smoothed axes. The state sits in globals local to this translation
 * unit, and Install hooks BeginFrame to the runtime's poll event.
 */
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_set>

namespace Engine {

namespace {

constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);
// Must match the run Mouse0 to Mouse4 in KeyCode, since MouseKey computes the enumerator by adding
// the button number.
constexpr int kMouseButtons = 5;
// Units per second: with a key held, an axis goes from 0 to 1 in a third of a second.
constexpr float kSensitivity = 3.0f;
constexpr float kGravity = 3.0f;
constexpr float kMouseSensitivity = 0.1f;

// An end that has to wait one frame because its touch is still showing Began. The phase keeps
// whether it was Ended or Canceled.
struct PendingEnd {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Ended;
};

// Everything that Reset can wipe by assigning a fresh value. The three key arrays are indexed by
// KeyCode and include mouse buttons; held lasts across frames, while down and up are edges cleared
// by each BeginFrame.
struct InputState {
    std::array<bool, kKeyCount> held{};
    std::array<bool, kKeyCount> down{};
    std::array<bool, kKeyCount> up{};
    std::vector<InputEvent> queue;
    Vector2 mousePosition;
    Vector2 mouseDelta;
    Vector2 scroll;
    std::string text;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    std::vector<Touch> touches;
    // Touches that began and ended between two frames: Began shows first, the end a frame later.
    std::vector<PendingEnd> pendingEnds;
    // Used by FrameOf when no window can be asked for its size; this pair survives Reset.
    int screenWidth = 1280;
    int screenHeight = 720;
    // Keys of warnings already logged, so a bad axis name polled every frame gives one line and
    // not a flood.
    std::unordered_set<std::string> reported;
};

InputState g_State;
Gyroscope g_Gyro;
CursorLockMode g_Lock = CursorLockMode::None;
bool g_CursorVisible = true;
// Not cleared by Reset: the listener stays subscribed, and a second subscription would run
// BeginFrame twice per poll, wiping the edges set by the first run.
bool g_Installed = false;
// SDL finger ids are large and arbitrary; game code expects small ones that are reused.
std::vector<SDL_FingerID> g_Fingers;

std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
// Guards every array access made with a caller's key. None is refused too, so its slot 0 is never
// set.
bool ValidKey(KeyCode key) { return key != KeyCode::None && Index(key) < kKeyCount; }

// The caller must have checked that button is between 0 and kMouseButtons - 1; otherwise the sum
// lands outside the mouse keys.
KeyCode MouseKey(int button) { return static_cast<KeyCode>(Index(KeyCode::Mouse0) + static_cast<std::size_t>(button)); }

// Each direction has two keys, and holding both counts once. Opposite directions cancel: D with A
// gives 1 - 1 = 0, which Smooth then treats as no input.
float Raw(KeyCode positiveA, KeyCode positiveB, KeyCode negativeA, KeyCode negativeB)
{
    const auto& h = g_State.held;
    const float pos = (h[Index(positiveA)] || h[Index(positiveB)]) ? 1.0f : 0.0f;
    const float neg = (h[Index(negativeA)] || h[Index(negativeB)]) ? 1.0f : 0.0f;
    return pos - neg;
}

float RawHorizontal() { return Raw(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow); }
float RawVertical() { return Raw(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow); }

// Moves value toward target by at most one step. With dt 0.02 the step is 0.06, so 0.5 becomes
// 0.56 for target 1 and 0.44 for target 0; for target -1 it is first snapped to 0 and ends at
// -0.06.
void Smooth(float& value, float target, float dt)
{
    if (target != 0.0f) {
        // Snap: reversing starts from 0 instead of travelling back through it.
        if (value * target < 0.0f) value = 0.0f;
        value = Mathf::MoveTowards(value, target, kSensitivity * dt);
    } else {
        value = Mathf::MoveTowards(value, 0.0f, kGravity * dt);
    }
}

// The pointer goes into the touches vector, so it must not be kept across a push_back or an erase.
Touch* FindTouch(int fingerId)
{
    for (auto& t : g_State.touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

// Edges are recorded only when the held state really changes, so a repeated down or a stray up
// does nothing. A press and release applied in the same frame leave held false but both down and
// up true, so a quick tap is still seen.
void SetKey(KeyCode key, bool isDown)
{
    if (!ValidKey(key)) return;
    const std::size_t i = Index(key);
    if (isDown) {
        if (g_State.held[i]) return;
        g_State.held[i] = true;
        g_State.down[i] = true;
    } else {
        if (!g_State.held[i]) return;
        g_State.held[i] = false;
        g_State.up[i] = true;
    }
}

// Folds one touch event into the list, which holds at most one entry per finger id. A touch shows
// a single phase per frame, so Began takes priority over later moves and ends in the same frame.
void ApplyTouch(const InputEvent& e, float dt)
{
    Touch* t = FindTouch(e.fingerId);
    switch (e.phase) {
    case TouchPhase::Began: {
        // A second Began for a listed finger restarts that entry; adding another would make
        // FindTouch reach only the first of the two.
        if (t != nullptr) {
            t->position = e.position;
            t->phase = TouchPhase::Began;
            return;
        }
        Touch n;
        n.fingerId = e.fingerId;
        n.position = e.position;
        n.deltaTime = dt;
        n.phase = TouchPhase::Began;
        g_State.touches.push_back(n);
        return;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        if (t == nullptr) return;
        // Several moves in one frame add up: x going 10, 15, 22 gives 5 + 7 = 12. The difference
        // must be taken before position is overwritten.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // Keep Began visible for its whole frame even when the finger has already moved.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        return;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (t == nullptr) return;
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // Overwriting Began here would hide the start of a short tap. The end is parked instead,
        // and the next BeginFrame puts it on the touch, which is removed one frame after that.
        if (t->phase == TouchPhase::Began) {
            g_State.pendingEnds.push_back(PendingEnd{t->fingerId, e.phase});
        } else {
            t->phase = e.phase;
        }
        return;
    }
}

// Lets go of all keys and mouse buttons through SetKey, so those that were held also report an up
// edge. Touches still in progress become Canceled and stay listed until the next BeginFrame erases
// them; ones that have already ended keep their phase.
void ReleaseAll()
{
    for (std::size_t i = 0; i < kKeyCount; ++i) SetKey(static_cast<KeyCode>(i), false);
    for (auto& t : g_State.touches) {
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) t.phase = TouchPhase::Canceled;
    }
}

void Apply(const InputEvent& e, float dt)
{
    switch (e.type) {
    case InputEvent::Type::Key: SetKey(e.key, e.down); break;
    case InputEvent::Type::MouseButton:
        // The range check has to come before MouseKey, which does no checking of its own.
        if (e.button >= 0 && e.button < kMouseButtons) SetKey(MouseKey(e.button), e.down);
        break;
    // Position is absolute, so the last move of the frame wins, while the deltas below are summed
    // over all events of the frame.
    case InputEvent::Type::MouseMove: g_State.mousePosition = e.position; break;
    case InputEvent::Type::MouseDelta: g_State.mouseDelta += e.delta; break;
    case InputEvent::Type::Scroll: g_State.scroll += e.delta; break;
    case InputEvent::Type::Touch: ApplyTouch(e, dt); break;
    case InputEvent::Type::Text: g_State.text += e.text; break;
    case InputEvent::Type::ReleaseAll: ReleaseAll(); break;
    case InputEvent::Type::Focus:
        // Key-ups never arrive for keys held while focus is away.
        if (!e.down) ReleaseAll();
        // Sent after the release, so listeners that query input on focus loss already find the
        // keys up.
        Runtime::SendApplicationFocus(e.down);
        break;
    }
}

// insert reports whether the key was new, which makes the first call log and later ones stay
// silent until Reset empties the set.
void ReportOnce(const std::string& key, const std::string& message)
{
    if (g_State.reported.insert(key).second) Log::Warning(message);
}

} // namespace

void Input::Install()
{
    if (g_Installed) return;
    g_Installed = true;
    // Asks SDL not to make mouse events out of touches; HandleSdlEvent also drops any that carry
    // the touch mouse id.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    Runtime::onInputPoll.AddListener([] { Input::BeginFrame(); });
}

// The screen size is carried over because it describes the display and not the input; losing it
// would put later positions on the 1280 by 720 default until a new size arrives. Clearing
// g_Fingers makes slot numbering start again from 0.
void Input::Reset()
{
    const int w = g_State.screenWidth;
    const int h = g_State.screenHeight;
    g_State = InputState{};
    g_State.screenWidth = w;
    g_State.screenHeight = h;
    g_Fingers.clear();
    g_Lock = CursorLockMode::None;
    g_CursorVisible = true;
    ScriptedInput::Stop();
}

void Input::Enqueue(const InputEvent& event) { g_State.queue.push_back(event); }

// Each dimension is checked alone, so a zero or negative one keeps its last usable value.
void Input::SetScreenSize(int width, int height)
{
    if (width > 0) g_State.screenWidth = width;
    if (height > 0) g_State.screenHeight = height;
}

// The order matters throughout: old edges and ended touches go first, then parked ends are shown,
// then new events are applied, and the axes come last so they see this frame's keys.
void Input::BeginFrame()
{
    // Runs before the queue is drained, so script events that are due take effect in this frame
    // and not the next.
    ScriptedInput::Pump();
    // Unscaled time keeps the axes moving when the game's time scale is 0.
    const float dt = Time::unscaledDeltaTime();
    g_State.down.fill(false);
    g_State.up.fill(false);
    g_State.mouseDelta = Vector2();
    g_State.scroll = Vector2();
    g_State.text.clear();

    // These touches showed their final phase during the last frame. Erasing them before parked
    // ends are applied gives each parked end a full frame of its own.
    std::erase_if(g_State.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : g_State.touches) {
        // A touch is taken as still until an event says otherwise. This must precede the parked
        // ends, or it would overwrite the phase they set.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2();
        t.deltaTime = dt;
    }
    for (const auto& p : g_State.pendingEnds) {
        if (Touch* t = FindTouch(p.fingerId)) t->phase = p.phase;
    }
    g_State.pendingEnds.clear();

    // Applying a Focus event calls out to the application, which may enqueue more input. Iterating
    // over a separate vector keeps such a push_back from invalidating the loop, and the new event
    // waits for the next frame.
    auto events = std::move(g_State.queue);
    g_State.queue.clear();
    for (const auto& e : events) Apply(e, dt);

    Smooth(g_State.horizontal, RawHorizontal(), dt);
    Smooth(g_State.vertical, RawVertical(), dt);
}

bool Input::GetKey(KeyCode key) { return ValidKey(key) && g_State.held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && g_State.down[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && g_State.up[Index(key)]; }

// Mouse buttons share the array, so a held button counts as well.
bool Input::anyKey() { return std::any_of(g_State.held.begin(), g_State.held.end(), [](bool b) { return b; }); }
bool Input::anyKeyDown() { return std::any_of(g_State.down.begin(), g_State.down.end(), [](bool b) { return b; }); }

float Input::GetAxis(std::string_view axisName)
{
    if (axisName == "Horizontal") return g_State.horizontal;
    if (axisName == "Vertical") return g_State.vertical;
    if (axisName == "Mouse X") return g_State.mouseDelta.x * kMouseSensitivity;
    if (axisName == "Mouse Y") return g_State.mouseDelta.y * kMouseSensitivity;
    // Only vertical scroll feeds this axis: a y total of 2 in the frame reads as 0.2.
    if (axisName == "Mouse ScrollWheel") return g_State.scroll.y * kMouseSensitivity;
    ReportOnce("axis:" + std::string(axisName), "Input: axis '" + std::string(axisName) + "' is not set up");
    return 0.0f;
}

// Only the two keyboard axes have a smoothed form to bypass. Other names go to GetAxis, which also
// reports unknown ones.
float Input::GetAxisRaw(std::string_view axisName)
{
    if (axisName == "Horizontal") return RawHorizontal();
    if (axisName == "Vertical") return RawVertical();
    return GetAxis(axisName);
}

bool Input::GetMouseButton(int button) { return button >= 0 && button < kMouseButtons && GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button)
{
    return button >= 0 && button < kMouseButtons && GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < kMouseButtons && GetKeyUp(MouseKey(button)); }

Vector3 Input::mousePosition() { return Vector3(g_State.mousePosition.x, g_State.mousePosition.y, 0.0f); }
Vector2 Input::mouseScrollDelta() { return g_State.scroll; }

// The reference is to live state: BeginFrame clears the string and refills it, so copy it to keep
// the text longer.
const std::string& Input::inputString() { return g_State.text; }

int Input::touchCount() { return static_cast<int>(g_State.touches.size()); }

Touch Input::GetTouch(int index)
{
    if (index < 0 || index >= touchCount()) {
        Log::Warning("Input.GetTouch: index " + std::to_string(index) + " is out of range (" +
                     std::to_string(touchCount()) + " touches)");
        return Touch{};
    }
    return g_State.touches[static_cast<std::size_t>(index)];
}

// Gives the live list without copying; its elements move or vanish at the next BeginFrame.
const std::vector<Touch>& Input::touches() { return g_State.touches; }

Gyroscope& Input::gyro() { return g_Gyro; }

// ---- SDL --------------------------------------------------------------------------------

namespace {

// Letters, digits, function keys and keypad 1 to 9 run consecutively in both SDL and KeyCode, so
// an offset is enough: SDLK_c is 2 past SDLK_a and gives A + 2, which is C. Reordering those runs
// in KeyCode breaks this. Keys without a counterpart give None, which the caller drops.
KeyCode FromSdl(SDL_Keycode k)
{
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(Index(KeyCode::A) + static_cast<std::size_t>(k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) {
        return static_cast<KeyCode>(Index(KeyCode::Alpha0) + static_cast<std::size_t>(k - SDLK_0));
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(Index(KeyCode::F1) + static_cast<std::size_t>(k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) {
        return static_cast<KeyCode>(Index(KeyCode::Keypad1) + static_cast<std::size_t>(k - SDLK_KP_1));
    }
    switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    // Listed by itself because SDL places keypad 0 after keypad 9, while KeyCode places it before
    // keypad 1.
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    default: return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one, whereas here right is 1 and middle is 2, so
// the values cannot simply be shifted.
int FromSdlButton(Uint8 b)
{
    switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

// Maps window points to screen pixels from the bottom left (the two differ on high-density
// displays, and the UI and the renderer work in pixels). The last known screen size stands in
// when there is no window.
struct WindowFrame {
    float pointsWide = 0.0f, pointsHigh = 0.0f;
    float pixelsWide = 0.0f, pixelsHigh = 0.0f;

    // With 800x600 points shown on 1600x1200 pixels, the point (100, 50) scales to (200, 100) and
    // flips to (200, 1100). A zero size in points falls back to a scale of 1 and avoids the
    // division.
    Vector2 FromPoints(int x, int y) const
    {
        const float sx = pointsWide > 0.0f ? pixelsWide / pointsWide : 1.0f;
        const float sy = pointsHigh > 0.0f ? pixelsHigh / pointsHigh : 1.0f;
        return {static_cast<float>(x) * sx, pixelsHigh - static_cast<float>(y) * sy};
    }
    // Finger coordinates run from 0 to 1 with y downwards, so they need the flip but no
    // points-to-pixels scale.
    Vector2 FromNormalised(float x, float y) const { return {x * pixelsWide, (1.0f - y) * pixelsHigh}; }
};

// Starts from the stored screen size with points equal to pixels, and replaces it only when video
// is running and the window exists with a real size.
WindowFrame FrameOf(Uint32 windowId)
{
    int w = g_State.screenWidth;
    int h = g_State.screenHeight;
    int pw = w;
    int ph = h;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
            int ww = 0, wh = 0, pxw = 0, pxh = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            SDL_GetWindowSizeInPixels(window, &pxw, &pxh);
            if (ww > 0 && wh > 0) {
                w = ww;
                h = wh;
                pw = pxw > 0 ? pxw : ww;
                ph = pxh > 0 ? pxh : wh;
                // A game drawn smaller than its window is stretched over it: pointers land on
                // the drawing's pixels.
                if (Screen::IsScaled() && Screen::windowWidth() > 0 && Screen::windowHeight() > 0) {
                    // Multiplying first keeps the integer division from losing the ratio: 2560 *
                    // 1280 / 2560 gives 1280, while 1280 / 2560 alone would be 0.
                    pw = pw * Screen::width() / Screen::windowWidth();
                    ph = ph * Screen::height() / Screen::windowHeight();
                }
            }
        }
    }
    return {static_cast<float>(w), static_cast<float>(h), static_cast<float>(pw), static_cast<float>(ph)};
}

// Gives the small index that stands for an SDL finger, or -1 for an unknown finger when allocate
// is false. Freed slots, marked -1, are reused before the list grows: with fingers in slots 0 and
// 1, lifting the first lets the next finger take 0.
int FingerSlot(SDL_FingerID id, bool allocate)
{
    for (std::size_t i = 0; i < g_Fingers.size(); ++i) {
        if (g_Fingers[i] == id) return static_cast<int>(i);
    }
    if (!allocate) return -1;
    for (std::size_t i = 0; i < g_Fingers.size(); ++i) {
        if (g_Fingers[i] == -1) {
            g_Fingers[i] = id;
            return static_cast<int>(i);
        }
    }
    g_Fingers.push_back(id);
    return static_cast<int>(g_Fingers.size() - 1);
}

} // namespace

void Input::HandleSdlEvent(const SDL_Event& event)
{
    Install();
    InputEvent e;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is not a new press; the key stays held from its first down event.
        if (event.key.repeat != 0) return;
        e.type = InputEvent::Type::Key;
        e.key = FromSdl(event.key.keysym.sym);
        e.down = event.type == SDL_KEYDOWN;
        if (e.key == KeyCode::None) return;
        Enqueue(e);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) return;
        const int button = FromSdlButton(event.button.button);
        if (button < 0) return;
        // The press lands where the button event says, even when no motion came before it.
        e.type = InputEvent::Type::MouseMove;
        e.position = FrameOf(event.button.windowID).FromPoints(event.button.x, event.button.y);
        Enqueue(e);
        // The same record is reused; the leftover position does no harm because Apply reads only
        // the fields that belong to the type.
        e.type = InputEvent::Type::MouseButton;
        e.button = button;
        e.down = event.type == SDL_MOUSEBUTTONDOWN;
        Enqueue(e);
        return;
    }
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        e.type = InputEvent::Type::MouseMove;
        e.position = FrameOf(event.motion.windowID).FromPoints(event.motion.x, event.motion.y);
        Enqueue(e);
        e.type = InputEvent::Type::MouseDelta;
        // SDL counts y downwards, so it is negated to make upward motion positive.
        e.delta = Vector2(static_cast<float>(event.motion.xrel), static_cast<float>(-event.motion.yrel));
        Enqueue(e);
        return;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
        e.type = InputEvent::Type::Scroll;
        // A flipped wheel reports reversed values; the sign turns them back so both settings
        // scroll alike.
        const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        e.delta = Vector2(sign * event.wheel.preciseX, sign * event.wheel.preciseY);
        Enqueue(e);
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const bool isDown = event.type == SDL_FINGERDOWN;
        // Only a finger-down may claim a slot. A motion or lift from a finger not on record, for
        // instance after Reset, gets -1 and is ignored.
        const int slot = FingerSlot(event.tfinger.fingerId, isDown);
        if (slot < 0) return;
        e.type = InputEvent::Type::Touch;
        e.fingerId = slot;
        e.position = FrameOf(event.tfinger.windowID).FromNormalised(event.tfinger.x, event.tfinger.y);
        e.phase = isDown ? TouchPhase::Began : event.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
        // Frees the slot for the next finger. The event already carries its number, so it can
        // still be applied later.
        if (event.type == SDL_FINGERUP) g_Fingers[static_cast<std::size_t>(slot)] = -1;
        Enqueue(e);
        return;
    }
    case SDL_TEXTINPUT: {
        e.type = InputEvent::Type::Text;
        e.text = event.text.text;
        if (!e.text.empty()) Enqueue(e);
        return;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SetScreenSize(event.window.data1, event.window.data2);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Key-ups never arrive for keys held while focus is away.
            e.type = InputEvent::Type::ReleaseAll;
            Enqueue(e);
        }
        return;
    default: return;
    }
}

// ---- cursor -----------------------------------------------------------------------------

CursorLockMode Cursor::lockState() { return g_Lock; }

// The mode is stored even without video, so lockState answers with what was asked for. Relative
// mode is on only for Locked and the grab only for Confined, so switching between them turns the
// other off; the grab call needs a window with mouse focus.
void Cursor::SetLockState(CursorLockMode mode)
{
    g_Lock = mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_SetRelativeMouseMode(mode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    if (SDL_Window* window = SDL_GetMouseFocus()) {
        SDL_SetWindowGrab(window, mode == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    }
}

bool Cursor::visible() { return g_CursorVisible; }

void Cursor::SetVisible(bool value)
{
    g_CursorVisible = value;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(value ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace Engine
