#include "app/Options.h"
#include "engine/ui/SdlPointerSource.h"
#include "content/Content.h"
#include "content/GameContent.h"
#include "core/common/Debugging.h"
#include "core/common/EngineSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/UISystem.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

int main(int argc, char** argv)
{
    using namespace Engine;
    std::string error;
    auto options = App::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "quorvale: %s\n%s", error.c_str(), App::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(App::Usage().c_str(), stdout);
        return 0;
    }

    if (options->logFile) Global::Debugging::SetSink(Global::Debugging::FileSink(*options->logFile));
    Global::RegisterEngineSettings();

    FileSystem::SetDataFolder(FileSystem::ResolveDataFolder(options->dataDir));
    if (options->seed) Random::InitState(*options->seed);
    if (options->scriptFile) ScriptedInput::LoadFile(*options->scriptFile);
    PlayerPrefs::Load();

    // The window comes first so that the scene is built for the real screen size.
    std::unique_ptr<Window> window;
    auto pointers = std::make_shared<SdlPointerSource>();
    if (!options->headless) {
        window = std::make_unique<Window>();
        Window::Settings settings;
        settings.width = options->width;
        settings.height = options->height;
        settings.fullscreen = options->fullscreen;
        std::string why;
        if (!window->Open(settings, why)) {
            Log::Errorf("Could not open a window with OpenGL 3.3 ({}); running headless.", why);
            window.reset();
        } else {
            // All SDL events are read in Window::PollEvents; listeners take what they need.
            window->onSdlEvent.AddListener([pointers](const SDL_Event& e) {
                Input::HandleSdlEvent(e);
                pointers->HandleEvent(e);
            });
            EventSystem::SetPointerSource(pointers);
        }
    }
    if (!window) {
        Screen::Reset(options->width, options->height);
        Input::SetScreenSize(options->width, options->height);
        // Headless runs take their pointers from Input, so a --script can press buttons.
        EventSystem::SetPointerSource(std::make_shared<InputPointerSource>());
    }
    Input::Install();
    RenderSystem::Install();
    UISystem::Install();

    Content::RegisterAll();
    if (!SceneManager::HasScene(options->scene)) {
        std::fprintf(stderr, "quorvale: no scene with build index %d\n", options->scene);
        return 2;
    }

    std::shared_ptr<IClock> clock;
    if (options->fixedDt) {
        clock = std::make_shared<ManualClock>();
    } else {
        clock = std::make_shared<SteadyClock>();
    }
    Time::SetClock(clock);

    Content::LoadStartScene(options->scene);
    double last = clock->Now();
    bool screenshotWritten = false;
    auto nextFrame = std::chrono::steady_clock::now();
    for (std::uint64_t frame = 0; !Application::QuitRequested(); ++frame) {
        if (options->frames && frame >= *options->frames) break;
        if (window) window->PollEvents();
        float dt;
        if (options->fixedDt) {
            dt = *options->fixedDt;
            static_cast<ManualClock&>(*clock).Advance(dt);
        } else {
            const double now = clock->Now();
            dt = static_cast<float>(now - last);
            last = now;
            // Without a window there is no vsync to pace the loop.
            if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        Runtime::Step(dt);
        if (window) {
            const bool lastFrame = Application::QuitRequested() || (options->frames && frame + 1 >= *options->frames);
            if (options->screenshotFile && lastFrame) {
                std::vector<std::uint8_t> rgba;
                int w = 0, h = 0;
                if (window->ReadPixels(rgba, w, h)) screenshotWritten = ImageConversion::WritePNG(*options->screenshotFile, rgba, w, h);
            }
            window->Present();
            const int target = Application::targetFrameRate();
            if (target > 0) {
                const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(1.0 / target));
                nextFrame += period;
                const auto now = std::chrono::steady_clock::now();
                if (nextFrame < now - period) nextFrame = now;   // fell behind: do not race to catch up
                std::this_thread::sleep_until(nextFrame);
            } else {
                nextFrame = std::chrono::steady_clock::now();
            }
        }
    }
    Runtime::SendApplicationQuit();
    PlayerPrefs::Save();
    Runtime::Shutdown();
    if (window) window->Close();
    if (options->screenshotFile && !screenshotWritten) {
        std::fprintf(stderr, "quorvale: no screenshot written to %s%s\n", options->screenshotFile->c_str(),
                     window ? "" : " (a screenshot needs the window)");
        return 1;
    }
    return 0;
}
