#pragma once

#include <memory>
#include <vector>

class IItem;

// What the attachments screen needs of the player's inventory, in its own unit: the screen's UI
// headers and the inventory's cannot share one.
namespace AttachmentsInventory {

bool Exists();
// The inventory's slot list, or empty without an inventory.
std::vector<std::shared_ptr<IItem>> Items();
// Removes one unit of exactly this record from the slot that holds it.
void RemoveOne(const std::shared_ptr<IItem>& item);
// Puts the item back as the player dropped it; false when there is no room.
bool GiveBack(const std::shared_ptr<IItem>& item);

} // namespace AttachmentsInventory
