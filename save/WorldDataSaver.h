#pragma once

#include "engine/core/Routine.h"
#include "save/SavingBase.h"
#include "save/WorldDataWrapper.h"

#include <functional>
#include <memory>
#include <string>

// Keeps the world record "wrldnf" in the world's folder and hands a loaded record to the
// world clock.
class WorldDataSaver : public SavingBase {
    QV_COMPONENT(WorldDataSaver)

public:
    using OnComplete = std::function<void(std::shared_ptr<WorldDataWrapper>)>;

    void InitializeSaver(GameSavingManager* SavingManager) override;
    bool SaveData(const std::string& SaveSessionID) override;
    // Writes the record (with a backup copy when SessionID is set).
    bool SaveData(const WorldDataWrapper& WDWrapper);
    bool LoadData() override;
    // Reads the record; with ReadAndImplementData the clock starts from it, or from a new
    // world's record when there is none usable, so the start-up never waits for a clock that is
    // never set up.
    Engine::Routine DeserializeData(std::string Path, OnComplete Callback, bool ReadAndImplementData);
    const char* SaverName() const override { return "WorldDataSaver"; }

    // The record written or read last.
    const std::shared_ptr<WorldDataWrapper>& GetWorldDataWrapper() const { return m_WorldDataWrapper; }
    // The record a world without a usable save starts from: the chosen map, Normal, day 0, time 45.
    static WorldDataWrapper NewWorldRecord(const std::string& worldName);

private:
    std::shared_ptr<WorldDataWrapper> m_WorldDataWrapper;
};
