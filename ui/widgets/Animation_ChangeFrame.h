#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

// A flip-book: shows one object of a list at a time, stepping in scaled time.
class Animation_ChangeFrame : public Engine::MonoBehaviour {
    QV_COMPONENT(Animation_ChangeFrame)

public:
    bool Animate = true;
    bool pingpong = true;
    std::vector<Engine::Ref<Engine::GameObject>> frames;
    float frameTransitionTime = 0.2f;
    bool LimitedLoopCount = false;
    int LoopCount = 0;
    int currLoopCount = 0;
    int currFrame = 0;
    int frameDir = 1;
    float timer = 0.0f;

    void PlayAnimation() { Animate = true; }
    void StopAnimation() { Animate = false; }

    void Update() override;
};
