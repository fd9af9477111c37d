#include "engine/render/Screen.h"

#include "engine/platform/Log.h"

namespace Engine {

void Screen::SetFullScreen(bool value)
{
    if (value == s_FullScreen) return;
    s_FullScreen = value;
    s_Requested = true;
}

void Screen::SetResolution(int width, int height, bool fullscreen)
{
    if (width < 1 || height < 1) {
        Log::Warningf("Screen.SetResolution: {}x{} is not a valid size; keeping {}x{}", width, height, s_Width,
                      s_Height);
        return;
    }
    s_Width = width;
    s_Height = height;
    s_FullScreen = fullscreen;
    s_Requested = true;
}

void Screen::SetDrawableSize(int width, int height)
{
    if (width < 1 || height < 1) return;   // minimised windows report 0
    s_Width = width;
    s_Height = height;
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
    s_FullScreen = false;
    s_Requested = false;
}

} // namespace Engine
