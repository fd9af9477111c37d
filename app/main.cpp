#include "app/Options.h"
#include "content/Content.h"
#include "core/common/Debugging.h"
#include "core/common/EngineSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"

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
    if (!options->headless) {
        Log::Warning("This build has no window yet; running headless.");
        options->headless = true;
    }

    if (options->logFile) Global::Debugging::SetSink(Global::Debugging::FileSink(*options->logFile));
    Global::RegisterEngineSettings();

    FileSystem::SetDataFolder(FileSystem::ResolveDataFolder(options->dataDir));
    if (options->seed) Random::InitState(*options->seed);
    PlayerPrefs::Load();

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

    SceneManager::LoadSceneImmediate(options->scene);
    double last = clock->Now();
    for (std::uint64_t frame = 0; !Application::QuitRequested(); ++frame) {
        if (options->frames && frame >= *options->frames) break;
        float dt;
        if (options->fixedDt) {
            dt = *options->fixedDt;
            static_cast<ManualClock&>(*clock).Advance(dt);
        } else {
            const double now = clock->Now();
            dt = static_cast<float>(now - last);
            last = now;
            // Without a window there is no vsync to pace the loop.
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        Runtime::Step(dt);
    }
    Runtime::SendApplicationQuit();
    PlayerPrefs::Save();
    Runtime::Shutdown();
    return 0;
}
