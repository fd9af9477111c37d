#pragma once

#include "engine/core/Event.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Behaviour;
class Component;
class GameObject;

// The frame loop and the owner of every scene object.
//
// One frame: input poll, physics steps (FixedUpdate, simulate with its callbacks, routines
// waiting for the step), UI pointer events, Start of new components, Update, routines
// waiting for a frame or for seconds, animators, LateUpdate, deferred destruction and scene
// loads, render, end-of-frame routines, deferred destruction.
class Runtime {
public:
    // Advances one frame by this much unscaled time.
    static void Step(float unscaledDeltaSeconds);
    // Destroys every object and resets time, scenes and routines (keeps registrations).
    static void Shutdown();

    // Hooks for the engine's other parts, run at their point of the frame.
    static Event<> onInputPoll;
    static Event<float> onPhysicsSimulate;   // once per physics step, after FixedUpdate
    static Event<> onUiEvents;
    static Event<float> onAnimatorUpdate;    // scaled delta
    static Event<> onRender;
    static Event<> onEndOfFrame;             // after end-of-frame routines

    static void SendApplicationFocus(bool hasFocus);
    static void SendApplicationPause(bool paused);
    static void SendApplicationQuit();

    static std::size_t ObjectCount();
    static std::size_t BehaviourCount();
    static std::vector<GameObject*> AllObjects();
    static std::vector<GameObject*> RootObjects(int sceneHandle);

    // Engine internals.
    static void Register(GameObject* object, std::unique_ptr<GameObject> owned);
    static void RegisterComponent(Component* component);
    static void QueueDestroy(GameObject* object, float delay);
    static void QueueDestroy(Component* component, float delay);
    static void FlushDestroyQueue();
    static void DestroyObjectsNotIn(int keepSceneHandle);
    static void DestroySceneObjects(int sceneHandle);
    // Runs a callback on a component, catching and logging what it throws.
    template <class Fn>
    static void Invoke(Component* component, const char* what, Fn&& fn);
    static void ReportException(Component* component, const char* what);

private:
    static void StartPending();
    static void RunFixedStep();
    static void DestroyNow(GameObject* object);
    static void DestroyComponentNow(Component* component);
    static void CompactLists();
};

template <class Fn>
void Runtime::Invoke(Component* component, const char* what, Fn&& fn)
{
    try {
        fn();
    } catch (...) {
        ReportException(component, what);
    }
}

} // namespace Engine
