#include "content/Content.h"
#include "content/CatalogContent.h"
#include "content/ItemContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace Content {

void RegisterAll()
{
    // Placeholder until the game's own scenes arrive: an empty splash at build index 0.
    Engine::SceneManager::RegisterScene(0, "Splash", [] { Engine::GameObject::Create("Splash"); });
    RegisterItemContent();
    RegisterCatalogContent();
}

} // namespace Content
