#include "engine/core/Application.h"
#include "engine/platform/FileSystem.h"

namespace Engine {

Event<> Application::quitting;

std::string Application::persistentDataPath() { return FileSystem::DataFolder().string(); }

std::string Application::version() { return QUORVALE_VERSION; }

void Application::Quit() { s_QuitRequested = true; }

} // namespace Engine
