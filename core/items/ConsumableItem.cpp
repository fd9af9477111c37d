/*
 * Builds items that change health, hunger and thirst and end statuses, and copies one onto
 * another. CreateInstance words the description from the hunger and thirst amounts, creates the
 * object and passes the arguments to Init, which fills the base first and the effect fields after
 * it. The effects are stored and copied here, not applied.
 */
#include "core/items/ConsumableItem.h"


#include <utility>

void ConsumableItem::Init(int id, std::string name, std::string nickName, std::string description,
    float durabilityReduct, float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable,
    ItemType type, AnimType animType, int addHealth, int addHunger, int addThirst,
    std::vector<Global::Types::CharStatusTypes::CharStatusType> removeCharStatusTypes, float durability,
    float animSpeed, ItemTemplate prefab, ItemSprite icon, int currentAmount, int indexOnInventory,
    std::string metadata)
{
    // Arguments are reordered for the base: durability, received after the status list, goes ahead
    // of durabilityReduct.
    IItem::Init(id, std::move(name), std::move(nickName), std::move(description), durability, durabilityReduct,
                weight, addAmount, maxStack, isStackable, isEquippable, type, animType, animSpeed,
                std::move(prefab), std::move(icon), currentAmount, indexOnInventory, std::move(metadata));
    classType = ClassType::ConsumableItem;
    this->addHealth = addHealth;
    this->addHunger = addHunger;
    this->addThirst = addThirst;
    // The parameter is already this method's own copy, so moving it spares a second one.
    this->removeCharStatusTypes = std::move(removeCharStatusTypes);
}

std::shared_ptr<ConsumableItem> ConsumableItem::CreateInstance(int id, std::string name, std::string nickName,
    std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
    bool isStackable, bool isEquippable, ItemType type, AnimType animType, int addHealth, int addHunger,
    int addThirst, std::vector<Global::Types::CharStatusTypes::CharStatusType> removeCharStatusTypes,
    float durability, float animSpeed, ItemTemplate prefab, ItemSprite icon, int currentAmount,
    int indexOnInventory, std::string metadata)
{
    // The combined case must be tested first, or an item with both would match the hunger branch
    // alone. Amounts of 0 or less add nothing: hunger 10 with thirst -5 gives the hunger sentence,
    // and an item with health 30 and the other two at 0 keeps its text unchanged.
    if (addHunger > 0 && addThirst > 0)
        description += "\nThis can be consumed to satisfy <i>hunger and thirst</i>.";
    else if (addHunger > 0)
        description += "\nThis can be consumed to satisfy <i>hunger</i>.";
    else if (addThirst > 0)
        description += "\nThis can be consumed to satisfy <i>thirst</i>.";
    auto item = Engine::CreateInstance<ConsumableItem>();
    item->Init(id, std::move(name), std::move(nickName), std::move(description), durabilityReduct, weight,
               addAmount, maxStack, isStackable, isEquippable, type, animType, addHealth, addHunger, addThirst,
               std::move(removeCharStatusTypes), durability, animSpeed, std::move(prefab), std::move(icon),
               currentAmount, indexOnInventory, std::move(metadata));
    return item;
}

void ConsumableItem::CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly)
{
    if (!CanCopyTo(item)) return;
    // Valid only behind the CanCopyTo test, as static_cast checks nothing at run time.
    auto& target = static_cast<ConsumableItem&>(*item);
    CopyBaseTo(target, IncludeVariatingAtRuntimeOnly);
    // The effects are treated as fixed data, so a runtime-only copy stops before them.
    if (IncludeVariatingAtRuntimeOnly) return;
    target.addHealth = addHealth;
    target.addHunger = addHunger;
    target.addThirst = addThirst;
    // Replaces the target's list rather than adding to it; the source keeps its own.
    target.removeCharStatusTypes = removeCharStatusTypes;
}
