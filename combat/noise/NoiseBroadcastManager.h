#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

// The one entry point for noises creatures may hear.
class NoiseBroadcastManager : public Engine::MonoBehaviour {
    QV_COMPONENT(NoiseBroadcastManager)

public:
    static Engine::Ref<NoiseBroadcastManager> Instance;

    Engine::Vector3 lastNoisePosition;
    float lastNoiseRange = 0.0f;
    int noiseCount = 0;

    void Awake() override;
    void OnDestroy() override;
    void BroadcastNoise(const Engine::Vector3& noisePosition, float noiseRange);
};
