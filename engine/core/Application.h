#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace Engine {

class Application {
public:
    static std::string persistentDataPath();
    static std::string version();
    static std::string productName() { return "Quorvale"; }
    static bool isPlaying() { return s_IsPlaying; }
    static bool isFocused() { return s_IsFocused; }
    static int targetFrameRate() { return s_TargetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_TargetFrameRate = fps; }
    // Asks the main loop to end after this frame.
    static void Quit();
    static bool QuitRequested() { return s_QuitRequested; }
    static Event<> quitting;

    // Opens an address with the opener the platform layer set (the desktop's); false when none
    // is set or opening failed. With none set (headless runs, tests) nothing is launched and
    // the address is logged.
    static bool OpenURL(const std::string& url);
    using UrlOpener = std::function<bool(const std::string& url)>;
    static void SetUrlOpener(UrlOpener opener) { UrlOpenerState() = std::move(opener); }

    // Engine internals.
    static void SetPlaying(bool playing) { s_IsPlaying = playing; }
    static void SetFocused(bool focused) { s_IsFocused = focused; }
    static void ClearQuitRequest() { s_QuitRequested = false; }

private:
    static UrlOpener& UrlOpenerState()
    {
        static UrlOpener opener;
        return opener;
    }
    static inline bool s_IsPlaying = false;
    static inline bool s_IsFocused = true;
    static inline bool s_QuitRequested = false;
    static inline int s_TargetFrameRate = -1;
};

} // namespace Engine
