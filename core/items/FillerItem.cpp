/*
 * Builds containers that count units against a capacity, and copies one onto another.
 * CreateInstance makes the object and lets Init store the base data, then the count, the capacity
 * and the removal flag. CopyTo treats the count as changing state and the other two as fixed,
 * which decides what each kind of copy carries.
 */
#include "core/items/FillerItem.h"


#include <utility>

void FillerItem::Init(int id, std::string name, std::string nickName, std::string description,
    float durabilityReduct, float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable,
    ItemType type, AnimType animType, int usedSpace, int maxSpace, bool deleteIfEmpty, float durability,
    float animSpeed, ItemTemplate prefab, ItemSprite icon, int currentAmount, int indexOnInventory,
    std::string metadata)
{
    // The base expects durability before durabilityReduct, the reverse of their order in this
    // parameter list.
    IItem::Init(id, std::move(name), std::move(nickName), std::move(description), durability, durabilityReduct,
                weight, addAmount, maxStack, isStackable, isEquippable, type, animType, animSpeed,
                std::move(prefab), std::move(icon), currentAmount, indexOnInventory, std::move(metadata));
    classType = ClassType::FillerItem;
    // Stored as given: keeping usedSpace between 0 and maxSpace is up to the caller.
    this->usedSpace = usedSpace;
    this->maxSpace = maxSpace;
    this->deleteIfEmpty = deleteIfEmpty;
}

std::shared_ptr<FillerItem> FillerItem::CreateInstance(int id, std::string name, std::string nickName,
    std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
    bool isStackable, bool isEquippable, ItemType type, AnimType animType, int usedSpace, int maxSpace,
    bool deleteIfEmpty, float durability, float animSpeed, ItemTemplate prefab, ItemSprite icon,
    int currentAmount, int indexOnInventory, std::string metadata)
{
    auto item = Engine::CreateInstance<FillerItem>();
    item->Init(id, std::move(name), std::move(nickName), std::move(description), durabilityReduct, weight,
               addAmount, maxStack, isStackable, isEquippable, type, animType, usedSpace, maxSpace,
               deleteIfEmpty, durability, animSpeed, std::move(prefab), std::move(icon), currentAmount,
               indexOnInventory, std::move(metadata));
    return item;
}

void FillerItem::CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly)
{
    if (!CanCopyTo(item)) return;
    auto& target = static_cast<FillerItem&>(*item);
    CopyBaseTo(target, IncludeVariatingAtRuntimeOnly);
    // Must stay above the early return, since the fill level changes in play. A runtime-only copy
    // from a box at 12 of 30 onto one at 30 of 30 leaves the target at 12 of 30.
    target.usedSpace = usedSpace;
    if (IncludeVariatingAtRuntimeOnly) return;
    target.maxSpace = maxSpace;
    target.deleteIfEmpty = deleteIfEmpty;
}
