#include "app/Options.h"
#include "app/StartupChecks.h"
#include "content/Content.h"
#include "content/GameContent.h"
#include "core/common/Debugging.h"
#include "core/common/EngineSettings.h"
#include "engine/core/Application.h"

#include <SDL.h>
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
#include <string>
#include <thread>

namespace {

using namespace Engine;

// Exit codes: 2 for a bad command line, 1 for a run that cannot start or did not do what was asked.
constexpr int kBadArguments = 2;
constexpr int kCannotRun = 1;

int Refuse(const std::string& message, int code = kCannotRun)
{
    std::fprintf(stderr, "quorvale: %s\n", message.c_str());
    return code;
}

// First of all, so the file holds every line of the run, the engine's and the game's.
bool StartLogFile(const App::Options& options)
{
    if (!options.logFile) return true;
    std::string why;
    if (!Log::OpenFile(*options.logFile, why)) {
        Refuse("cannot write the log file '" + *options.logFile + "': " + why);
        return false;
    }
    Global::Debugging::SetSink(Global::Debugging::EngineLogFileSink());
    return true;
}

// A game that cannot save must not start: the player would lose whatever they do.
bool PrepareDataFolder(const App::Options& options)
{
    const auto folder = FileSystem::ResolveDataFolder(options.dataDir);
    if (auto problem = App::DataFolderProblem(folder)) {
        Refuse("the data folder '" + folder.string() + "' cannot be used: " + *problem +
               ". Choose another with --data-dir DIR.");
        return false;
    }
    FileSystem::SetDataFolder(folder);
    return true;
}

enum class WindowOutcome { Opened, Headless, Refused };

// The window comes before the scene so that the scene is built for the real screen size.
WindowOutcome OpenWindow(const App::Options& options, std::unique_ptr<Window>& window)
{
    if (options.headless) return WindowOutcome::Headless;
    window = std::make_unique<Window>();
    Window::Settings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
    std::string why;
    if (!window->Open(settings, why)) {
        Log::Errorf("Could not open a window with OpenGL 3.3 ({}); running headless.", why);
        window.reset();
        return WindowOutcome::Headless;
    }
    // Without a display SDL quietly falls back to a driver that draws into memory: the game
    // would run on unseen. Only a user who chose such a driver gets it.
    const std::string driver = App::CurrentVideoDriver();
    if (!App::DriverShowsWindows(driver) && !App::DriverWasChosen(driver, App::ChosenVideoDrivers())) {
        window->Close();
        window.reset();
        Refuse("no display was found (SDL's '" + driver +
               "' video driver shows no window). Run with --headless to play without a window.");
        return WindowOutcome::Refused;
    }
    // All SDL events are read in Window::PollEvents; Input takes what it needs.
    window->onSdlEvent.AddListener([](const SDL_Event& e) { Input::HandleSdlEvent(e); });
    // Links open with the desktop's opener only where a window is seen.
    Application::SetUrlOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Log::Warning("Could not open " + url + ": " + SDL_GetError());
        return false;
    });
    return WindowOutcome::Opened;
}

void InstallSystems(const App::Options& options, bool windowed)
{
    if (!windowed) {
        Screen::Reset(options.width, options.height);
        Input::SetScreenSize(options.width, options.height);
    }
    // The UI reads its pointers from Input, where the window's events and a --script meet.
    EventSystem::SetPointerSource(std::make_shared<InputPointerSource>());
    Input::Install();
    RenderSystem::Install();
    UISystem::Install();
}

void PaceFrame(std::chrono::steady_clock::time_point& nextFrame)
{
    const int target = Application::targetFrameRate();
    if (target <= 0) {
        nextFrame = std::chrono::steady_clock::now();
        return;
    }
    const auto period =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / target));
    nextFrame += period;
    const auto now = std::chrono::steady_clock::now();
    if (nextFrame < now - period) nextFrame = now;   // fell behind: do not race to catch up
    std::this_thread::sleep_until(nextFrame);
}

