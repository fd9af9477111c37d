/*
 * Uses up a consumable in two steps: StartAttack plays the sound and raises the attacking flag,
 * and ExitAttack applies the item to its owner and takes one unit from the inventory.
 */
#include "combat/equipment/ConsumableHandler.h"

#include "combat/status/CharStatusHandler.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "game/player/PlayerSetup.h"

#include <utility>

void ConsumableHandler::SetItemDescription(std::shared_ptr<IItem> item)
{
    IEquipment::SetItemDescription(item);
    if (item && item->IsTypeOf(IItem::ClassType::ConsumableItem))
        itemDescription = std::static_pointer_cast<ConsumableItem>(std::move(item));
}

void ConsumableHandler::StartAttack()
{
    // Further presses are ignored until ExitAttack, so one use is not started twice.
    if (m_IsAttacking) return;
    m_IsAttacking = true;
    PlaySoundEffect();
}

void ConsumableHandler::ExitAttack()
{
    // Cleared ahead of the early return, so a use without owner or item does not block the next
    // one.
    m_IsAttacking = false;
    PlayerSetup* owner = m_EquipmentOwner.Get();
    if (owner == nullptr || !itemDescription) return;
    if (PlayerHealth* health = owner->CharacterHealth.Get()) {
        health->AddHealth(itemDescription->addHealth);
        health->ReduceHunger(itemDescription->addHunger);
        health->ReduceThirst(itemDescription->addThirst);
    }
    if (CharStatusHandler* statuses = owner->CharacterStatusHandler.Get())
        statuses->RemoveStatus(itemDescription->removeCharStatusTypes);
    // Keep the record alive: removing the last unit may equip the bare hands and destroy this model.
    const std::shared_ptr<IItem> held = ItemDescription();
    if (PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get()) inventory->RemoveItem(held, 1, true);
}
