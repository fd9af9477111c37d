#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "save/SavingBase.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class BuildingDescription;

// Keeps the built parts "wrldbldngs" of the world: parts register while they stand, a save
// writes the live ones and a load rebuilds them, after which they register again.
class BuildingsSaver : public SavingBase {
    QV_COMPONENT(BuildingsSaver)

public:
    void InitializeSaver(GameSavingManager* SavingManager) override;
    bool SaveData(const std::string& SaveSessionID) override;
    bool LoadData() override;
    const char* SaverName() const override { return "BuildingsSaver"; }

    // A part not yet registered keeps the pose in its item and is added; it gets a new id when it
    // has none or another live part holds its id.
    void Whitelist(BuildingDescription* BuildingDesc, const Engine::Vector3& Position, const Engine::Vector3& Rotation);
    void Whitelist(BuildingDescription* BuildingDesc);
    void Blacklist(BuildingDescription* BuildingDesc);
    // The smallest id from 0 up that no live registered part uses.
    int GetNewID() const;
    int RegisteredCount() const;

private:
    bool IsIdTaken(int id, const BuildingDescription* except) const;

    std::vector<Engine::Ref<BuildingDescription>> _buildings;
    // Records read while no building catalogue was there; written back so they are not lost.
    std::vector<nlohmann::json> _unbuiltRecords;
};
