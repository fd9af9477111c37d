#pragma once

#include "core/storage/StorageDatabaseBase.h"
#include "save/SavingBase.h"

#include <string>

class PlayerItemsDatabase;

// Keeps the inventory "itms" in the character's folder: one item record per slot.
class PlayerItemsSaver : public SavingBase {
    QV_COMPONENT(PlayerItemsSaver)

public:
    void InitializeSaver(GameSavingManager* SavingManager) override;
    bool SaveData(const std::string& SaveSessionID) override;
    bool LoadData() override;
    const char* SaverName() const override { return "PlayerItemsSaver"; }

    // The list read last.
    ItemListHandle DeserializedItems;

private:
    PlayerItemsDatabase* Inventory() const;
};
