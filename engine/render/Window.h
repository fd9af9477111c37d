#pragma once

#include "engine/core/Event.h"

#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace Engine {

class GLRenderBackend;

// The game window: SDL2 with an OpenGL 3.3 core context and the GL back-end installed.
class Window {
public:
    struct Settings {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool resizable = true;
        bool hidden = false;
        std::string title = "Quorvale";
    };

    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // For a window nobody sees (tools, tests): without a display and without a chosen driver,
    // SDL's offscreen driver is picked, which renders with the software GL. Call before Open.
    static void PreferOffscreenWithoutDisplay();

    // Opens the window and makes the GL back-end current for the render system. False with a
    // reason (nothing left open) when SDL, the context or the shaders fail.
    bool Open(const Settings& settings, std::string& error);
    void Close();
    bool isOpen() const { return m_Window != nullptr; }

    // Reads every pending SDL event: quit, resizes, focus and screen requests are handled
    // here, and each event then goes to onSdlEvent (input and pointer back-ends listen there).
    void PollEvents();
    // Shows the frame just rendered.
    void Present();
    // Pixels of the frame just rendered (before Present), RGBA, top row first.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

    Event<const SDL_Event&> onSdlEvent;

private:
    void ApplyScreenRequest();
    void UpdateDrawableSize();

    ::SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    GLRenderBackend* m_Backend = nullptr;   // owned by the render system while open
    bool m_OwnsVideo = false;
    int m_SwapInterval = -1;
};

} // namespace Engine
