#pragma once

#include "save/SavingBase.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// Keeps the world's planted plants "plnts": each plant's kind, stage, planting day and time and
// pose; a load plants them again in the stage they had.
class PlantsSaver : public SavingBase {
    QV_COMPONENT(PlantsSaver)

public:
    void InitializeSaver(GameSavingManager* SavingManager) override;
    bool SaveData(const std::string& SaveSessionID) override;
    bool LoadData() override;
    const char* SaverName() const override { return "PlantsSaver"; }

    // The records a save writes now.
    nlohmann::json Records() const;
    // Plants the records again; those of a kind this build lacks are kept to be written back.
    void Restore(const nlohmann::json& records);

private:
    std::vector<nlohmann::json> _unplantedRecords;
};
