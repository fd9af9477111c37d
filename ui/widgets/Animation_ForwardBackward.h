#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

// A bobbing motion along the local z axis, centred on 0, in scaled time.
class Animation_ForwardBackward : public Engine::MonoBehaviour {
    QV_COMPONENT(Animation_ForwardBackward)

public:
    float distance = 1.0f;
    float speed = 2.0f;
    bool move = true;
    Engine::Ref<Engine::Transform> myTrfm;
    float pingpongNum = 0.0f;
    Engine::Vector3 startPos;

    void Start() override;
    void Update() override;
};
