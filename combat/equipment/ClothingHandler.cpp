/*
 * Puts a garment on its owner and then removes the model. InitializeAsEquipped finishes the setup
 * and calls WearNow, which also plays the sound and unequips; WearOnStart waits for the setup in a
 * coroutine and only changes the cloth.
 */
#include "combat/equipment/ClothingHandler.h"

#include "combat/equipment/PlayerEquipment.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/Rigidbody.h"
#include "game/clothing/PlayerClothing.h"
#include "game/player/PlayerSetup.h"

#include <utility>

void ClothingHandler::SetItemDescription(std::shared_ptr<IItem> item)
{
    // Passed as a copy, because the pointer is moved from below.
    IEquipment::SetItemDescription(item);
    if (item && item->IsTypeOf(IItem::ClassType::ClothingItem))
        itemDescription = std::static_pointer_cast<ClothingItem>(std::move(item));
}

void ClothingHandler::InitializeAsEquipped(PlayerSetup* caller)
{
    IEquipment::InitializeAsEquipped(caller);
    myTrfm = transform();
    if (transform()->childCount() > 0) Engine::Destroy(transform()->GetChild(0)->gameObject());
    if (auto* body = gameObject()->GetComponent<Engine::Rigidbody>()) Engine::Destroy(body);
    // Must be set before WearNow, which returns at once without it.
    setupDone = true;
    WearNow();
}

void ClothingHandler::WearNow()
{
    if (!setupDone) return;
    // Without an owner no cloth changes, but the model is still destroyed.
    PlayerSetup* owner = m_EquipmentOwner.Get();
    if (owner != nullptr)
        if (PlayerClothing* clothing = owner->CharacterClothing.Get()) clothing->ChangeCloth(itemDescription, false);
    PlaySoundEffect();
    // The model has served its purpose; it is not under a holder yet, so nothing else removes it.
    Engine::Destroy(gameObject());
    PlayerSetup* local = PlayerSetup::Instance.Get();
    if (local != nullptr)
        if (PlayerEquipment* equipment = local->CharacterEquipment.Get()) equipment->UnequipItem();
}

void ClothingHandler::WearOnStart() { StartCoroutine(WearOnStartRoutine()); }

// Checks setupDone once a frame, so it may be started before the garment has an owner.
Engine::Routine ClothingHandler::WearOnStartRoutine()
{
    while (!setupDone) co_await Engine::WaitForEndOfFrame();
    PlayerSetup* owner = m_EquipmentOwner.Get();
    if (owner != nullptr)
        if (PlayerClothing* clothing = owner->CharacterClothing.Get()) clothing->ChangeCloth(itemDescription, false);
    Engine::Destroy(gameObject());
}
