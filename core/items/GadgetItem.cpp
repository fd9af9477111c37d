/*
 * Builds items that have no data beyond the common item fields, and copies one onto another.
 * CreateInstance makes the object and passes its arguments to Init, which leaves the storing to
 * the base and adds just the class tag. CopyTo likewise relies on the base copy.
 */
#include "core/items/GadgetItem.h"


#include <utility>

void GadgetItem::Init(int id, std::string name, std::string nickName, std::string description,
    float durabilityReduct, float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable,
    ItemType type, AnimType animType, float durability, float animSpeed, ItemTemplate prefab, ItemSprite icon,
    int currentAmount, int indexOnInventory, std::string metadata)
{
    // durability moves ahead of durabilityReduct here, because the base takes them in that order.
    IItem::Init(id, std::move(name), std::move(nickName), std::move(description), durability, durabilityReduct,
                weight, addAmount, maxStack, isStackable, isEquippable, type, animType, animSpeed,
                std::move(prefab), std::move(icon), currentAmount, indexOnInventory, std::move(metadata));
    classType = ClassType::GadgetItem;
}

std::shared_ptr<GadgetItem> GadgetItem::CreateInstance(int id, std::string name, std::string nickName,
    std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
    bool isStackable, bool isEquippable, ItemType type, AnimType animType, float durability, float animSpeed,
    ItemTemplate prefab, ItemSprite icon, int currentAmount, int indexOnInventory, std::string metadata)
{
    auto item = Engine::CreateInstance<GadgetItem>();
    item->Init(id, std::move(name), std::move(nickName), std::move(description), durabilityReduct, weight,
               addAmount, maxStack, isStackable, isEquippable, type, animType, durability, animSpeed,
               std::move(prefab), std::move(icon), currentAmount, indexOnInventory, std::move(metadata));
    return item;
}

void GadgetItem::CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly)
{
    if (!CanCopyTo(item)) return;
    // The unchecked cast depends on the CanCopyTo test having passed.
    auto& target = static_cast<GadgetItem&>(*item);
    // The flag is handed on so that the base can limit its own part. With no gadget fields to add,
    // no early return is needed after it.
    CopyBaseTo(target, IncludeVariatingAtRuntimeOnly);
}
