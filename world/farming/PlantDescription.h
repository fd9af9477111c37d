#pragma once

#include "core/data/FarmingDatabase.h"
#include "engine/core/Behaviour.h"

// On a planted plant: its own record with the day and time of planting.
class PlantDescription : public Engine::MonoBehaviour {
    QV_COMPONENT(PlantDescription)

public:
    Farming Plant_Description;

    // Days since planting by the world clock; also kept in the record's Age.
    float Get_Age();
};
