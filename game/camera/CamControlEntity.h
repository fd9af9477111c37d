#pragma once

#include "game/camera/AnimationCurve3.h"

#include <memory>

// One running camera motion: a curve set played at a speed and intensity for a duration.
class CamControlEntity {
public:
    std::shared_ptr<AnimationCurve3> AnimCurve3 = std::make_shared<AnimationCurve3>();
    Engine::Vector3 CurveEvaluator;
    float Intensity = 1.0f;
    float Speed = 1.0f;
    // Negative: endless.
    float Duration = 1.0f;
    float ActiveDuration = 0.0f;
    bool Randomize = false;
    bool Loop = false;

    // A duration of (about) 0 takes the curves' length. Loop sets the wrap of the shared curves.
    CamControlEntity(std::shared_ptr<AnimationCurve3> AnimCurve, float intensity, float speed, bool randomize, bool loop,
                     float duration);

    // Advances by AddTime and gives the weighted sample; true once the duration has run out.
    bool Evaluate(float AddTime, Engine::Vector3& Evaluation);

private:
    Engine::Vector3 _curveEvalRandomizer;
};
