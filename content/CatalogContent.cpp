/*
 * Registers builder functions under resource paths, so that a creature, car, plant stage or
 * building part can be asked for by path. The path is a prefix for the kind of object followed by
 * the object's name, and spelling and case must match what the callers ask for. Creatures, cars
 * and plants come from name lists in the code, while building parts come from the item catalogue
 * on file. Each builder captures its name and settings by value, because the loop variables they
 * come from are gone once registration ends.
 */
#include "content/CatalogContent.h"
#include "content/AiContent.h"
#include "content/BuildingContent.h"
#include "content/CarContent.h"
#include "content/InventoryContent.h"
#include "content/HealthContent.h"
#include "content/Shapes.h"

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

// The position is relative to the parent: SetParent with false leaves the local transform alone,
// and the offset is then set on top of it.
GameObject* Child(GameObject* parent, std::string name, const Engine::Vector3& localPosition = {})
{
    GameObject* child = GameObject::Create(std::move(name));
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition(localPosition);
    return child;
}

// The root's origin is at the creature's feet. The half-height scale suits a capsule two units
// tall: for a height of 1.8 the scale is 0.9 and the centre sits at 0.9, so the body spans 0 to
// 1.8.
GameObject* Creature(const std::string& name, std::string_view tag, const Engine::Color& skin, float height)
{
    GameObject* root = GameObject::Create(name);
    root->tag = std::string(tag);
    GameObject* body = Child(root, "Body", {0.0f, height * 0.5f, 0.0f});
    AddShape(body, Engine::PrimitiveType::Capsule, {0.6f, height * 0.5f, 0.6f}, skin);
    return root;
}

// All nine kinds share one skin colour and height; the kind name passed to the health and AI
// helpers is what tells them apart.
void RegisterZombies()
{
    for (const char* name : {"Zombie_CommonTypeA", "Zombie_CommonTypeB", "Zombie_CommonTypeC", "Zombie_Crawler",
                             "Zombie_Runner", "Zombie_Blaster", "Zombie_Glob", "Zombie_NightChaser",
                             "Zombie_Zombeast"}) {
        // The builder keeps its own copy of this string, so the pointers from c_str() stay valid
        // for the whole build.
        const std::string kind = name;
        Engine::Resources::RegisterTemplate("ZombiesPrefab/" + kind, [kind] {
            GameObject* zombie = Creature(kind, Tags::ZombieTag, Engine::Color(0.42f, 0.52f, 0.36f), 1.8f);
            AddCreatureHealth(zombie, true, kind.c_str());
            AddAiParts(zombie, kind.c_str());
            return zombie;
        });
    }
}

void RegisterAnimals()
{
    for (const char* name : {"Chicken", "Cow", "Elk"}) {
        const std::string kind = name;
        Engine::Resources::RegisterTemplate("AnimalsPrefab/" + kind,
                                            [kind] {
                                                const float height = kind == "Chicken" ? 0.5f : 1.5f;
                                                GameObject* animal = Creature(kind, Tags::AnimalPreyTag,
                                                                Engine::Color(0.55f, 0.4f, 0.25f), height);
                                                AddCreatureHealth(animal, false, kind.c_str());
                                                AddAiParts(animal, kind.c_str());
                                                return animal;
                                            });
    }
}

// The colour is read from the end of the name, and the match is case-sensitive. Names without a
// colour ending, such as Humvee or Tractor, fall through to mid grey.
Engine::Color CarPaint(const std::string& name)
{
    if (name.ends_with("Blue")) return Engine::Color(0.2f, 0.3f, 0.7f);
    if (name.ends_with("Red")) return Engine::Color(0.7f, 0.15f, 0.12f);
    if (name.ends_with("Rust")) return Engine::Color(0.55f, 0.3f, 0.15f);
    if (name.ends_with("White")) return Engine::Color(0.9f, 0.9f, 0.88f);
    if (name.ends_with("Black")) return Engine::Color(0.1f, 0.1f, 0.1f);
    return Engine::Color(0.5f, 0.5f, 0.5f);
}

GameObject* BuildCar(const std::string& name, int seatCount)
{
    return BuildDrivableCar(name, seatCount, CarPaint(name));
}

