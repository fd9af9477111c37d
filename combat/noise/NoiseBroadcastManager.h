#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

// The one entry point for noises: every AI whose sight trigger lies within the range hears it.
class NoiseBroadcastManager : public Engine::MonoBehaviour {
    QV_COMPONENT(NoiseBroadcastManager)

public:
    static Engine::Ref<NoiseBroadcastManager> Instance;

    // The last noise asked for, and how many so far.
    Engine::Vector3 lastNoisePosition;
    float lastNoiseRange = 0.0f;
    int noiseCount = 0;

    void Awake() override;
    void OnDestroy() override;
    void BroadcastNoise(const Engine::Vector3& noisePosition, float noiseRange);
    void BroadcastNoiseNow(const Engine::Vector3& NoisePosition, float NoiseRange);
};
