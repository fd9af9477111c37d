#include "engine/render/Screen.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Screen::SetFullScreen(bool value)
{
    if (value == s_FullScreen) return;
    s_FullScreen = value;
    s_Requested = true;
    // A full-screen window draws at the size asked for; a window starts again at its own size.
    if (!value) {
        s_ShareX = s_ShareY = 1.0f;
        s_Width = s_WindowWidth;
        s_Height = s_WindowHeight;
    }
}

void Screen::SetResolution(int width, int height, bool fullscreen)
{
    if (width < 1 || height < 1) {
        Log::Warningf("Screen.SetResolution: {}x{} is not a valid size; keeping {}x{}", width, height, s_Width,
                      s_Height);
        return;
    }
    if (!fullscreen && s_FullScreen) {
        // Back to a window of that size, drawn at its own size.
        s_ShareX = s_ShareY = 1.0f;
        s_Width = width;
        s_Height = height;
        s_FullScreen = false;
        s_Requested = true;
        return;
    }
    if (!fullscreen && !s_HasWindow) {
        // No window to stretch over: the drawing size is the size.
        s_ShareX = s_ShareY = 1.0f;
        s_Width = s_WindowWidth = width;
        s_Height = s_WindowHeight = height;
        return;
    }
    if (!fullscreen) {
        // A window keeps the size the player gave it: the drawing is a share of it, the same on
        // both axes so the stretched picture keeps the window's shape.
        const float share = std::clamp(std::min(static_cast<float>(width) / static_cast<float>(s_WindowWidth),
                                                static_cast<float>(height) / static_cast<float>(s_WindowHeight)),
                                       0.0f, 1.0f);
        s_ShareX = s_ShareY = share;
        SetDrawableSize(s_WindowWidth, s_WindowHeight);
        return;
    }
    // Full screen: the size asked for, kept as a share of the display for when the window
    // reports the display's size.
    s_ShareX = s_Current.width > 0 ? std::clamp(static_cast<float>(width) / static_cast<float>(s_Current.width), 0.0f, 1.0f) : 1.0f;
    s_ShareY = s_Current.height > 0 ? std::clamp(static_cast<float>(height) / static_cast<float>(s_Current.height), 0.0f, 1.0f) : 1.0f;
    s_Width = width;
    s_Height = height;
    if (!s_FullScreen) {
        s_FullScreen = true;
        s_Requested = true;
    }
}

void Screen::SetDrawableSize(int width, int height)
{
    if (width < 1 || height < 1) return;   // minimised windows report 0
    s_HasWindow = true;
    s_WindowWidth = width;
    s_WindowHeight = height;
    s_Width = std::clamp(static_cast<int>(std::lround(static_cast<float>(width) * s_ShareX)), 1, width);
    s_Height = std::clamp(static_cast<int>(std::lround(static_cast<float>(height) * s_ShareY)), 1, height);
}

void Screen::SetDisplay(const Resolution& current, std::vector<Resolution> modes, float dpi)
{
    s_Current = current;
    if (!modes.empty()) s_Resolutions = std::move(modes);
    if (dpi > 0.0f) s_Dpi = dpi;
}

bool Screen::TakeRequest(int& width, int& height, bool& fullscreen)
{
    if (!s_Requested) return false;
    s_Requested = false;
    width = s_Width;
    height = s_Height;
    fullscreen = s_FullScreen;
    return true;
}

void Screen::Reset(int width, int height)
{
    s_Width = width;
    s_Height = height;
    s_WindowWidth = width;
    s_WindowHeight = height;
    s_HasWindow = false;
    s_ShareX = s_ShareY = 1.0f;
    s_FullScreen = false;
    s_Requested = false;
}

} // namespace Engine
