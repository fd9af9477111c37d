/*
 * Turns SDL mouse, wheel, window and finger events into the pointer list that the UI event system
 * reads. HandleEvent folds events into stored state; GetPointers copies that state out and resets
 * the wheel movement and the lifted fingers. Between two reads the latest position wins while
 * wheel steps add up.
 */
#include "engine/ui/SdlPointerSource.h"

#include "engine/render/Screen.h"

#include <SDL.h>

namespace Engine {


Vector2 SdlPointerSource::FromWindow(std::uint32_t windowId, int x, int y) const
{
    // Window points to drawable pixels (they differ on high-density displays), y flipped.
    int w = Screen::width(), h = Screen::height();
    // An unknown window leaves w and h at the screen size, which makes the scale 1.
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
    const float sx = w > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(Screen::height()) / static_cast<float>(h) : 1.0f;
    // With a window 400 high and 800 drawable pixels, y 100 becomes 800 - 200 = 600.
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(y) * sy};
}

void SdlPointerSource::HandleEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_MOUSEMOTION:
        // SDL can also report touches as mouse events; taking those too would turn one finger into
        // two pointers.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        m_HasMouse = true;
        m_Mouse.position = FromWindow(e.motion.windowID, e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        m_HasMouse = true;
        m_Mouse.position = FromWindow(e.button.windowID, e.button.x, e.button.y);
        m_Mouse.pressed = e.type == SDL_MOUSEBUTTONDOWN;
        break;
    case SDL_MOUSEWHEEL:
        m_Mouse.scrollDelta += Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) m_HasMouse = false;
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const std::int64_t finger = static_cast<std::int64_t>(e.tfinger.fingerId);
        if (!m_TouchIds.count(finger)) {
            int id = 0;
            // Finds the lowest free id: with 0 and 2 in use it stops at 1, and the break skips the
            // final increment.
            for (bool taken = true; taken; ++id) {
                taken = false;
                for (const auto& [f, used] : m_TouchIds) taken = taken || used == id;
                if (!taken) break;
            }
            m_TouchIds[finger] = id;
        }
        PointerInput& t = m_Touches[finger];
        t.pointerId = m_TouchIds[finger];
        t.position = {e.tfinger.x * static_cast<float>(Screen::width()),
                      (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
        t.pressed = e.type != SDL_FINGERUP;
        // Erasure waits for GetPointers, which otherwise would miss the release.
        if (e.type == SDL_FINGERUP) m_Ended.push_back(finger);
        break;
    }
    default: break;
    }
}

void SdlPointerSource::GetPointers(std::vector<PointerInput>& out)
{
    out.clear();
    // A held mouse is still reported after it leaves the window, so a drag lasts until the button
    // is released.
    if (m_HasMouse || m_Mouse.pressed) {
        // Touch ids start at 0, so -1 cannot collide with them.
        m_Mouse.pointerId = -1;
        out.push_back(m_Mouse);
    }
    m_Mouse.scrollDelta = {};
    for (const auto& [finger, t] : m_Touches) out.push_back(t);
    // A lifted finger is reported released once, then forgotten.
    for (std::int64_t finger : m_Ended) {
        m_Touches.erase(finger);
        m_TouchIds.erase(finger);
    }
    m_Ended.clear();
}

} // namespace Engine
