#pragma once

#include "core/data/FarmingDatabase.h"
#include "engine/core/Behaviour.h"

#include <vector>

// On a planted plant: its own record with the day and time of planting. It grows by the world
// clock through the kind's stage templates, and the ready stage can be picked as its crop.
class PlantDescription : public Engine::MonoBehaviour {
    QV_COMPONENT(PlantDescription)

public:
    static constexpr int SeedStage = 0;
    static constexpr int MediumStage = 1;
    static constexpr int ReadyStage = 2;
    // Game time between two growth checks.
    static constexpr float GrowthCheckSeconds = 1.0f;

    Farming Plant_Description;

    // Days since planting by the world clock; also kept in the record's Age.
    float Get_Age();
    // The stage an age gives: medium from half the growing days, ready once they have passed.
    static int StageForAge(float age, float growthDays);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Replaces this plant by the stage's template when the age has moved it on; the new plant
    // (or this one when nothing changed).
    PlantDescription* Grow();
    // A copy of the kind's template of that stage at the pose, with the record; the ready stage
    // carries its crop to pick up. Null when the kind lacks that template.
    static PlantDescription* PlantStage(const Farming& record, int stage, const Engine::Vector3& position,
                                        const Engine::Quaternion& rotation);

    // The planted plants in the scene.
    static const std::vector<PlantDescription*>& Planted() { return s_Planted; }

private:
    float _checkTimer = 0.0f;
    static std::vector<PlantDescription*> s_Planted;
};
