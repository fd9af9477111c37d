#pragma once

#include "core/items/IItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "save/SavingBase.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

// Keeps the items placed freely in the world "plcditms": the placed objects register while
// they stand; a save writes each one's item record and pose.
class PlacedItemsSaver : public SavingBase {
    QV_COMPONENT(PlacedItemsSaver)

public:
    struct PlacedEntry {
        Engine::Ref<Engine::GameObject> Placed;
        std::shared_ptr<IItem> Item;
    };

    void InitializeSaver(GameSavingManager* SavingManager) override;
    bool SaveData(const std::string& SaveSessionID) override;
    bool LoadData() override;
    const char* SaverName() const override { return "PlacedItemsSaver"; }

    void Whitelist(Engine::GameObject* Placed, std::shared_ptr<IItem> Item);
    void Blacklist(Engine::GameObject* Placed);
    int RegisteredCount() const;

    // One entry's JSON: the item's record (null for a class without one) and the pose.
    static nlohmann::json SerializeItem(const IItem* Item, const Engine::Vector3& Position, const Engine::Vector3& Rotation);

private:
    std::vector<PlacedEntry> _placedItems;
    // Entries read that could not be placed in this build; written back so they are not lost.
    std::vector<nlohmann::json> _unplacedEntries;
};
