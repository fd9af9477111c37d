/*
 * Runs the registration function of each content area in turn, then adds the render check scene
 * under its own build index.
 */
#include "content/Content.h"
#include "content/AdsContent.h"
#include "content/CatalogContent.h"
#include "content/CraftingContent.h"
#include "content/HudContent.h"
#include "content/ItemContent.h"
#include "content/GameContent.h"
#include "content/PauseContent.h"
#include "content/PlaceholderScene.h"
#include "content/WeaponContent.h"

#include "engine/core/SceneManager.h"

namespace Content {

void RegisterAll()
{
    RegisterWeaponContent();
    RegisterItemContent();
    RegisterCatalogContent();
    RegisterCraftingContent();
    RegisterHudContent();
    RegisterPauseTemplates();
    RegisterAdsContent();
    RegisterGameContent();
    // The scene is handed over as a function, so registering it builds nothing here.
    Engine::SceneManager::RegisterScene(RenderCheckSceneIndex, "RenderCheck", [] { BuildPlaceholderScene(); });
}

} // namespace Content
