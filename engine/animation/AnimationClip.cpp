/*
 * Keeps a clip's events sorted by time, since MakeClip passes each one through AddEvent.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace Engine {

AnimationClip::AnimationClip(std::string clipName, float lengthSeconds, bool looping)
    : length(lengthSeconds), isLooping(looping)
{
    name = std::move(clipName);
}

void AnimationClip::AddEvent(AnimationEvent event)
{
    // upper_bound finds the first later event, so equal times keep the order they were added: 0.5
    // put into 0.2, 0.5, 0.9 lands at index 2.
    auto at = std::upper_bound(events.begin(), events.end(), event.normalizedTime,
                               [](float t, const AnimationEvent& e) { return t < e.normalizedTime; });
    events.insert(at, std::move(event));
}

std::shared_ptr<AnimationClip> MakeClip(std::string name, float lengthSeconds, bool looping,
                                        std::vector<AnimationEvent> events)
{
    auto clip = std::make_shared<AnimationClip>(std::move(name), lengthSeconds, looping);
    for (auto& e : events) clip->AddEvent(std::move(e));
    return clip;
}

} // namespace Engine
