#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class MeshRenderer;
}

// Slides a water surface's texture back and forth: a triangle wave from 0 to 0.25 and back in 50 s.
class WaterAnimation : public Engine::MonoBehaviour {
    QV_COMPONENT(WaterAnimation)

public:
    Engine::Ref<Engine::MeshRenderer> myMesh;
    float pingPong = 0.0f;

    void Start() override;
    void Update() override;

    static float OffsetAt(float seconds);

private:
    float _elapsed = 0.0f;
};
