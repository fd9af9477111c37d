#include "content/CatalogContent.h"

#include "core/data/ItemCatalogueFile.h"
#include "core/data/ItemDatabase.h"
#include "core/items/BuildingItem.h"
#include "core/storage/StorageItemDatabase.h"
#include "core/types/Common.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "world/building/BuildingDescription.h"
#include "world/vehicles/CarControlListener.h"

#include <memory>
#include <string>
#include <vector>

// The templates are bare named objects with their tag and child structure until the render and
// physics parts give them meshes and bodies.

namespace Content {

namespace {

using Engine::GameObject;
using Tags = Global::Constants::Common::Tags;

GameObject* Child(GameObject* parent, std::string name, const Engine::Vector3& localPosition = {})
{
    GameObject* child = GameObject::Create(std::move(name));
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition(localPosition);
    return child;
}

GameObject* Creature(const std::string& name, std::string_view tag)
{
    GameObject* root = GameObject::Create(name);
    root->tag = std::string(tag);
    Child(root, "Body", {0.0f, 0.9f, 0.0f});
    return root;
}

void RegisterZombies()
{
    for (const char* name : {"Zombie_CommonTypeA", "Zombie_CommonTypeB", "Zombie_CommonTypeC", "Zombie_Crawler",
                             "Zombie_Runner", "Zombie_Blaster", "Zombie_Glob", "Zombie_NightChaser",
                             "Zombie_Zombeast"}) {
        const std::string kind = name;
        Engine::Resources::RegisterTemplate("ZombiesPrefab/" + kind, [kind] { return Creature(kind, Tags::ZombieTag); });
    }
}

void RegisterAnimals()
{
    for (const char* name : {"Chicken", "Cow", "Elk"}) {
        const std::string kind = name;
        Engine::Resources::RegisterTemplate("AnimalsPrefab/" + kind,
                                            [kind] { return Creature(kind, Tags::AnimalPreyTag); });
    }
}

GameObject* BuildCar(const std::string& name, int seatCount)
{
    GameObject* root = GameObject::Create(name);
    root->tag = std::string(Tags::VehicleTag);
    // The seats' parent is the car's first child; seat 0 is the driver's.
    GameObject* seats = Child(root, "Seats");
    for (int i = 0; i < seatCount; ++i)
        Child(seats, "Seat_" + std::to_string(i), {i % 2 == 0 ? -0.4f : 0.4f, 0.6f, i < 2 ? 0.3f : -0.6f});
    Child(root, "SteeringWheel", {-0.4f, 1.0f, 0.7f});
    root->AddComponent<CarControlListener>();
    return root;
}

void RegisterCars()
{
    std::vector<std::string> names;
    for (const char* family : {"Jeep", "PickUpTruck", "Van_", "Classic_", "Sedan_"}) {
        for (const char* colour : {"Blue", "Red", "Rust", "White", "Black"}) names.push_back(std::string(family) + colour);
    }
    for (const char* single : {"Humvee", "PoliceCar", "FireTruck", "Ambulance", "Tractor"}) names.emplace_back(single);
    for (const auto& name : names) {
        const int seats = name == "Tractor" ? 1 : (name.rfind("PickUpTruck", 0) == 0 ? 2 : 4);
        Engine::Resources::RegisterTemplate("CarPrefab/" + name, [name, seats] { return BuildCar(name, seats); });
    }
}

void RegisterPlantStage(const std::string& path, const std::string& name)
{
    Engine::Resources::RegisterTemplate(path, [name] {
        GameObject* root = GameObject::Create(name);
        Child(root, "Mesh");
        return root;
    });
}

void RegisterPlants()
{
    for (const char* plant : {"Apple", "Carrot", "Potato", "Tomato", "Pumpkin", "Watermelon"}) {
        for (const char* stage : {"_seed", "_medium", "_ready", "_preview"}) {
            const std::string name = std::string(plant) + stage;
            RegisterPlantStage("PlantsPrefab/" + name, name);
        }
        // Seed items look their growth stages up among the building templates.
        for (const char* stage : {"_Seed", "_Medium", "_Ready"}) {
            const std::string name = std::string(plant) + stage;
            RegisterPlantStage("ItemBuildingPrefab/" + name, name);
        }
    }
}

std::string_view BuildingTag(const BuildingItem& part)
{
    if (part.itemName == "CraftingTable") return "CraftingTable";
    switch (part.buildingType) {
    case BuildingItem::BuildingType::Storage: return "Storage";
    case BuildingItem::BuildingType::Bed: return "Bed";
    default: return "Destroyable";
    }
}

GameObject* BuildPart(const std::string& name, std::string tag, BuildingItem::BuildingType type,
                      BuildingDescription::BuildingState state)
{
    GameObject* root = GameObject::Create(name);
    root->tag = std::move(tag);
    Child(root, "Mesh");
    root->AddComponent<BuildingDescription>()->buildingState = state;
    if (type == BuildingItem::BuildingType::Storage && state == BuildingDescription::BuildingState::None)
        root->AddComponent<StorageItemDatabase>();
    return root;
}

void RegisterBuildingParts()
{
    const ItemCatalogue catalogue = ItemCatalogueFile::Load(ItemDatabase::GameCatalogueFile());
    for (const auto& item : catalogue.items) {
        const auto* part = dynamic_cast<const BuildingItem*>(item.get());
        if (part == nullptr || IsBlankText(part->itemName)) continue;
        const std::string name = part->itemName;
        const std::string tag(BuildingTag(*part));
        const auto type = part->buildingType;
        using State = BuildingDescription::BuildingState;
        Engine::Resources::RegisterTemplate("ItemBuildingPrefab/" + name,
                                            [=] { return BuildPart(name, tag, type, State::None); });
        // The preview is named like its part, so a preview names the item it stands for.
        Engine::Resources::RegisterTemplate("ItemBuildingPrefab/" + name + "_Preview",
                                            [=] { return BuildPart(name, "Untagged", type, State::Preview); });
    }
}

} // namespace

void RegisterCatalogContent()
{
    RegisterZombies();
    RegisterAnimals();
    RegisterCars();
    RegisterPlants();
    RegisterBuildingParts();
}

} // namespace Content
