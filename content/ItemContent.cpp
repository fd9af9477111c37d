#include "content/ItemContent.h"
#include "content/Shapes.h"
#include "content/WeaponContent.h"

#include "core/data/ItemCatalogueFile.h"
#include "core/data/ItemDatabase.h"
#include "core/utilities/TipOver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture2D.h"
#include "world/building/InteractListener.h"
#include "world/spawn/ItemsDescription.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

// The stand-in body: a box resting on the object's origin.
constexpr float kBoxSide = 0.3f;

// Stand-ins that are not cubes are built standing, as a drop's tip-over expects: it lays them on
// their side.
struct StandingShape {
    const char* item;
    Engine::Vector3 size;
};
constexpr StandingShape kStandingShapes[] = {{"Plank", {0.08f, 1.0f, 0.25f}}, {"Nails", {0.1f, 0.22f, 0.16f}}};

Engine::Vector3 WorldItemSize(const std::string& name)
{
    for (const StandingShape& shape : kStandingShapes)
        if (name == shape.item) return shape.size;
    return {kBoxSide, kBoxSide, kBoxSide};
}

// A world item is a root whose first child names the record it carries, gives the box the
// ground and the interaction ray meet, and marks it as something to pick up.
Engine::GameObject* BuildWorldItem(const std::string& name, const Engine::Color& colour)
{
    Engine::GameObject* root = Engine::GameObject::Create(name);
    Engine::GameObject* item = Engine::GameObject::Create(name + "_Item");
    item->transform()->SetParent(root->transform(), false);
    item->AddComponent<ItemsDescription>();
    // The box stands on the origin, and after the tip-over's turn its thin side lies on it.
    const Engine::Vector3 size = WorldItemSize(name);
    const Engine::Vector3 tip = TipOver::CalculateTipOverRotation(size);
    const Engine::Vector3 centre{tip.z != 0.0f ? size.x * 0.5f : 0.0f, size.y * 0.5f, tip.x != 0.0f ? -size.z * 0.5f : 0.0f};
    auto* box = item->AddComponent<Engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(centre);
    item->AddComponent<InteractListener>(InteractListener::ListenerType::Item);
    AddShape(root, Engine::PrimitiveType::Cube, size, colour, centre);
    return root;
}

std::shared_ptr<Engine::Sprite> Swatch(const std::string& name, const Engine::Color& colour)
{
    auto swatch = std::make_shared<Engine::Texture2D>(32, 32, Engine::Color32(colour));
    swatch->name = name;
    auto icon = Engine::Sprite::Create(std::move(swatch), Engine::Rect(0, 0, 32, 32));
    icon->name = name;
    return icon;
}

// The rendered icon the tools committed for the item; its swatch when the file will not load.
std::shared_ptr<Engine::Sprite> DrawnIcon(const std::string& name, const std::filesystem::path& file,
                                          const Engine::Color& colour)
{
    auto texture = Engine::Texture2D::LoadFromFile(file.string());
    if (!texture) return Swatch(name, colour);
    texture->name = name;
    const auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    auto icon = Engine::Sprite::Create(std::move(texture), Engine::Rect(0, 0, w, h));
    icon->name = name;
    return icon;
}

} // namespace

std::filesystem::path ItemIconFile(const std::string& itemName)
{
    return std::filesystem::path(QUORVALE_GAME_DATA_DIR) / "icons" / (itemName + ".png");
}

void RegisterItemContent()
{
    const ItemCatalogue catalogue = ItemCatalogueFile::Load(ItemDatabase::GameCatalogueFile());
    if (!catalogue.IsValid())
        Engine::Log::Warning("Item content: the catalogue has problems; registering the records that could be read");
    std::vector<std::string> withoutIcon;
    for (const auto& item : catalogue.items) {
        if (!item || IsBlankText(item->itemName)) continue;
        const std::string name = item->itemName;
        // A small coloured box until items get their own models.
        const Engine::Color colour = ItemColour(item->itemType);
        Engine::Resources::RegisterTemplate("ItemPrefab/" + name, [name, colour, record = std::shared_ptr<const IItem>(item)] {
            Engine::GameObject* root = BuildWorldItem(name, colour);
            AddHeldItemParts(root, *record);
            return root;
        });
        // The rendered icon, decoded on first use; a flat swatch in the item's colour without one.
        const std::filesystem::path file = ItemIconFile(name);
        if (Engine::FileSystem::FileExists(file)) {
            Engine::Resources::RegisterAssetFactory("ItemIcons/" + name,
                                                    [name, file, colour] { return DrawnIcon(name, file, colour); });
        } else {
            withoutIcon.push_back(name);
            Engine::Resources::RegisterAsset("ItemIcons/" + name, Swatch(name, colour));
        }
    }
    if (!withoutIcon.empty()) {
        std::string list;
        for (const auto& n : withoutIcon) list += (list.empty() ? "" : ", ") + n;
        Engine::Log::Warning("Item content: " + std::to_string(withoutIcon.size()) +
                             " items have no icon in data/icons and keep their colour swatch: " + list);
    }
}

} // namespace Content