void RegisterCars()
{
    // Five families in five colours give 25 names, and the single models bring the total to 30.
    // Some families carry a trailing underscore, so the results are JeepBlue but Van_Blue.
    std::vector<std::string> names;
    for (const char* family : {"Jeep", "PickUpTruck", "Van_", "Classic_", "Sedan_"}) {
        for (const char* colour : {"Blue", "Red", "Rust", "White", "Black"}) names.push_back(std::string(family) + colour);
    }
    for (const char* single : {"Humvee", "PoliceCar", "FireTruck", "Ambulance", "Tractor"}) names.emplace_back(single);
    for (const auto& name : names) {
        // rfind with position 0 can match only at the start, which makes it a prefix test. A
        // Tractor gets one seat, PickUpTruckRed two and Van_Blue four.
        const int seats = name == "Tractor" ? 1 : (name.rfind("PickUpTruck", 0) == 0 ? 2 : 4);
        Engine::Resources::RegisterTemplate("CarPrefab/" + name, [name, seats] { return BuildCar(name, seats); });
    }
}

// The sphere is 0.5 across and raised by 0.25, so it rests on the ground at the root's origin.
// Every stage gets this same shape; only the name differs.
void RegisterPlantStage(const std::string& path, const std::string& name)
{
    Engine::Resources::RegisterTemplate(path, [name] {
        GameObject* root = GameObject::Create(name);
        AddShape(Child(root, "Mesh"), Engine::PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f},
                 Engine::Color(0.3f, 0.6f, 0.25f), {0.0f, 0.25f, 0.0f});
        return root;
    });
}

void RegisterPlants()
{
    for (const char* plant : {"Apple", "Carrot", "Potato", "Tomato", "Pumpkin", "Watermelon"}) {
        // These endings are lower case, while the building set below uses capitals: Apple yields
        // PlantsPrefab/Apple_seed and also ItemBuildingPrefab/Apple_Seed. With four stages here
        // and three there, each plant registers seven templates.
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

// The crafting table is recognised by name before the type is looked at, so it keeps its own tag
// whatever building type the catalogue gives it.
std::string_view BuildingTag(const BuildingItem& part)
{
    if (part.itemName == "CraftingTable") return "CraftingTable";
    switch (part.buildingType) {
    case BuildingItem::BuildingType::Storage: return "Storage";
    case BuildingItem::BuildingType::Bed: return "Bed";
    default: return "Destroyable";
    }
}

void RegisterBuildingParts()
{
    // The catalogue lives only until this function returns. The values a builder needs are
    // therefore copied out of each part, and no builder may capture the part pointer itself.
    const ItemCatalogue catalogue = ItemCatalogueFile::Load(ItemDatabase::GameCatalogueFile());
    for (const auto& item : catalogue.items) {
        const auto* part = dynamic_cast<const BuildingItem*>(item.get());
        // Items that are not building parts fail the cast and are skipped, as are parts with a
        // blank name, which would have no usable path.
        if (part == nullptr || IsBlankText(part->itemName)) continue;
        const std::string name = part->itemName;
        const std::string tag(BuildingTag(*part));
        const auto type = part->buildingType;
        const int maxHealth = part->buildingMaxHealth;
        using State = BuildingDescription::BuildingState;
        // The placed part and its preview share name, type and maximum health; they differ in
        // state, and the preview is untagged.
        Engine::Resources::RegisterTemplate("ItemBuildingPrefab/" + name,
                                            [=] { return BuildBuildingPart(name, tag, type, State::None, maxHealth); });
        // The preview is named like its part, so a preview names the item it stands for.
        Engine::Resources::RegisterTemplate("ItemBuildingPrefab/" + name + "_Preview",
                                            [=] { return BuildBuildingPart(name, "Untagged", type, State::Preview, maxHealth); });
    }
}

} // namespace

// Plant stages and building parts both register under ItemBuildingPrefab/, so a catalogue part
// named like a plant stage, for example Apple_Seed, would claim the same path.
void RegisterCatalogContent()
{
    RegisterAiContent();
    RegisterZombies();
    RegisterAnimals();
    RegisterCars();
    RegisterPlants();
    RegisterBuildingParts();
}

} // namespace Content
