#pragma once

#include "core/items/BuildingItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

class ItemDatabase;

// The building parts among the catalogue's records, in catalogue order, and the rebuilding of
// saved parts. A saved buildingID is a position in `buildings`.
class ItemBuildingDatabase : public Engine::MonoBehaviour {
    QV_COMPONENT(ItemBuildingDatabase)

public:
    static Engine::Ref<ItemBuildingDatabase> Instance;

    // Loads the game's stored list when it wakes.
    ItemBuildingDatabase();
    // An empty path loads nothing.
    explicit ItemBuildingDatabase(std::filesystem::path tableFile);

    // The catalogue's own records.
    std::vector<std::shared_ptr<BuildingItem>> buildings;

    // Loads the list against the item catalogue on the same object (else the published one), as
    // soon as there is one.
    void Awake() override;
    void OnDestroy() override;

    // A fresh catalogue copy of part BuildingID with that instance id; none, with a report,
    // for a position outside the list.
    std::shared_ptr<BuildingItem> NewBuilding(int BuildingID, int BuildingInstanceID) const;
    // Places the part's template at its stored position and Euler rotation and initialises its
    // description with the record. On failure the half-made object is destroyed, NewBuilding is
    // none and the failure is reported.
    bool InstantiateBuilding(const std::shared_ptr<BuildingItem>& Building, Engine::GameObject*& NewBuilding) const;
    // The catalogue copy named like the first part of that name's preview template.
    std::shared_ptr<BuildingItem> NewBuilding(std::string_view BuildingName) const;
    Engine::Ref<Engine::GameObject> GetBuildingPrefab(std::string_view buildingName) const;

    // Every building record of the item catalogue, in catalogue order, when the list is empty.
    void Initialize();

    static std::filesystem::path GameTableFile();
    nlohmann::json ToJson() const;
    // Each stored part must be a building record of `database` whose buildingID is its position.
    bool LoadTableFile(const std::filesystem::path& file, const ItemDatabase* database);

private:
    // The stored file is read once the item catalogue is there: at once when it is, else when a
    // catalogue wakes or the table is first used.
    void ResolvePendingLoad();
    bool m_LoadPending = false;

    std::filesystem::path m_TableFile;
};
