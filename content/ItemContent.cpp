#include "content/ItemContent.h"
#include "content/Shapes.h"

#include "core/data/ItemCatalogueFile.h"
#include "core/data/ItemDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Log.h"

#include <memory>
#include <string>

namespace Content {

namespace {

Engine::Color ItemColour(IItem::ItemType type)
{
    using T = IItem::ItemType;
    switch (type) {
    case T::Weapon_Gun: case T::Weapon_Bow: case T::Weapon_Melee: case T::Weapon_Throw: return {0.25f, 0.25f, 0.28f};
    case T::Consumable: return {0.85f, 0.55f, 0.2f};
    case T::Building: return {0.6f, 0.45f, 0.28f};
    case T::Clothing: return {0.35f, 0.45f, 0.7f};
    case T::Plant: return {0.3f, 0.6f, 0.25f};
    case T::Filler: return {0.75f, 0.65f, 0.2f};
    case T::Tool: case T::Gadget: case T::Attachment: return {0.5f, 0.5f, 0.55f};
    default: return {0.65f, 0.6f, 0.55f};
    }
}

} // namespace

void RegisterItemContent()
{
    const ItemCatalogue catalogue = ItemCatalogueFile::Load(ItemDatabase::GameCatalogueFile());
    if (!catalogue.IsValid())
        Engine::Log::Warning("Item content: the catalogue has problems; registering the records that could be read");
    for (const auto& item : catalogue.items) {
        if (!item || IsBlankText(item->itemName)) continue;
        const std::string name = item->itemName;
        // A small coloured box until items get their own models and bodies.
        const Engine::Color colour = ItemColour(item->itemType);
        Engine::Resources::RegisterTemplate("ItemPrefab/" + name, [name, colour] {
            Engine::GameObject* root = Engine::GameObject::Create(name);
            AddShape(root, Engine::PrimitiveType::Cube, {0.3f, 0.3f, 0.3f}, colour, {0.0f, 0.15f, 0.0f});
            return root;
        });
        // A flat swatch in the item's colour until items get drawn icons.
        auto swatch = std::make_shared<Engine::Texture2D>(32, 32, Engine::Color32(colour));
        swatch->name = name;
        auto icon = Engine::Sprite::Create(std::move(swatch), Engine::Rect(0, 0, 32, 32));
        icon->name = name;
        Engine::Resources::RegisterAsset("ItemIcons/" + name, std::move(icon));
    }
}

} // namespace Content
