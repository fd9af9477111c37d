/*
 * Plays a set of three curves forward for one camera motion and reports when its time is up. The
 * constructor settles the duration, the random phase offsets and the wrap of the curves. Evaluate
 * then moves the curve position and the elapsed time on, samples the three axes and scales the
 * result by the intensity.
 */
#include "game/camera/CamControlEntity.h"

#include "engine/math/Mathf.h"
#include "engine/platform/Random.h"

#include <cmath>

namespace {

// For example, an evaluator of 1.3 with an offset of 0.9 makes 2.2 and gives 0.2, so sampling
// repeats over curve times 0 to 1.
float Phase(float evaluator, float offset)
{
    // The fractional part, kept inside [0, 1] for negative times too.
    const float t = evaluator + offset;
    return Engine::Mathf::Clamp01(t - std::floor(t));
}

} // namespace

CamControlEntity::CamControlEntity(std::shared_ptr<AnimationCurve3> AnimCurve, float intensity, float speed,
                                   bool randomize, bool loop, float duration)
    : AnimCurve3(std::move(AnimCurve)), Intensity(intensity), Speed(speed), Randomize(randomize), Loop(loop)
{
    // Reads the member, since the parameter has been moved from by now.
    Duration = Engine::Mathf::Approximately(duration, 0.0f) && AnimCurve3 ? AnimCurve3->GetMaxTime() : duration;
    if (Randomize) {
        _curveEvalRandomizer = {Engine::Random::Range(0.0f, 0.9f), Engine::Random::Range(0.0f, 0.9f),
                                Engine::Random::Range(0.0f, 0.9f)};
    }
    if (Loop && AnimCurve3) {
        for (Engine::AnimationCurve* curve : {&AnimCurve3->X, &AnimCurve3->Y, &AnimCurve3->Z}) {
            curve->preWrapMode = Engine::WrapMode::Loop;
            curve->postWrapMode = Engine::WrapMode::Loop;
        }
    }
}

bool CamControlEntity::Evaluate(float AddTime, Engine::Vector3& Evaluation)
{
    // Speed moves the curve position but not ActiveDuration: at speed 2.5 a motion of 0.65 ends on
    // time, having covered 1.625 of curve time.
    CurveEvaluator = CurveEvaluator + Engine::Vector3(Speed * AddTime, Speed * AddTime, Speed * AddTime);
    ActiveDuration += AddTime;
    Evaluation = {};
    if (AnimCurve3) {
        if (Randomize) {
            Evaluation = {AnimCurve3->X.Evaluate(Phase(CurveEvaluator.x, _curveEvalRandomizer.x)),
                          AnimCurve3->Y.Evaluate(Phase(CurveEvaluator.y, _curveEvalRandomizer.y)),
                          AnimCurve3->Z.Evaluate(Phase(CurveEvaluator.z, _curveEvalRandomizer.z))};
        } else {
            Evaluation = {AnimCurve3->X.Evaluate(CurveEvaluator.x), AnimCurve3->Y.Evaluate(CurveEvaluator.y),
                          AnimCurve3->Z.Evaluate(CurveEvaluator.z)};
        }
        Evaluation = Evaluation * Intensity;
    }
    return Duration >= 0.0f && Duration <= ActiveDuration;
}
