/*
 * Forwards the attachments screen's inventory requests to the PlayerItemsDatabase instance, looked
 * up anew on each call. Without one, the list is empty, removal does nothing and giving back
 * fails.
 */
#include "combat/weapons/AttachmentsInventory.h"

#include "core/storage/PlayerItemsDatabase.h"

namespace AttachmentsInventory {

bool Exists() { return PlayerItemsDatabase::Instance.Get() != nullptr; }

std::vector<std::shared_ptr<IItem>> Items()
{
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    if (inventory == nullptr) return {};
    const auto& slots = inventory->CurrentItems();
    // Copies the slot list, so later inventory changes do not disturb a caller's loop.
    return {slots.begin(), slots.end()};
}

void RemoveOne(const std::shared_ptr<IItem>& item)
{
    if (PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get()) inventory->RemoveItem(item, 1, false);
}

bool GiveBack(const std::shared_ptr<IItem>& item)
{
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    return inventory != nullptr && inventory->AddItem(item, true);
}

} // namespace AttachmentsInventory
