#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

// Three curves, one per rotation axis (degrees over curve time). Motions hold it by shared
// pointer: several motions made from one curve share it, and what one of them changes (the
// loop wrap) holds for all.
class AnimationCurve3 {
public:
    Engine::AnimationCurve X;
    Engine::AnimationCurve Y;
    Engine::AnimationCurve Z;

    Engine::Vector3 Evaluate(float Time) const { return {X.Evaluate(Time), Y.Evaluate(Time), Z.Evaluate(Time)}; }

    // The time of the latest last key over the three curves; 0 for curves without keys.
    float GetMaxTime() const
    {
        float max = 0.0f;
        for (const Engine::AnimationCurve* curve : {&X, &Y, &Z}) {
            if (!curve->keys().empty() && curve->keys().back().time > max) max = curve->keys().back().time;
        }
        return max;
    }
};
