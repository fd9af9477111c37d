#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A character's named-event bus: code subscribes under a name, the progress triggers on the
// animator's states raise the names. Names raised without an argument and names raised with
// an integer are separate.
class AnimatorEventSubscriptionHandler : public Engine::MonoBehaviour {
    QV_COMPONENT(AnimatorEventSubscriptionHandler)

public:
    using Listener = std::function<void()>;
    using IntListener = std::function<void(int)>;

    // Replacement progress points for every trigger of this animator while the flag is set.
    std::vector<float> UpdateRaisePercentage;
    bool IsProgressTriggerOverriden = false;

    AnimatorEventSubscriptionHandler() = default;
    // A copy keeps the points, not the listeners: those are bound to the original's subscribers.
    AnimatorEventSubscriptionHandler(const AnimatorEventSubscriptionHandler& other);

    // A listener with an owner is skipped once the owner is destroyed.
    void Subscribe(std::string_view Name, Listener FuncToCall, Engine::Component* owner = nullptr);
    void Subscribe(std::string_view Name, IntListener FuncToCall, Engine::Component* owner = nullptr);

    // Every listener of the name, in subscription order. What a listener throws stops the rest
    // and reaches the caller.
    void InvokeAction(std::string_view Name);
    void InvokeAction(std::string_view Name, int Value);

    void SetUpdateRaisePercentages(std::vector<float> TimeTriggers);

    std::size_t ListenerCount(std::string_view Name) const;
    std::size_t IntListenerCount(std::string_view Name) const;

private:
    template <class Fn>
    struct Entry {
        Fn call;
        bool owned = false;
        Engine::Ref<Engine::Component> owner;
    };

    std::unordered_map<std::string, std::vector<Entry<Listener>>> _functions;
    std::unordered_map<std::string, std::vector<Entry<IntListener>>> _functions_int;
};
