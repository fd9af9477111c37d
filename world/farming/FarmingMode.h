#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The planting preview. So far whether it is active and how it stops.
class FarmingMode : public Engine::MonoBehaviour {
    QV_COMPONENT(FarmingMode)

public:
    static Engine::Ref<FarmingMode> Instance;

    bool isPlanting = false;

    void Awake() override;
    void StopFarming() { isPlanting = false; }
};
