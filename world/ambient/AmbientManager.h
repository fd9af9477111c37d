#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The looping ambience: here only the switch to and from the under-water sound.
class AmbientManager : public Engine::MonoBehaviour {
    QV_COMPONENT(AmbientManager)

public:
    static Engine::Ref<AmbientManager> Instance;

    bool isUnderWaterAmbient = false;
    int underWaterStarts = 0;

    void Awake() override;
    void OnDestroy() override;
    void PlayUnderWaterAmbient();
    void StopUnderWaterAmbient();
};
