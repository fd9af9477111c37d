/*
 * Sets up, creates and copies tools that run on a charge. CreateInstance allocates through the
 * engine and hands its arguments to Init, which lets IItem::Init fill the common part first and
 * then adds the tool fields. CopyTo works at two depths, chosen by its flag: the charge alone on
 * top of the base part, or the configured values as well.
 */
#include "core/items/ToolItem.h"


#include <utility>

void ToolItem::Init(int id, std::string name, std::string nickName, std::string description,
    float durabilityReduct, float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable,
    ItemType type, AnimType animType, int toolPower, int toolMaxValue, float toolRange, float toolShootDelay,
    float durability, float animSpeed, ItemTemplate prefab, ItemSprite icon, int currentAmount,
    int indexOnInventory, std::string metadata)
{
    // durability goes ahead of durabilityReduct here, unlike in this method's own parameter list.
    // Both are floats, so a swapped order would still compile and mix them up. The moved arguments
    // must not be read after this call.
    IItem::Init(id, std::move(name), std::move(nickName), std::move(description), durability, durabilityReduct,
                weight, addAmount, maxStack, isStackable, isEquippable, type, animType, animSpeed,
                std::move(prefab), std::move(icon), currentAmount, indexOnInventory, std::move(metadata));
    // Set after the base Init, so the tag ends as ToolItem whatever that call leaves in it.
    classType = ClassType::ToolItem;
    this->toolPower = toolPower;
    this->toolMaxValue = toolMaxValue;
    // A new tool starts full: a toolMaxValue of 50 gives a charge of 50.
    toolCurrentValue = toolMaxValue;
    this->toolRange = toolRange;
    this->toolShootDelay = toolShootDelay;
}

std::shared_ptr<ToolItem> ToolItem::CreateInstance(int id, std::string name, std::string nickName,
    std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
    bool isStackable, bool isEquippable, ItemType type, AnimType animType, int toolPower, int toolMaxValue,
    float toolRange, float toolShootDelay, float durability, float animSpeed, ItemTemplate prefab,
    ItemSprite icon, int currentAmount, int indexOnInventory, std::string metadata)
{
    auto item = Engine::CreateInstance<ToolItem>();
    item->Init(id, std::move(name), std::move(nickName), std::move(description), durabilityReduct, weight,
               addAmount, maxStack, isStackable, isEquippable, type, animType, toolPower, toolMaxValue,
               toolRange, toolShootDelay, durability, animSpeed, std::move(prefab), std::move(icon),
               currentAmount, indexOnInventory, std::move(metadata));
    return item;
}

void ToolItem::CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly)
{
    // Has to come before the cast, because static_cast checks nothing at run time.
    if (!CanCopyTo(item)) return;
    auto& target = static_cast<ToolItem&>(*item);
    CopyBaseTo(target, IncludeVariatingAtRuntimeOnly);
    // The charge changes with use, so it is copied before the early return and reaches the target
    // in both modes.
    target.toolCurrentValue = toolCurrentValue;
    if (IncludeVariatingAtRuntimeOnly) return;
    target.toolPower = toolPower;
    target.toolMaxValue = toolMaxValue;
    target.toolRange = toolRange;
    target.toolShootDelay = toolShootDelay;
}
