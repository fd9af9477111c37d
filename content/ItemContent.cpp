#include "content/ItemContent.h"

#include "core/data/ItemCatalogueFile.h"
#include "core/data/ItemDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Log.h"

#include <memory>
#include <string>

namespace Content {

void RegisterItemContent()
{
    const ItemCatalogue catalogue = ItemCatalogueFile::Load(ItemDatabase::GameCatalogueFile());
    if (!catalogue.IsValid())
        Engine::Log::Warning("Item content: the catalogue has problems; registering the records that could be read");
    for (const auto& item : catalogue.items) {
        if (!item || IsBlankText(item->itemName)) continue;
        const std::string name = item->itemName;
        // A bare named object until the render and physics parts give items a shape and a body.
        Engine::Resources::RegisterTemplate("ItemPrefab/" + name, [name] { return Engine::GameObject::Create(name); });
        // Icons stand in for sprites until the UI toolkit has them: an asset named like the item.
        auto icon = std::make_shared<Engine::ScriptableObject>();
        icon->name = name;
        Engine::Resources::RegisterAsset("ItemIcons/" + name, std::move(icon));
    }
}

} // namespace Content
