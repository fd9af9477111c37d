/*
 * Stores callbacks by name in two maps, one for plain calls and one for calls with an integer, and
 * runs them when a name is raised. Raising a name nobody subscribed to does nothing.
 */
#include "game/player/AnimatorEventSubscriptionHandler.h"

#include <utility>

// The listener maps are left out here and start empty. A new field has to be added by hand, or
// copies get its default.
AnimatorEventSubscriptionHandler::AnimatorEventSubscriptionHandler(const AnimatorEventSubscriptionHandler& other)
    : Engine::MonoBehaviour(other), UpdateRaisePercentage(other.UpdateRaisePercentage),
      IsProgressTriggerOverriden(other.IsProgressTriggerOverriden)
{
}

void AnimatorEventSubscriptionHandler::Subscribe(std::string_view Name, Listener FuncToCall, Engine::Component* owner)
{
    if (!FuncToCall) return;
    // Whether an owner was given is stored apart, since a destroyed owner and no owner both read
    // as null later.
    _functions[std::string(Name)].push_back({std::move(FuncToCall), owner != nullptr, owner});
}

void AnimatorEventSubscriptionHandler::Subscribe(std::string_view Name, IntListener FuncToCall, Engine::Component* owner)
{
    if (!FuncToCall) return;
    _functions_int[std::string(Name)].push_back({std::move(FuncToCall), owner != nullptr, owner});
}

void AnimatorEventSubscriptionHandler::InvokeAction(std::string_view Name)
{
    const auto it = _functions.find(std::string(Name));
    if (it == _functions.end()) return;
    // A listener may subscribe more while it runs; the raise covers the list as it stood.
    const auto listeners = it->second;
    for (const auto& entry : listeners) {
        if (entry.owned && entry.owner.Get() == nullptr) continue;
        entry.call();
    }
}

void AnimatorEventSubscriptionHandler::InvokeAction(std::string_view Name, int Value)
{
    const auto it = _functions_int.find(std::string(Name));
    if (it == _functions_int.end()) return;
    // Copied because a Subscribe made by a listener could reallocate the stored vector during the
    // loop.
    const auto listeners = it->second;
    for (const auto& entry : listeners) {
        if (entry.owned && entry.owner.Get() == nullptr) continue;
        entry.call(Value);
    }
}

void AnimatorEventSubscriptionHandler::SetUpdateRaisePercentages(std::vector<float> TimeTriggers)
{
    UpdateRaisePercentage = std::move(TimeTriggers);
    IsProgressTriggerOverriden = true;
}

// Listeners whose owner is gone are skipped when raised but never removed, so they still count
// here.
std::size_t AnimatorEventSubscriptionHandler::ListenerCount(std::string_view Name) const
{
    const auto it = _functions.find(std::string(Name));
    return it == _functions.end() ? 0 : it->second.size();
}

std::size_t AnimatorEventSubscriptionHandler::IntListenerCount(std::string_view Name) const
{
    const auto it = _functions_int.find(std::string(Name));
    return it == _functions_int.end() ? 0 : it->second.size();
}
