#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/ScriptableObject.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
    int nameHash() const;
};

// If/IfNot test bools and triggers; Greater/Less test floats and ints; Equals/NotEqual ints.
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
    // Where the parameter was last found among the controller's parameters; checked by name
    // before use, so an edited controller is looked up again.
    mutable int resolvedParameter = -1;
};

struct AnimatorStateTransition {
    std::string destinationState;
    std::vector<AnimatorCondition> conditions;
    // With an exit time below 1 on a looping state the transition may leave at that point of
    // any pass; otherwise once the state's normalized time has reached it.
    bool hasExitTime = false;
    float exitTime = 0.75f;
    // Seconds when hasFixedDuration, else a fraction of the source state's length.
    bool hasFixedDuration = true;
    float duration = 0.0f;
    // Normalized time the destination starts at.
    float offset = 0.0f;
    // Any-state transitions only: may restart the state it leads to.
    bool canTransitionToSelf = true;
    // Where the destination was last found in its layer; checked by name before use.
    mutable int resolvedDestination = -1;

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, std::string parameter, float threshold = 0.0f);
};

struct AnimatorState {
    AnimatorState() = default;
    AnimatorState(const AnimatorState& other);
    AnimatorState& operator=(const AnimatorState& other);
    AnimatorState(AnimatorState&&) = default;
    AnimatorState& operator=(AnimatorState&&) = default;

    std::string name;
    std::string tag;
    // Timing and events come from the clip; a state without one counts as a 1 s clip that does not loop.
    std::shared_ptr<AnimationClip> motion;
    float speed = 1.0f;
    std::deque<AnimatorStateTransition> transitions;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;   // prototypes

    AnimatorStateTransition& AddTransition(std::string destination);
    AnimatorStateTransition& AddExitTimeTransition(std::string destination, float exitTime, float duration = 0.0f);
    template <class T, class... Args>
    T* AddStateMachineBehaviour(Args&&... args)
    {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = b.get();
        behaviours.push_back(std::move(b));
        return raw;
    }
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 0.0f;   // layer 0 always weighs 1
    std::deque<AnimatorState> states;
    std::string defaultState;   // the first state when empty
    std::deque<AnimatorStateTransition> anyStateTransitions;

    AnimatorState& AddState(std::string stateName, std::shared_ptr<AnimationClip> motion = nullptr);
    AnimatorStateTransition& AddAnyStateTransition(std::string destination);
    // nullptr when absent.
    AnimatorState* FindState(std::string_view stateName);
    const AnimatorState* FindState(std::string_view stateName) const;
    int FindStateIndex(std::string_view stateName) const;
    // The transition's destination, through its remembered index while that still names it.
    int DestinationIndex(const AnimatorStateTransition& transition) const;
    int DefaultStateIndex() const;
};

class AnimatorController;

// What an animator runs: a controller, or an override of one that swaps some of its clips.
class RuntimeAnimatorController : public ScriptableObject {
public:
    // The state machine in the end; null for an override without a base.
    virtual const AnimatorController* baseController() const = 0;
    // The clip a state plays under this controller.
    virtual std::shared_ptr<AnimationClip> ResolveClip(const std::shared_ptr<AnimationClip>& original) const = 0;
};

// Built in code: parameters and layers of states with their transitions. The Add operations
// answer references that stay valid while more is added.
class AnimatorController : public RuntimeAnimatorController {
    QV_ASSET(AnimatorController)
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::deque<AnimatorControllerLayer> layers;

    AnimatorControllerLayer& AddLayer(std::string layerName, float defaultWeight = 0.0f);
    void AddParameter(std::string paramName, AnimatorControllerParameterType type);
    void AddFloat(std::string paramName, float value = 0.0f);
    void AddInt(std::string paramName, int value = 0);
    void AddBool(std::string paramName, bool value = false);
    void AddTrigger(std::string paramName);

    const AnimatorController* baseController() const override { return this; }
    std::shared_ptr<AnimationClip> ResolveClip(const std::shared_ptr<AnimationClip>& original) const override
    {
        return original;
    }
    // Every clip of every state, once each.
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const;
};

// Replaces clips of a base controller by clip name; states, transitions and parameters stay
// the base's, so an animator can switch between overrides of one base and keep its state.
class AnimatorOverrideController : public RuntimeAnimatorController {
    QV_ASSET(AnimatorOverrideController)
public:
    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> controller);

    std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController;

    // nullptr removes the override.
    void SetOverride(const std::string& originalClipName, std::shared_ptr<AnimationClip> clip);
    std::shared_ptr<AnimationClip> GetOverride(const std::string& originalClipName) const;
    std::size_t overridesCount() const { return m_Overrides.size(); }

    const AnimatorController* baseController() const override;
    std::shared_ptr<AnimationClip> ResolveClip(const std::shared_ptr<AnimationClip>& original) const override;

private:
    std::unordered_map<std::string, std::shared_ptr<AnimationClip>> m_Overrides;
};

} // namespace Engine
