/*
 * Sets up and copies crafting materials, whose data is handled entirely by the base record's code.
 * CreateInstance extends the description, makes the asset and calls Init. Calling Init directly
 * leaves the description as given.
 */
#include "core/items/MaterialItem.h"


#include <utility>

// Durability comes after animType here but before durabilityReduct in IItem::Init. Both are
// floats, so swapping them in the call below would still compile.
void MaterialItem::Init(int id, std::string name, std::string nickName, std::string description,
    float durabilityReduct, float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable,
    ItemType type, AnimType animType, float durability, float animSpeed, ItemTemplate prefab, ItemSprite icon,
    int currentAmount, int indexOnInventory, std::string metadata)
{
    IItem::Init(id, std::move(name), std::move(nickName), std::move(description), durability, durabilityReduct,
                weight, addAmount, maxStack, isStackable, isEquippable, type, animType, animSpeed,
                std::move(prefab), std::move(icon), currentAmount, indexOnInventory, std::move(metadata));
    // Has to follow IItem::Init, which sets the base class type.
    classType = ClassType::MaterialItem;
}

std::shared_ptr<MaterialItem> MaterialItem::CreateInstance(int id, std::string name, std::string nickName,
    std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
    bool isStackable, bool isEquippable, ItemType type, AnimType animType, float durability, float animSpeed,
    ItemTemplate prefab, ItemSprite icon, int currentAmount, int indexOnInventory, std::string metadata)
{
    // A blank description is replaced, not extended, so the text does not open with an empty line.
    description = IsBlankText(description) ? std::string("Used as a crafting material.")
                                           : description + "\nUsed as a crafting material.";
    auto item = Engine::CreateInstance<MaterialItem>();
    item->Init(id, std::move(name), std::move(nickName), std::move(description), durabilityReduct, weight,
               addAmount, maxStack, isStackable, isEquippable, type, animType, durability, animSpeed,
               std::move(prefab), std::move(icon), currentAmount, indexOnInventory, std::move(metadata));
    return item;
}

void MaterialItem::CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly)
{
    if (!CanCopyTo(item)) return;
    // The cast is valid because CanCopyTo has just matched the exact classes.
    auto& target = static_cast<MaterialItem&>(*item);
    CopyBaseTo(target, IncludeVariatingAtRuntimeOnly);
}
