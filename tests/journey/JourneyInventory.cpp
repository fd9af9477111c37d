/*
 * Adds up one item's amounts across the inventory's stacks, passing over empty slots; without an
 * inventory the count is 0.
 */
#include "journey/JourneyInventory.h"

#include "core/storage/PlayerItemsDatabase.h"

namespace JourneySupport {

int CountInventoryItem(std::string_view name)
{
    int count = 0;
    if (PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get())
        for (const auto& item : inventory->CurrentItems())
            if (item && item->itemName == name) count += item->currentAmount;
    return count;
}

} // namespace JourneySupport
