#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "save/WorldDataWrapper.h"

#include <memory>

// The world clock. So far it holds the live world record and starts from a loaded one; the
// running clock, the sky and the day and night events come with its own work.
class DayTimeManager : public Engine::MonoBehaviour {
    QV_COMPONENT(DayTimeManager)

public:
    static Engine::Ref<DayTimeManager> Instance;

    // The live world record; an empty one until a loaded record replaces it.
    std::shared_ptr<WorldDataWrapper> WorldData;
    float CurrentTime = 0.0f;
    bool IsDayTime = false;
    bool DoneSetup = false;

    void Awake() override;
    void OnDestroy() override;

    // Starts the clock from a loaded world record and hands its difficulty to the game.
    void SetWorldData(std::shared_ptr<WorldDataWrapper> worldData);
    // Turns the sun to the clock value.
    void SetTime(float time);
    // Jumps to one hour after the start of the day.
    void ForceMorningTime();
};
