/*
 * Builds wearable items and copies one onto another. The long CreateInstance extends the
 * description, makes the object and hands the arguments to Init, which fills the common item
 * fields first and the clothing fields after them. The short CreateInstance skips Init and yields
 * a blank record. CopyTo leaves the common part to the base and adds the clothing fields for a
 * full copy.
 */
#include "core/items/ClothingItem.h"


#include <utility>

void ClothingItem::Init(int id, std::string name, std::string nickName, std::string description,
    float durabilityReduct, float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable,
    ItemType type, AnimType animType, ClothingSet clothingSet, ItemTemplate clothingObject,
    GarmentType garmentType, PartsToCover partsToCover, int bagSpace, float defense, float heatResistance,
    float coldResistance, float durability, float animSpeed, ItemTemplate prefab, ItemSprite icon,
    int currentAmount, int indexOnInventory, std::string metadata)
{
    // The base takes durability ahead of durabilityReduct, while this method receives it near the
    // end. Both are floats, so a swapped pair would compile and silently exchange the two values.
    IItem::Init(id, std::move(name), std::move(nickName), std::move(description), durability, durabilityReduct,
                weight, addAmount, maxStack, isStackable, isEquippable, type, animType, animSpeed,
                std::move(prefab), std::move(icon), currentAmount, indexOnInventory, std::move(metadata));
    // Set after the base Init, so the tag stands whatever that call leaves behind. The this->
    // below is needed where a parameter hides the field of the same name.
    classType = ClassType::ClothingItem;
    this->clothingSet = clothingSet;
    this->clothingObject = std::move(clothingObject);
    this->garmentType = garmentType;
    bodyPartsToCover = partsToCover;
    this->bagSpace = bagSpace;
    this->defense = defense;
    this->heatResistance = heatResistance;
    this->coldResistance = coldResistance;
}

std::shared_ptr<ClothingItem> ClothingItem::CreateInstance(int id, std::string name, std::string nickName,
    std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
    bool isStackable, bool isEquippable, ItemType type, AnimType animType, ClothingSet clothingSet,
    ItemTemplate clothingObject, GarmentType garmentType, PartsToCover partsToCover, int bagSpace,
    float defense, float heatResistance, float coldResistance, float durability, float animSpeed,
    ItemTemplate prefab, ItemSprite icon, int currentAmount, int indexOnInventory, std::string metadata)
{
    // Has to happen before the text is moved into Init. "Wool cap." becomes "Wool cap." followed
    // by the hint on a new line; calling Init directly adds no hint.
    description += "\nThis can be worn.";
    auto item = Engine::CreateInstance<ClothingItem>();
    item->Init(id, std::move(name), std::move(nickName), std::move(description), durabilityReduct, weight,
               addAmount, maxStack, isStackable, isEquippable, type, animType, clothingSet,
               std::move(clothingObject), garmentType, partsToCover, bagSpace, defense, heatResistance,
               coldResistance, durability, animSpeed, std::move(prefab), std::move(icon), currentAmount,
               indexOnInventory, std::move(metadata));
    return item;
}

void ClothingItem::CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly)
{
    if (!CanCopyTo(item)) return;
    // static_cast makes no run-time check, so this line must stay behind the CanCopyTo test.
    auto& target = static_cast<ClothingItem&>(*item);
    CopyBaseTo(target, IncludeVariatingAtRuntimeOnly);
    // No clothing field is treated as changing at run time, so a runtime-only copy ends with the
    // base part.
    if (IncludeVariatingAtRuntimeOnly) return;
    target.clothingSet = clothingSet;
    target.clothingObject = clothingObject;
    target.garmentType = garmentType;
    target.bodyPartsToCover = bodyPartsToCover;
    target.bagSpace = bagSpace;
    target.defense = defense;
    target.heatResistance = heatResistance;
    target.coldResistance = coldResistance;
}

// Init is not run, so the fields keep their initializers and the class tag comes from the
// constructor.
std::shared_ptr<ClothingItem> ClothingItem::CreateInstance()
{
    auto item = Engine::CreateInstance<ClothingItem>();
    item->itemID = -1;
    return item;
}
