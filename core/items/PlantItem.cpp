/*
 * Sets up seed items and copies them together with the state of the planted plant. Init lets the
 * base class resolve the template and icon, then renames the item, loads one template per growth
 * stage and resets the planting state. CopyTo carries that state in both modes and the plant's
 * definition only in a full copy.
 */
#include "core/items/PlantItem.h"

#include "engine/core/Resources.h"

#include <utility>

void PlantItem::Init(int id, std::string name, std::string nickName, std::string description,
    float durabilityReduct, float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable,
    ItemType type, AnimType animType, PlantType plantType, float growthDays, float durability, float animSpeed,
    ItemTemplate prefab, ItemSprite icon, int currentAmount, int indexOnInventory, std::string metadata)
{
    IItem::Init(id, std::move(name), std::move(nickName), std::move(description), durability, durabilityReduct,
                weight, addAmount, maxStack, isStackable, isEquippable, type, animType, animSpeed,
                std::move(prefab), std::move(icon), currentAmount, indexOnInventory, std::move(metadata));
    classType = ClassType::PlantItem;
    // The resource fallbacks above use the bare name; the item itself is the seed.
    const std::string plantName = itemName;
    // "Corn" becomes "Corn_seed", while the stage paths below keep the bare name, as in
    // "ItemBuildingPrefab/Corn_Medium". Passing an existing itemName back into Init would add the
    // suffix a second time.
    itemName = plantName + "_seed";
    // Without this, a second Init on the same item would append three more stages.
    plantPrefab.clear();
    for (const char* state : {"Seed", "Medium", "Ready"}) {
        const std::string path = "ItemBuildingPrefab/" + plantName + "_" + state;
        ItemTemplate stage;
        if (Engine::Resources::Exists(path)) stage = Engine::Resources::Load<Engine::GameObject>(path);
        // Pushed even when the resource is missing, leaving a default Ref in its place, so that
        // indexes 0, 1 and 2 keep meaning seed, medium and ready.
        plantPrefab.push_back(stage);
    }
    // front() is valid because the loop has always pushed three entries.
    plantPreview = plantPrefab.front();
    // From here to dayPlanted the item returns to its unplanted state, whatever it held before.
    plantID = -1;
    plantPosition = Engine::Vector3{};
    plantRotation = Engine::Quaternion::identity();
    plantAge = 0;
    currentState = PlantState::Seed;
    plantHealth = 100;
    timePlanted = -1.0f;
    dayPlanted = -1;
    this->growthDays = growthDays;
    this->plantType = plantType;
}

std::shared_ptr<PlantItem> PlantItem::CreateInstance(int id, std::string name, std::string nickName,
    std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
    bool isStackable, bool isEquippable, ItemType type, AnimType animType, PlantType plantType,
    float growthDays, float durability, float animSpeed, ItemTemplate prefab, ItemSprite icon,
    int currentAmount, int indexOnInventory, std::string metadata)
{
    // A blank description is replaced so that the text does not start with a line break.
    description = IsBlankText(description) ? std::string("Can be planted to grow.")
                                           : description + "\nCan be planted to grow.";
    auto item = Engine::CreateInstance<PlantItem>();
    item->Init(id, std::move(name), std::move(nickName), std::move(description), durabilityReduct, weight,
               addAmount, maxStack, isStackable, isEquippable, type, animType, plantType, growthDays,
               durability, animSpeed, std::move(prefab), std::move(icon), currentAmount, indexOnInventory,
               std::move(metadata));
    return item;
}

void PlantItem::CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly)
{
    if (!CanCopyTo(item)) return;
    auto& target = static_cast<PlantItem&>(*item);
    CopyBaseTo(target, IncludeVariatingAtRuntimeOnly);
    // These eight fields change once the seed is planted, so they are copied before the early
    // return; moved below it, they would be lost in a run-time copy.
    target.plantID = plantID;
    target.plantPosition = plantPosition;
    target.plantRotation = plantRotation;
    target.plantAge = plantAge;
    target.currentState = currentState;
    target.plantHealth = plantHealth;
    target.timePlanted = timePlanted;
    target.dayPlanted = dayPlanted;
    if (IncludeVariatingAtRuntimeOnly) return;
    target.plantPrefab = plantPrefab;
    target.plantPreview = plantPreview;
    target.plantType = plantType;
    target.growthDays = growthDays;
}
