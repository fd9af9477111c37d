/*
 * Carries an equipped building item through to PlayerBuilding::StartBuilding. Start looks the
 * building record up by name and raises setupDone, while the coroutine begun by
 * InitializeAsEquipped waits for that flag, so the equip may come before or after Start. The
 * local-player and attack overrides just forward to the base.
 */
#include "world/building/BuildingMode.h"

#include "core/data/ItemBuildingDatabase.h"
#include "core/data/ItemDatabase.h"
#include "game/player/PlayerSetup.h"
#include "world/building/PlayerBuilding.h"

void BuildingMode::Start()
{
    itemBuildingDatabase = ItemBuildingDatabase::Instance;
    if (const ItemBuildingDatabase* catalogue = itemBuildingDatabase.Get()) {
        // The last entry of that name wins.
        for (const auto& entry : catalogue->buildings)
            if (entry && entry->itemName == myName) itemDescription = entry;
    }
    setupDone = true;
    if (const ItemDatabase* items = ItemDatabase::Instance.Get()) item = items->GetItem(std::string_view(myName));
}

void BuildingMode::SetItemDescription(std::shared_ptr<IItem> description)
{
    IEquipment::SetItemDescription(description);
    // The cast gives null when the item is not a BuildingItem. A catalogue match found later in
    // Start replaces whatever is stored here; without a match this record is the one handed to
    // StartBuilding.
    itemDescription = std::dynamic_pointer_cast<BuildingItem>(description);
}

void BuildingMode::InitializeAsEquipped(PlayerSetup* caller)
{
    IEquipment::InitializeAsEquipped(caller);
    StartCoroutine(InitializeBuilding());
}

void BuildingMode::InitializeAsLocalPlayerEquipment() { IEquipment::InitializeAsLocalPlayerEquipment(); }

void BuildingMode::StartAttack() { IEquipment::StartAttack(); }

void BuildingMode::StopAttack() { IEquipment::StopAttack(); }

Engine::Routine BuildingMode::InitializeBuilding()
{
    // The catalogue look-up runs when the component starts, the frame after the equip.
    while (!setupDone) co_await Engine::NextFrame();
    if (const PlayerSetup* owner = m_EquipmentOwner.Get()) {
        if (PlayerBuilding* building = owner->CharacterBuilding.Get()) building->StartBuilding(itemDescription);
    }
}
