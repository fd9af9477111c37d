#pragma once

#include "engine/core/ScriptableObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A point in a clip that calls the operation `functionName` on the components of the
// animator's object (see AnimationEventTarget). The parameters travel with the call.
struct AnimationEvent {
    float normalizedTime = 0.0f;   // 0 = clip start, 1 = clip end
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

// What a state plays: here only its timing and events (poses are not sampled).
class AnimationClip : public ScriptableObject {
    QV_ASSET(AnimationClip)
public:
    AnimationClip() = default;
    AnimationClip(std::string clipName, float lengthSeconds, bool looping);

    float length = 1.0f;   // seconds
    bool isLooping = false;
    std::vector<AnimationEvent> events;

    void AddEvent(AnimationEvent event);
};

std::shared_ptr<AnimationClip> MakeClip(std::string name, float lengthSeconds, bool looping,
                                        std::vector<AnimationEvent> events = {});

} // namespace Engine
