#pragma once

#include <vector>

namespace Engine {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
};

// The size of the game's drawing area in pixels. Screen points have their origin at the
// bottom-left corner with y growing upwards.
class Screen {
public:
    static int width() { return s_Width; }
    static int height() { return s_Height; }
    static bool fullScreen() { return s_FullScreen; }
    static void SetFullScreen(bool value);
    static float dpi() { return s_Dpi; }
    // Takes effect at once for the render model; the window follows at the start of the next frame.
    // Sizes below 1 pixel are refused with a log line.
    static void SetResolution(int width, int height, bool fullscreen);
    static Resolution currentResolution() { return s_Current; }
    static const std::vector<Resolution>& resolutions() { return s_Resolutions; }

    // Engine internals: the window reports its drawable size and the display it sits on.
    static void SetDrawableSize(int width, int height);
    static void SetDisplay(const Resolution& current, std::vector<Resolution> modes, float dpi);
    // True once after a SetResolution or SetFullScreen the window has not applied yet.
    static bool TakeRequest(int& width, int& height, bool& fullscreen);
    static void Reset(int width = 1280, int height = 720);

private:
    static inline int s_Width = 1280;
    static inline int s_Height = 720;
    static inline bool s_FullScreen = false;
    static inline float s_Dpi = 96.0f;
    static inline bool s_Requested = false;
    static inline Resolution s_Current{1280, 720, 60};
    static inline std::vector<Resolution> s_Resolutions{{1280, 720, 60}};
};

} // namespace Engine
