/*
 * Holds the parts of the application state that need the file system, the log or the address
 * opener; Quit only sets a flag, so the code that called it carries on.
 */
#include "engine/core/Application.h"

#include "engine/platform/Log.h"
#include "engine/platform/FileSystem.h"

namespace Engine {

Event<> Application::quitting;

std::string Application::persistentDataPath() { return FileSystem::DataFolder().string(); }

std::string Application::version() { return QUORVALE_VERSION; }

void Application::Quit() { s_QuitRequested = true; }

bool Application::OpenURL(const std::string& url)
{
    const UrlOpener& opener = UrlOpenerState();
    if (!opener) {
        Log::Info("Address not opened (no opener here): " + url);
        return false;
    }
    return opener(url);
}

} // namespace Engine
