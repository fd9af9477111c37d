/*
 * Fills and copies item records for gun parts. CreateInstance makes an empty record and hands its
 * arguments to Init, which lets the base class store the common fields and then adds the slot.
 * CopyTo follows the same split, with the base copying the shared fields first.
 */
#include "core/items/AttachmentItem.h"


#include <utility>

void AttachmentItem::Init(int id, std::string name, std::string nickName, std::string description,
    float durabilityReduct, float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable,
    ItemType type, AnimType animType, AttachmentType attachmentType, float durability, float animSpeed,
    ItemTemplate prefab, ItemSprite icon, int currentAmount, int indexOnInventory, std::string metadata)
{
    // The base takes durability before durabilityReduct, while this Init takes it near the end.
    // Both are floats, so a swap would compile without an error.
    IItem::Init(id, std::move(name), std::move(nickName), std::move(description), durability, durabilityReduct,
                weight, addAmount, maxStack, isStackable, isEquippable, type, animType, animSpeed,
                std::move(prefab), std::move(icon), currentAmount, indexOnInventory, std::move(metadata));
    classType = ClassType::AttachmentItem;
    // The parameter hides the member of the same name, hence this->.
    this->attachmentType = attachmentType;
}

std::shared_ptr<AttachmentItem> AttachmentItem::CreateInstance(int id, std::string name, std::string nickName,
    std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
    bool isStackable, bool isEquippable, ItemType type, AnimType animType, AttachmentType attachmentType,
    float durability, float animSpeed, ItemTemplate prefab, ItemSprite icon, int currentAmount,
    int indexOnInventory, std::string metadata)
{
    auto item = Engine::CreateInstance<AttachmentItem>();
    item->Init(id, std::move(name), std::move(nickName), std::move(description), durabilityReduct, weight,
               addAmount, maxStack, isStackable, isEquippable, type, animType, attachmentType, durability,
               animSpeed, std::move(prefab), std::move(icon), currentAmount, indexOnInventory,
               std::move(metadata));
    return item;
}

void AttachmentItem::CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly)
{
    // The cast below is unchecked and relies on this test having turned away unsuitable targets.
    if (!CanCopyTo(item)) return;
    auto& target = static_cast<AttachmentItem&>(*item);
    CopyBaseTo(target, IncludeVariatingAtRuntimeOnly);
    // The slot belongs to the item's definition and does not change in play, so a runtime-only
    // copy leaves the target's slot alone.
    if (IncludeVariatingAtRuntimeOnly) return;
    target.attachmentType = attachmentType;
}
