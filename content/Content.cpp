#include "content/Content.h"

#include "content/PlaceholderScene.h"

#include "engine/core/SceneManager.h"

namespace Content {

void RegisterAll()
{
    // Placeholder until the game's own scenes arrive.
    Engine::SceneManager::RegisterScene(0, "Splash", [] { BuildPlaceholderScene(); });
}

} // namespace Content
