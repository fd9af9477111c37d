#pragma once

#include <memory>

namespace Engine {

class Animator;
struct AnimatorStateInfo;

// Lets an animator give each of its states its own copy of a behaviour; put it in every
// concrete state behaviour class.
#define QV_STATE_BEHAVIOUR(ClassName)                                                 \
public:                                                                               \
    std::unique_ptr<::Engine::StateMachineBehaviour> Clone() const override           \
    {                                                                                 \
        return std::make_unique<ClassName>(*this);                                    \
    }                                                                                 \
                                                                                      \
private:

// Attached to a controller's state. The controller holds the prototype with its editor values;
// every animator works on its own copy, so fields that change at run time are per animator.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual std::unique_ptr<StateMachineBehaviour> Clone() const = 0;

    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
};

} // namespace Engine
