#pragma once

#include "engine/core/Ref.h"
#include "save/SavingBase.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

class CarControlListener;

// Keeps the cars "crs" of the world. Cars register when they are set up and stay registered;
// a save writes the live ones and a load respawns them.
class CarsSaver : public SavingBase {
    QV_COMPONENT(CarsSaver)

public:
    void InitializeSaver(GameSavingManager* SavingManager) override;
    bool SaveData(const std::string& SaveSessionID) override;
    bool LoadData() override;
    const char* SaverName() const override { return "CarsSaver"; }

    // Adds a car not yet registered; it gets a new id when it has none or another live car holds
    // its id.
    void WhitelistCar(CarControlListener* Car);
    void BlacklistCar(CarControlListener* Car);
    // The smallest id from 0 up that no live registered car uses, no car read at load had and no
    // trunk file of the world is named by, so a new car never opens an old car's trunk.
    int GetNewID() const;
    int RegisteredCount() const;

private:
    bool IsIdTaken(int id, const CarControlListener* except) const;
    void ReserveTrunkFileIDs();

    std::vector<Engine::Ref<CarControlListener>> _cars;
    std::set<int> _reservedIDs;
    // Records read while no car catalogue was there; written back so they are not lost.
    std::vector<nlohmann::json> _unspawnedRecords;
};
