/*
 * Builds state machine data in code and answers the lookups needed to run it: state by name,
 * transition destination, default state and the clip a state plays. The Add calls append to a
 * controller, its layers and their states, and transitions refer to their destination by name, so
 * they can be added before that state exists. Names become indices only on lookup, and each
 * transition remembers the index found. Override controllers hold a map from clip name to
 * replacement clip and follow their wrapped controllers for the rest.
 */
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Animator.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace Engine {

// Computed from the current name on each call, so a renamed parameter gets a new hash.
int AnimatorControllerParameter::nameHash() const { return Animator::StringToHash(name); }

AnimatorStateTransition& AnimatorStateTransition::AddCondition(AnimatorConditionMode mode, std::string parameter,
                                                               float threshold)
{
    conditions.push_back(AnimatorCondition{mode, std::move(parameter), threshold});
    return *this;
}

// Behaviours are held by unique_ptr, so each is cloned and the copy owns its own prototypes; null
// entries are dropped. A field added to the struct must also be added to this initializer list, or
// copies will lose it.
AnimatorState::AnimatorState(const AnimatorState& other)
    : name(other.name), tag(other.tag), motion(other.motion), speed(other.speed), transitions(other.transitions)
{
    for (const auto& b : other.behaviours) {
        if (b) behaviours.push_back(b->Clone());
    }
}

AnimatorState& AnimatorState::operator=(const AnimatorState& other)
{
    if (this != &other) {
        // The copy is finished before this state changes, so an exception while cloning leaves it
        // as it was. The defaulted move assignment then takes over the contents without calling
        // this operator again.
        AnimatorState copy(other);
        *this = std::move(copy);
    }
    return *this;
}

AnimatorStateTransition& AnimatorState::AddTransition(std::string destination)
{
    AnimatorStateTransition t;
    t.destinationState = std::move(destination);
    transitions.push_back(std::move(t));
    return transitions.back();
}

// hasFixedDuration keeps its default of true, so duration is in seconds: exitTime 0.75 with
// duration 0.2 leaves three quarters through the clip and blends for 0.2 s.
AnimatorStateTransition& AnimatorState::AddExitTimeTransition(std::string destination, float exitTime, float duration)
{
    AnimatorStateTransition& t = AddTransition(std::move(destination));
    t.hasExitTime = true;
    t.exitTime = exitTime;
    t.duration = duration;
    return t;
}

AnimatorState& AnimatorControllerLayer::AddState(std::string stateName, std::shared_ptr<AnimationClip> motion)
{
    if (FindState(stateName) != nullptr) {
        // Only a warning: the duplicate is still added, but lookups by name keep finding the
        // earlier state.
        Log::Warning("AnimatorController: layer '" + name + "' already has a state '" + stateName + "'");
    }
    AnimatorState s;
    s.name = std::move(stateName);
    s.motion = std::move(motion);
    states.push_back(std::move(s));
    return states.back();
}

AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(std::string destination)
{
    AnimatorStateTransition t;
    t.destinationState = std::move(destination);
    anyStateTransitions.push_back(std::move(t));
    return anyStateTransitions.back();
}

// Linear search where the first match wins; -1 when no state has the name.
int AnimatorControllerLayer::FindStateIndex(std::string_view stateName) const
{
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorControllerLayer::DestinationIndex(const AnimatorStateTransition& transition) const
{
    const int cached = transition.resolvedDestination;
    // An index remembered before states were inserted or removed may be out of range or name
    // another state. If "Run" was cached at 1 and a state is inserted in front, index 1 no longer
    // matches and the search stores 2.
    if (cached >= 0 && static_cast<std::size_t>(cached) < states.size()
        && states[static_cast<std::size_t>(cached)].name == transition.destinationState) {
        return cached;
    }
    const int found = FindStateIndex(transition.destinationState);
    // Written even from a const call, since the field is mutable. A missing destination stores -1,
    // which fails the check above, so the next call searches again and finds a state added since.
    transition.resolvedDestination = found;
    return found;
}

AnimatorState* AnimatorControllerLayer::FindState(std::string_view stateName)
{
    const int i = FindStateIndex(stateName);
    return i < 0 ? nullptr : &states[static_cast<std::size_t>(i)];
}

const AnimatorState* AnimatorControllerLayer::FindState(std::string_view stateName) const
{
    const int i = FindStateIndex(stateName);
    return i < 0 ? nullptr : &states[static_cast<std::size_t>(i)];
}

// Returns -1 only for a layer without states; a default name that matches none falls back to the
// first state.
int AnimatorControllerLayer::DefaultStateIndex() const
{
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    const int i = FindStateIndex(defaultState);
    return i < 0 ? 0 : i;
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string layerName, float defaultWeight)
{
    AnimatorControllerLayer layer;
    layer.name = std::move(layerName);
    layer.defaultWeight = defaultWeight;
    layers.push_back(std::move(layer));
    return layers.back();
}

void AnimatorController::AddParameter(std::string paramName, AnimatorControllerParameterType type)
{
    // The first definition of a name stays, even when the second asks for another type.
    for (const auto& p : parameters) {
        if (p.name == paramName) {
            Log::Warning("AnimatorController: parameter '" + paramName + "' is already defined");
            return;
        }
    }
    AnimatorControllerParameter p;
    p.name = std::move(paramName);
    p.type = type;
    parameters.push_back(std::move(p));
}

void AnimatorController::AddFloat(std::string paramName, float value)
{
    AddParameter(std::move(paramName), AnimatorControllerParameterType::Float);
    parameters.back().defaultFloat = value;
}

void AnimatorController::AddInt(std::string paramName, int value)
{
    AddParameter(std::move(paramName), AnimatorControllerParameterType::Int);
    parameters.back().defaultInt = value;
}

void AnimatorController::AddBool(std::string paramName, bool value)
{
    AddParameter(std::move(paramName), AnimatorControllerParameterType::Bool);
    parameters.back().defaultBool = value;
}

void AnimatorController::AddTrigger(std::string paramName)
{
    AddParameter(std::move(paramName), AnimatorControllerParameterType::Trigger);
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const
{
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (const auto& layer : layers) {
        for (const auto& s : layer.states) {
            // Clips are compared by pointer, so two different clips sharing a name are both
            // listed, in order of first use. States without a clip add nothing.
            if (s.motion && std::find(clips.begin(), clips.end(), s.motion) == clips.end()) clips.push_back(s.motion);
        }
    }
    return clips;
}

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> controller)
    : runtimeAnimatorController(std::move(controller))
{
}

void AnimatorOverrideController::SetOverride(const std::string& originalClipName, std::shared_ptr<AnimationClip> clip)
{
    // Null is never stored, which lets GetOverride use nullptr to mean that there is no override.
    if (clip) {
        m_Overrides[originalClipName] = std::move(clip);
    } else {
        m_Overrides.erase(originalClipName);
    }
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::GetOverride(const std::string& originalClipName) const
{
    auto it = m_Overrides.find(originalClipName);
    return it == m_Overrides.end() ? nullptr : it->second;
}

const AnimatorController* AnimatorOverrideController::baseController() const
{
    // An override may wrap another override; the chain is bounded against a cycle.
    const RuntimeAnimatorController* c = runtimeAnimatorController.get();
    // At most 32 wrapped controllers are examined, so a cycle ends in nullptr instead of looping
    // forever.
    for (int depth = 0; c != nullptr && depth < 32; ++depth) {
        if (auto* plain = dynamic_cast<const AnimatorController*>(c)) return plain;
        auto* over = dynamic_cast<const AnimatorOverrideController*>(c);
        // Neither of the two known kinds: the controller is left to find its own base.
        if (over == nullptr) return c->baseController();
        c = over->runtimeAnimatorController.get();
    }
    return nullptr;
}

// The outermost override wins, then each wrapped one in turn, and the original clip if none
// replaces it. Every level is asked for the original's name, so replacements don't chain: if an
// inner override turns "Walk" into a clip named "Run", an entry for "Run" is not applied to it.
std::shared_ptr<AnimationClip> AnimatorOverrideController::ResolveClip(const std::shared_ptr<AnimationClip>& original) const
{
    // A state without a clip has no name to look up.
    if (!original) return original;
    auto it = m_Overrides.find(original->name);
    if (it != m_Overrides.end()) return it->second;
    const RuntimeAnimatorController* inner = runtimeAnimatorController.get();
    std::shared_ptr<AnimationClip> clip = original;
    for (int depth = 0; inner != nullptr && depth < 32; ++depth) {
        auto* over = dynamic_cast<const AnimatorOverrideController*>(inner);
        if (over == nullptr) break;
        if (auto found = over->GetOverride(original->name)) return found;
        inner = over->runtimeAnimatorController.get();
    }
    return clip;
}

} // namespace Engine
