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
    // Takes effect at once for the render model. Full screen (or leaving it), the window follows
    // at the start of the next frame. In a window the window keeps the size the player gave it:
    // the game draws at the largest share of it that fits this size (the window's shape kept,
    // at most its size), and the frame is stretched over the window; when the player resizes the window the drawing keeps the same share of it. Without
    // a window (headless) the size is simply the drawing size.
    // Sizes below 1 pixel are refused with a log line.
    static void SetResolution(int width, int height, bool fullscreen);
    // The window's own drawing size in pixels; width() and height() unless the game draws smaller.
    static int windowWidth() { return s_WindowWidth; }
    static int windowHeight() { return s_WindowHeight; }
    // A window reported its size (headless runs and Reset have none).
    static bool HasWindow() { return s_HasWindow; }
    // The drawing size is smaller than the window's.
    static bool IsScaled() { return s_Width != s_WindowWidth || s_Height != s_WindowHeight; }
    static Resolution currentResolution() { return s_Current; }
    static const std::vector<Resolution>& resolutions() { return s_Resolutions; }

    // Engine internals: the window reports its drawable size and the display it sits on.
    // A window reported its size (headless runs and Reset have none).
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
    static inline int s_WindowWidth = 1280;
    static inline int s_WindowHeight = 720;
    // The drawing's share of the window in a window, per axis; 1 draws at the window's size.
    static inline float s_ShareX = 1.0f;
    static inline float s_ShareY = 1.0f;
    // A window reported its size (headless runs and Reset have none).
    static inline bool s_HasWindow = false;
    static inline Resolution s_Current{1280, 720, 60};
    static inline std::vector<Resolution> s_Resolutions{{1280, 720, 60}};
};

} // namespace Engine
