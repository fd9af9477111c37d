/*
 * Owns the SDL window and its OpenGL context and connects them to the engine. Open builds video,
 * window, context and back-end in that order; Close takes them down in reverse, also after a
 * failed Open. PollEvents first applies pending Screen requests and vsync changes, then handles
 * and forwards events, and Present swaps the buffers once a frame is rendered. Size changes flow
 * back to Screen through UpdateDrawableSize.
 */
#include "engine/render/Window.h"

#include <epoxy/gl.h>

#include "engine/ads/Ads.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

namespace Engine {

Window::Window() = default;

void Window::PreferOffscreenWithoutDisplay()
{
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable set to an empty string counts as unset.
        return v != nullptr && *v != '\0';
    };
    if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}
Window::~Window() { Close(); }

bool Window::Open(const Settings& s, std::string& error)
{
    // Stops SDL from making mouse events out of touches, which listeners would otherwise receive
    // in both forms.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Video already started elsewhere is used but not owned, so Close leaves it running.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL video could not start: ") + SDL_GetError();
            return false;
        }
        m_OwnsVideo = true;
    }
    // SDL reads these when it creates the window and context, so they must be set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    const int w = s.width > 0 ? s.width : 1280, h = s.height > 0 ? s.height : 720;
    m_Window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!m_Window) {
        error = std::string("the window could not be created: ") + SDL_GetError();
        Close();
        return false;
    }
    m_Context = SDL_GL_CreateContext(m_Window);
    if (!m_Context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(m_Window, static_cast<SDL_GLContext>(m_Context));
    // Keeps the raw setting, not the 0 or 1 passed to SDL, because PollEvents compares against it:
    // a setting of 2 is stored as 2 and swaps at 1.
    m_SwapInterval = QualitySettings::vSyncCount;
    SDL_GL_SetSwapInterval(m_SwapInterval > 0 ? 1 : 0);

    auto backend = std::make_unique<GLRenderBackend>();
    if (!backend->Initialize(error)) {
        // Destroyed before Close, while the context its GL objects belong to still exists.
        backend.reset();
        Close();
        return false;
    }
    m_Backend = backend.get();
    RenderSystem::SetBackend(std::move(backend));

    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(m_Window);
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
        std::vector<Resolution> modes;
        const int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(display, i, &m) == 0) modes.push_back({m.w, m.h, m.refresh_rate});
        }
        float dpi = 96.0f;
        SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr);
        // SDL reports 0 for an unknown refresh rate; 60 stands in for it.
        Screen::SetDisplay({mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : 60}, std::move(modes), dpi);
    }
    UpdateDrawableSize();
    // Discards a request made before opening; otherwise the first PollEvents would apply it over
    // the size chosen in Settings.
    int ignoredW = 0, ignoredH = 0;
    bool ignoredFull = false;
    Screen::TakeRequest(ignoredW, ignoredH, ignoredFull);
    Log::Infof("Window {}x{} with OpenGL {} ({})", Screen::width(), Screen::height(),
               reinterpret_cast<const char*>(glGetString(GL_VERSION)), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// Each step checks and clears its own handle, so a second call, or one after a half-finished Open,
// does only what is left.
void Window::Close()
{
    if (m_Backend) {
        // The back-end's GL objects go while the context still exists.
        RenderSystem::SetBackend(nullptr);
        m_Backend = nullptr;
    }
    if (m_Context) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
        m_Context = nullptr;
    }
    if (m_Window) {
        SDL_DestroyWindow(m_Window);
        m_Window = nullptr;
    }
    if (m_OwnsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_OwnsVideo = false;
    }
}

void Window::UpdateDrawableSize()
{
    if (!m_Window) return;
    int w = 0, h = 0;
    // Pixels, not window units: on a high-DPI display scaled by 2, a 1280x720 window can report
    // 2560x1440.
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    Screen::SetDrawableSize(w, h);
}

void Window::ApplyScreenRequest()
{
    int w = 0, h = 0;
    bool full = false;
    // The window test comes first so that a request is not consumed while there is no window to
    // apply it to.
    if (!m_Window || !Screen::TakeRequest(w, h, full)) return;
    SDL_SetWindowFullscreen(m_Window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!full) SDL_SetWindowSize(m_Window, w, h);
    UpdateDrawableSize();
    // A full-screen desktop window keeps the display size; the render model follows the window.
}

void Window::PollEvents()
{
    ApplyScreenRequest();
    if (m_Window && QualitySettings::vSyncCount != m_SwapInterval) {
        m_SwapInterval = QualitySettings::vSyncCount;
        SDL_GL_SetSwapInterval(m_SwapInterval > 0 ? 1 : 0);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                UpdateDrawableSize();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                Runtime::SendApplicationFocus(true);
                AppStateEventNotifier::Notify(AppState::Foreground);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                Runtime::SendApplicationFocus(false);
                AppStateEventNotifier::Notify(AppState::Background);
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // Minimising often takes the focus as well, so the notifier can hear Background
                // twice in a row.
                AppStateEventNotifier::Notify(AppState::Background);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                AppStateEventNotifier::Notify(AppState::Foreground);
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                Application::Quit();
            }
            break;
        default: break;
        }
        // Raised for every event after the handling above, so listeners already see the updated
        // Screen size.
        onSdlEvent.Raise(e);
    }
}

void Window::Present()
{
    if (m_Window) SDL_GL_SwapWindow(m_Window);
}

bool Window::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height)
{
    // Without a back-end the result is false and the outputs stay untouched.
    return m_Backend && m_Backend->ReadPixels(rgba, width, height);
}

} // namespace Engine
