#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {

struct AnimatorStateInfo {
    int fullPathHash = 0;    // StringToHash("Layer.State")
    int shortNameHash = 0;   // StringToHash("State")
    int tagHash = 0;
    // Grows without bound: 1 is the end of the first pass, 2.5 halfway through the third.
    float normalizedTime = 0.0f;
    float length = 0.0f;     // seconds of one pass
    float speed = 1.0f;
    bool loop = false;

    // True for the short name or the "Layer.State" path.
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

// Runs a controller's state machine. Parameter writes and Play take effect at the next
// animator update, which runs after Update and before LateUpdate. Unknown parameter or state
// names are reported once per name and otherwise ignored.
class Animator : public Behaviour {
    QV_COMPONENT(Animator)
public:
    Animator();
    Animator(const Animator& other);
    ~Animator() override;

    // Stable 32-bit hash of a name (FNV-1a).
    static int StringToHash(std::string_view name);

    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return m_Controller; }
    // Between controllers of one base (an override and its base, or overrides of one base) the
    // parameters, current states, times and state behaviours all stay. Otherwise parameters
    // with the same name and type keep their values and each layer keeps its current state
    // when the new layer has a state of that name.
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

    float speed = 1.0f;

    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool IsParameterControlledByCurve(std::string_view) const { return false; }
    std::size_t parameterCount() const { return m_Params.size(); }
    bool HasParameter(std::string_view name) const;

    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    // layer -1: the first layer that has the state. With kKeepTime a state already playing
    // goes on; otherwise it starts at normalizedTime.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = kKeepTime);
    // Blends to the state over a fraction of the current state's length.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float normalizedTimeOffset = 0.0f);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    // The state being blended to; an empty info outside transitions.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
    bool IsInTransition(int layerIndex) const;
    bool HasState(int layerIndex, int stateHash) const;

    int layerCount() const { return static_cast<int>(m_Layers.size()); }
    std::string GetLayerName(int layerIndex) const;
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layerIndex) const;
    void SetLayerWeight(int layerIndex, float weight);

    // This animator's own copy of the first state behaviour of type T.
    template <class T>
    T* GetBehaviour() const
    {
        for (const auto& layer : m_Layers)
            for (const auto& state : layer.behaviours)
                for (const auto& b : state)
                    if (auto* typed = dynamic_cast<T*>(b.get())) return typed;
        return nullptr;
    }

    // Advances the state machine by deltaTime seconds (times speed); the engine calls it once
    // a frame for every enabled animator.
    void Update(float deltaTime);

    void OnEnable() override;

    // The engine's per-frame pass; subscribed on first use.
    static void UpdateAll(float deltaTime);

private:
    struct Param {
        std::string name;
        int hash = 0;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Pending {
        int state = -1;
        float time = 0.0f;
        float duration = 0.0f;   // seconds
        bool active = false;
    };
    struct StateNames {
        int full = 0;
        int shortName = 0;
        int tag = 0;
    };
    struct Layer {
        int current = -1;
        float time = 0.0f;
        bool currentFromStart = true;   // the next advance includes the start point's events
        bool currentJustEntered = false;
        int next = -1;
        float nextTime = 0.0f;
        bool nextFromStart = true;
        bool nextJustEntered = false;
        float transitionElapsed = 0.0f;
        float transitionDuration = 0.0f;
        float weight = 0.0f;
        bool started = false;
        Pending pending;
        std::vector<StateNames> names;
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;
    };
    enum class Callback { Enter, Update, Exit };

    Param* FindParam(std::string_view name, AnimatorControllerParameterType type, const char* op) const;
    Param* FindParam(int id, AnimatorControllerParameterType type, const char* op) const;
    void ReportOnce(const std::string& key, const std::string& message) const;

    void ApplyController(std::shared_ptr<RuntimeAnimatorController> controller);
    void RebuildLayout(const std::vector<Param>& oldParams, const std::vector<Layer>* oldLayers,
                       const AnimatorController* oldBase);
    bool LayoutMatches() const;
    void RequestState(int layer, int state, float time, float durationSeconds, bool keepIfPlaying);
    int FindStateInLayers(int stateHash, int& layer) const;

    void UpdateLayer(int layerIndex, float dt);
    void ApplyPending(int layerIndex);
    // includePrev: the state's first advance, whose start point counts.
    bool TryTransitions(int layerIndex, float prevTime, bool includePrev);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    const Param* ConditionParam(const AnimatorCondition& c) const;
    void ConsumeTriggers(const AnimatorStateTransition& t);
    void BeginTransition(int layerIndex, int destination, float offset, float durationSeconds);
    void Enter(int layerIndex, int state);
    void Exit(int layerIndex, int state, float time);
    void RunCallbacks(int layerIndex, int state, float time, Callback which);
    void FireEvents(int layerIndex, int state, float from, float to, bool includeFrom);
    void DispatchEvent(const AnimationEvent& event);

    const AnimatorState* StateAt(int layerIndex, int state) const;
    std::shared_ptr<AnimationClip> ClipOf(const AnimatorState& state) const;
    float LengthOf(const AnimatorState& state) const;
    AnimatorStateInfo MakeInfo(int layerIndex, int state, float time) const;

    std::shared_ptr<RuntimeAnimatorController> m_Controller;
    std::shared_ptr<const AnimatorController> m_Base;
    std::vector<Param> m_Params;
    std::unordered_map<int, std::size_t> m_ParamByHash;
    std::vector<Layer> m_Layers;
    bool m_Updating = false;
    bool m_HasPendingController = false;
    std::shared_ptr<RuntimeAnimatorController> m_PendingController;
    mutable std::unordered_set<std::string> m_Reported;
};

} // namespace Engine