// The frames a --script asks for, written once drawn; without a window there is nothing to read.
void WriteScriptedScreenshots(Window* window)
{
    for (const std::string& file : ScriptedInput::TakeDueScreenshots()) {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        if (window == nullptr) {
            Log::Warning("Input script: no screenshot written to " + file + " (a screenshot needs the window)");
        } else if (!window->ReadPixels(rgba, w, h) || !ImageConversion::WritePNG(file, rgba, w, h)) {
            Log::Warning("Input script: the screenshot " + file + " could not be written");
        } else {
            Log::Info("Input script: screenshot " + file + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
        }
    }
}

// Runs frames until a quit or --frames; answers whether the screenshot asked for was written.
bool RunFrames(const App::Options& options, Window* window)
{
    std::shared_ptr<IClock> clock;
    if (options.fixedDt) {
        clock = std::make_shared<ManualClock>();
    } else {
        clock = std::make_shared<SteadyClock>();
    }
    Time::SetClock(clock);

    Content::LoadStartScene(options.scene);
    double last = clock->Now();
    bool screenshotWritten = false;
    auto nextFrame = std::chrono::steady_clock::now();
    for (std::uint64_t frame = 0; !Application::QuitRequested(); ++frame) {
        if (options.frames && frame >= *options.frames) break;
        if (window) window->PollEvents();
        float dt;
        if (options.fixedDt) {
            dt = *options.fixedDt;
            static_cast<ManualClock&>(*clock).Advance(dt);
        } else {
            const double now = clock->Now();
            dt = static_cast<float>(now - last);
            last = now;
            // Without a window there is no vsync to pace the loop.
            if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        const bool lastByCount = options.frames && frame + 1 >= *options.frames;
        if (options.drawRequestedFrames && options.screenshotFile && lastByCount) RenderSystem::RequestFrame();
        Runtime::Step(dt);
        WriteScriptedScreenshots(window);
        if (window) {
            const bool lastFrame = Application::QuitRequested() || lastByCount;
            if (options.screenshotFile && lastFrame && RenderSystem::lastFrameDrawn()) {
                std::vector<std::uint8_t> rgba;
                int w = 0, h = 0;
                if (window->ReadPixels(rgba, w, h)) screenshotWritten = ImageConversion::WritePNG(*options.screenshotFile, rgba, w, h);
            }
            // An undrawn frame is not shown: the window keeps the last picture.
            if (RenderSystem::lastFrameDrawn()) window->Present();
            PaceFrame(nextFrame);
        }
    }
    return screenshotWritten;
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    auto options = App::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "quorvale: %s\n%s", error.c_str(), App::Usage().c_str());
        return kBadArguments;
    }
    if (options->help) {
        std::fputs(App::Usage().c_str(), stdout);
        return 0;
    }

    if (!StartLogFile(*options)) return kCannotRun;
    Global::RegisterEngineSettings();
    if (!PrepareDataFolder(*options)) return kCannotRun;
    if (options->seed) Random::InitState(*options->seed);
    if (options->scriptFile) ScriptedInput::LoadFile(*options->scriptFile);
    PlayerPrefs::Load();

    std::unique_ptr<Window> window;
    if (OpenWindow(*options, window) == WindowOutcome::Refused) return kCannotRun;
    InstallSystems(*options, window != nullptr);
    RenderSystem::SetDrawRequestedFramesOnly(options->drawRequestedFrames);

    Content::RegisterAll();
    if (!SceneManager::HasScene(options->scene)) {
        return Refuse("no scene with build index " + std::to_string(options->scene), kBadArguments);
    }

    const bool screenshotWritten = RunFrames(*options, window.get());
    Runtime::SendApplicationQuit();
    PlayerPrefs::Save();
    Runtime::Shutdown();
    if (window) window->Close();
    if (options->screenshotFile && !screenshotWritten) {
        return Refuse("no screenshot written to " + *options->screenshotFile +
                      (window ? "" : " (a screenshot needs the window)"));
    }
    return 0;
}
