/*
 * Fills, tests and copies the base record that the item classes share. Both factories make an
 * asset through the engine and hand it to Init, which stores the values and looks for a template
 * or icon that was not given. Copying is split so that derived classes can reuse it: CanCopyTo
 * checks the target, CopyBaseTo writes the shared fields, and an overriding CopyTo adds its own
 * afterwards.
 */
#include "core/items/IItem.h"

#include "core/items/ItemReports.h"
#include "engine/core/Resources.h"

#include <cctype>
#include <typeinfo>
#include <utility>

bool IsBlankText(std::string_view text)
{
    for (char c : text) {
        // The cast is needed because std::isspace is undefined for negative values other than EOF,
        // and a plain char holding a non-ASCII byte can be negative.
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::shared_ptr<IItem> IItem::CreateInstance(int indexOnInventory)
{
    auto item = Engine::CreateInstance<IItem>();
    // The placeholder carries an amount of 1, so an amount above zero does not show that a slot is
    // filled; ask IsNull instead.
    item->Init(-1, "Null", "Null", "Null", 100.0f, 3.0f, 1.0f, 0, 0, false, false, ItemType::None, AnimType::None,
               1.0f, {}, {}, 1, indexOnInventory, "");
    return item;
}

std::shared_ptr<IItem> IItem::CreateInstance(int id, std::string name, std::string nickName, std::string description,
                                             float durability, float durabilityReduct, float weight, int addAmount,
                                             int maxStack, bool isStackable, bool isEquippable, ItemType type,
                                             AnimType animType, float animSpeed, ItemTemplate prefab, ItemSprite icon,
                                             int currentAmount, int indexOnInventory, std::string metadata)
{
    auto item = Engine::CreateInstance<IItem>();
    item->Init(id, std::move(name), std::move(nickName), std::move(description), durability, durabilityReduct, weight,
               addAmount, maxStack, isStackable, isEquippable, type, animType, animSpeed, std::move(prefab),
               std::move(icon), currentAmount, indexOnInventory, std::move(metadata));
    return item;
}

void IItem::Init(int id, std::string name, std::string nickName, std::string description, float durability_,
                 float durabilityReduct_, float weight_, int addAmount_, int maxStack_, bool isStackable_,
                 bool isEquippable_, ItemType type, AnimType animType_, float animSpeed, ItemTemplate prefab,
                 ItemSprite icon, int currentAmount_, int indexOnInventory_, std::string metadata_)
{
    // A derived Init that calls this one must set its own classType afterwards, because this line
    // puts it back to the base value.
    classType = ClassType::IItem;
    itemID = id;
    itemName = std::move(name);
    itemNickName = std::move(nickName);
    itemDesc = std::move(description);
    durability = durability_;
    durabilityReduct = durabilityReduct_;
    weight = weight_;
    addAmount = addAmount_;
    maxStack = maxStack_;
    isStackable = isStackable_;
    isEquippable = isEquippable_;
    itemType = type;
    animType = animType_;
    anim_Speed = animSpeed;
    currentAmount = currentAmount_;
    indexOnInventory = indexOnInventory_;
    metadata = std::move(metadata_);

    // Looked up only when registered: empty slots are made all the time and a missing
    // resource must not fill the log.
    itemPrefab = prefab;
    if (!itemPrefab) {
        // Built from the member, since the name parameter has been moved from by now. The name
        // "Axe" gives "ItemPrefab/Axe".
        const std::string path = "ItemPrefab/" + itemName;
        if (Engine::Resources::Exists(path)) itemPrefab = Engine::Resources::Load<Engine::GameObject>(path);
    }
    itemIcon = std::move(icon);
    if (!itemIcon) {
        const std::string path = "ItemIcons/" + itemName;
        if (Engine::Resources::Exists(path)) itemIcon = Engine::Resources::Load<Engine::Sprite>(path);
    }
}

// A default-constructed record has id 0 but an empty name, so the blank test makes it count as
// null too.
bool IItem::IsNull() const { return itemID == -1 || itemName == "Null" || IsBlankText(itemName); }

// A subclass with fields of its own has to override this: two objects of that subclass pass the
// class check, and only the base fields would be copied.
void IItem::CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly)
{
    if (!CanCopyTo(item)) return;
    CopyBaseTo(*item, IncludeVariatingAtRuntimeOnly);
}

int IItem::GetStaminaUsage() { return 0; }

bool IItem::CanCopyTo(const IItem* item) const
{
    // Tested before typeid, which throws std::bad_typeid when given a dereferenced null pointer to
    // a polymorphic type.
    if (item == nullptr) {
        ItemReports::Error("Cannot copy item", "There is no item to copy [" + itemName + "] into.", "CopyTo");
        return false;
    }
    // Compares the exact run-time classes, so a base and a derived record do not match in either
    // direction. Overrides rely on this for their static_cast; classType plays no part.
    if (typeid(*item) != typeid(*this)) {
        ItemReports::Error("Cannot copy item",
                           "Item [" + itemName + "] cannot be copied into [" + item->itemName +
                               "]: the items are of different classes.",
                           "CopyTo");
        return false;
    }
    return true;
}

void IItem::CopyBaseTo(IItem& item, bool IncludeVariatingAtRuntimeOnly) const
{
    item.currentAmount = currentAmount;
    item.durability = durability;
    item.indexOnInventory = indexOnInventory;
    item.metadata = metadata;
    // A new base field goes above this line if it changes in play and below it if not. Left out of
    // both, it silently keeps the target's old value.
    if (IncludeVariatingAtRuntimeOnly) return;
    item.classType = classType;
    item.itemID = itemID;
    item.itemName = itemName;
    item.itemNickName = itemNickName;
    item.itemDesc = itemDesc;
    item.itemPrefab = itemPrefab;
    item.itemType = itemType;
    item.itemIcon = itemIcon;
    item.addAmount = addAmount;
    item.maxStack = maxStack;
    item.isStackable = isStackable;
    item.isEquippable = isEquippable;
    item.durabilityReduct = durabilityReduct;
    item.weight = weight;
    item.anim_Speed = anim_Speed;
    item.animType = animType;
    // Inherited from the engine's base class and separate from itemName.
    item.name = name;
}
