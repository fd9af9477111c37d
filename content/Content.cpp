#include "content/Content.h"
#include "content/CatalogContent.h"
#include "content/HudContent.h"
#include "content/ItemContent.h"
#include "content/PlaceholderScene.h"

#include "engine/core/SceneManager.h"

namespace Content {

void RegisterAll()
{
    // Placeholder until the game's own scenes arrive.
    Engine::SceneManager::RegisterScene(0, "Splash", [] { BuildPlaceholderScene(); });
    RegisterItemContent();
    RegisterCatalogContent();
    RegisterHudContent();
}

} // namespace Content
