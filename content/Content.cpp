#include "content/Content.h"
#include "content/AdsContent.h"
#include "content/CatalogContent.h"
#include "content/CraftingContent.h"
#include "content/HudContent.h"
#include "content/ItemContent.h"
#include "content/GameContent.h"
#include "content/PlaceholderScene.h"

#include "engine/core/SceneManager.h"

namespace Content {

void RegisterAll()
{
    RegisterItemContent();
    RegisterCatalogContent();
    RegisterCraftingContent();
    RegisterHudContent();
    RegisterAdsContent();
    RegisterGameContent();
    Engine::SceneManager::RegisterScene(RenderCheckSceneIndex, "RenderCheck", [] { BuildPlaceholderScene(); });
}

} // namespace Content
