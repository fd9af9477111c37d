#pragma once

#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace TestSupport {

// Picture tests draw into a hidden window on SDL's offscreen driver and are skipped elsewhere.
// A caller's SetUp returns when this skipped or failed the test.
inline void OpenOffscreenWindow(Engine::Window& window, int width = 1280, int height = 720)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    static const bool loaded = SDL_GL_LoadLibrary(nullptr) == 0;
    ASSERT_TRUE(loaded) << SDL_GetError();
    Engine::Window::Settings settings;
    settings.hidden = true;
    settings.width = width;
    settings.height = height;
    std::string error;
    ASSERT_TRUE(window.Open(settings, error)) << error;
    Engine::RenderSystem::Install();
}

} // namespace TestSupport
