/*
 * Fills and copies the item records of building parts. Init stores the common fields through the
 * base, looks up the part's template by item name and takes the next number from a counter shared
 * by all building items. The numbers therefore follow the order in which parts are initialised,
 * and ResetIDCounter has to run before a list is rebuilt if it is to start at 0 again.
 */
#include "core/items/BuildingItem.h"

#include "engine/core/Resources.h"

#include <utility>

int BuildingItem::s_idCounter = 0;

// Returns the old value and then adds one: after a reset, three calls give 0, 1 and 2.
int BuildingItem::IdCounter() { return s_idCounter++; }

void BuildingItem::ResetIDCounter() { s_idCounter = 0; }

void BuildingItem::Init(int id, std::string name, std::string nickName, std::string description,
    float durabilityReduct, float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable,
    ItemType type, AnimType animType, BuildingType buildingType, int buildingMaxHealth, float durability,
    float animSpeed, ItemTemplate prefab, ItemSprite icon, int currentAmount, int indexOnInventory,
    std::string metadata)
{
    IItem::Init(id, std::move(name), std::move(nickName), std::move(description), durability, durabilityReduct,
                weight, addAmount, maxStack, isStackable, isEquippable, type, animType, animSpeed,
                std::move(prefab), std::move(icon), currentAmount, indexOnInventory, std::move(metadata));
    classType = ClassType::BuildingItem;
    // Uses itemName because the name argument was moved into the base call above and no longer
    // holds the text.
    const std::string path = "ItemBuildingPrefab/" + itemName;
    // Cleared first, so a part without a template of its own ends up with none instead of keeping
    // one from an earlier Init.
    buildingPrefab = {};
    if (Engine::Resources::Exists(path)) buildingPrefab = Engine::Resources::Load<Engine::GameObject>(path);
    buildingPreview = buildingPrefab;
    this->buildingType = buildingType;
    // Each Init uses up a number, so running it again on the same record gives that record a new
    // buildingID.
    buildingID = IdCounter();
    // From here on the record describes an unbuilt part: no instance id, zero position and
    // rotation, full health and no state text.
    buildingInstanceID = -1;
    buildingPosition = Engine::Vector3{};
    buildingRotation = Engine::Vector3{};
    buildingHealth = buildingMaxHealth;
    this->buildingMaxHealth = buildingMaxHealth;
    specialAttributes.clear();
}

std::shared_ptr<BuildingItem> BuildingItem::CreateInstance(int id, std::string name, std::string nickName,
    std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
    bool isStackable, bool isEquippable, ItemType type, AnimType animType, BuildingType buildingType,
    int buildingMaxHealth, float durability, float animSpeed, ItemTemplate prefab, ItemSprite icon,
    int currentAmount, int indexOnInventory, std::string metadata)
{
    auto item = Engine::CreateInstance<BuildingItem>();
    item->Init(id, std::move(name), std::move(nickName), std::move(description), durabilityReduct, weight,
               addAmount, maxStack, isStackable, isEquippable, type, animType, buildingType, buildingMaxHealth,
               durability, animSpeed, std::move(prefab), std::move(icon), currentAmount, indexOnInventory,
               std::move(metadata));
    return item;
}

void BuildingItem::CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly)
{
    if (!CanCopyTo(item)) return;
    auto& target = static_cast<BuildingItem&>(*item);
    CopyBaseTo(target, IncludeVariatingAtRuntimeOnly);
    // The state of a built part is copied in both modes. buildingInstanceID is not among these
    // fields, so the target keeps its own.
    target.buildingPosition = buildingPosition;
    target.buildingRotation = buildingRotation;
    target.buildingHealth = buildingHealth;
    target.buildingMaxHealth = buildingMaxHealth;
    target.specialAttributes = specialAttributes;
    if (IncludeVariatingAtRuntimeOnly) return;
    // Only a full copy carries over what defines the part. buildingID is copied as it is, without
    // taking a new number from the counter.
    target.buildingPrefab = buildingPrefab;
    target.buildingPreview = buildingPreview;
    target.buildingType = buildingType;
    target.buildingID = buildingID;
}
