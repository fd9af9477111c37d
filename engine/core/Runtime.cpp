/*
 * Runs the frame loop, owns the game objects and carries out their destruction. Registration
 * stores objects in g_Objects and files behaviours in one list per frame message; Step walks those
 * lists in a fixed order and raises the engine hooks between them. Destroy requests are only
 * queued, and FlushDestroyQueue carries them out at two points of the frame. Destroying leaves
 * null slots and dead handles behind, which CompactLists removes once no pass is running over the
 * lists. All of this is unlocked file-level state, so calls must not overlap across threads.
 */
#include "engine/core/Runtime.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

namespace Engine {

Event<> Runtime::onInputPoll;
Event<float> Runtime::onPhysicsSimulate;
Event<> Runtime::onUiEvents;
Event<float> Runtime::onAnimatorUpdate;
Event<> Runtime::onRender;
Event<> Runtime::onEndOfFrame;

namespace {

// Either object or component is set, not both. They are handles, so a target that is destroyed
// before its time reads as null when the entry falls due.
struct TimedDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due = 0.0;
};

// Creation order is kept: freed entries are nulled and compacted after destruction.
std::vector<std::unique_ptr<GameObject>> g_Objects;
// Kept apart from g_Objects.size(), which also counts emptied slots: after 2 of 5 objects are
// destroyed this is 3, while the vector stays at 5 until compaction.
std::size_t g_ObjectCount = 0;
std::vector<Ref<Behaviour>> g_Behaviours;
// Per frame message, in creation order: only the behaviours whose class defines it, so the
// frame's passes cost what must run, not one visit per behaviour in the scene.
std::vector<Ref<Behaviour>> g_FixedUpdaters;
std::vector<Ref<Behaviour>> g_Updaters;
std::vector<Ref<Behaviour>> g_LateUpdaters;
// Behaviours still owed their Start; one that is inactive stays here until it is switched on.
std::vector<Ref<Behaviour>> g_PendingStart;
std::vector<Ref<GameObject>> g_DestroyObjects;
std::vector<Ref<Component>> g_DestroyComponents;
std::vector<TimedDestroy> g_Timed;
// Scaled time not yet used up by physics steps; the remainder carries over to the next frame.
double g_PhysicsAccumulator = 0.0;
bool g_NeedsCompaction = false;

template <class Fn>
void ForEachLiveBehaviour(const std::vector<Ref<Behaviour>>& list, Fn&& fn)
{
    // New behaviours added during the pass wait for the next one. Liveness is read at the
    // visit, so one switched off or destroyed by an earlier callback is skipped.
    const std::size_t n = list.size();
    // Indexing survives the reallocation a callback causes by adding behaviours. The list may grow
    // during the pass but must not shrink, since n is not read again; this is why flushing the
    // destroy queue leaves compaction to a later call.
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i].Get();
        if (b == nullptr || !b->isActiveAndEnabled()) continue;
        fn(b);
    }
}

// Visits the full list for the application messages, which, unlike the frame passes, also reach
// behaviours that have not started.
template <class Fn>
void ForEachLiveBehaviour(Fn&& fn)
{
    ForEachLiveBehaviour(g_Behaviours, std::forward<Fn>(fn));
}


} // namespace

// Must be called from inside a catch block: the bare throw below rethrows the current exception to
// sort it by type, and without one the program would terminate.
void Runtime::ReportException(Component* component, const char* what)
{
    std::string where = component && component->gameObject() ? component->gameObject()->name : std::string("?");
    std::string type = component ? typeid(*component).name() : std::string("?");
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of " + type + " on '" + where + "' failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " of " + type + " on '" + where + "' failed with an unknown exception");
    }
}

void Runtime::Register(GameObject* object, std::unique_ptr<GameObject> owned)
{
    // The index is taken before the push, so it equals the new slot; DestroyNow relies on it to
    // find the object without a search.
    object->m_StoreIndex = g_Objects.size();
    g_Objects.push_back(std::move(owned));
    ++g_ObjectCount;
}

void Runtime::RegisterComponent(Component* component)
{
    // Templates never run, so they stay off the per-frame lists.
    if (!component->m_IsBehaviour || component->gameObject()->IsTemplate()) return;
    auto* b = static_cast<Behaviour*>(component);
    g_Behaviours.emplace_back(b);
    // A behaviour can land in several of these lists or in none. Nothing checks for repeats, so a
    // second registration would give it two Updates per frame.
    const std::uint8_t calls = b->FrameCallbacks();
    if (calls & detail::CallsFixedUpdate) g_FixedUpdaters.emplace_back(b);
    if (calls & detail::CallsUpdate) g_Updaters.emplace_back(b);
    if (calls & detail::CallsLateUpdate) g_LateUpdaters.emplace_back(b);
    g_PendingStart.emplace_back(b);
}

void Runtime::StartPending()
{
    if (g_PendingStart.empty()) return;
    const std::uint64_t frame = Time::frameCount();
    std::vector<Ref<Behaviour>> waiting;
    // The list is moved out first, so a Start that adds components pushes into a fresh vector and
    // not the one being iterated.
    auto pending = std::move(g_PendingStart);
    g_PendingStart.clear();
    for (auto& ref : pending) {
        Behaviour* b = ref.Get();
        // Dropped from the list for good, being either destroyed or already started.
        if (b == nullptr || b->m_Started) continue;
        // A component made during a frame starts on the next one.
        if (b->m_CreatedFrame >= frame || !b->m_Awoken || !b->isActiveAndEnabled()) {
            waiting.push_back(ref);
            continue;
        }
        // Set before the call, so a Start that throws is logged once and not retried, and the
        // behaviour still receives its frame messages.
        b->m_Started = true;
        Invoke(b, "Start", [b] { b->Start(); });
    }
    // Those registered during the Start calls go behind the older ones, which keeps creation
    // order.
    waiting.insert(waiting.end(), g_PendingStart.begin(), g_PendingStart.end());
    g_PendingStart = std::move(waiting);
}

void Runtime::RunFixedStep()
{
    const float fdt = Time::s_FixedDeltaTime;
    // Code that reads the delta time during a physics step sees the fixed step; the frame's own
    // value is put back afterwards, because Step still passes it to the animators.
    const float savedDelta = Time::s_DeltaTime;
    Time::s_InFixedTimeStep = true;
    Time::s_DeltaTime = fdt;
    Time::s_FixedTime += fdt;
    ForEachLiveBehaviour(g_FixedUpdaters, [](Behaviour* b) {
        if (b->m_Started) Invoke(b, "FixedUpdate", [b] { b->FixedUpdate(); });
    });
    onPhysicsSimulate.Raise(fdt);
    RoutineScheduler::RunFixedUpdate();
    Time::s_DeltaTime = savedDelta;
    Time::s_InFixedTimeStep = false;
}

void Runtime::Step(float unscaledDeltaSeconds)
{
    // Time cannot run backwards: a negative delta counts as zero.
    const float dt = std::max(0.0f, unscaledDeltaSeconds);
    // Counted up before StartPending, which compares creation frames with it: a component made in
    // frame 10 is held back throughout frame 10 and can start in frame 11.
    ++Time::s_FrameCount;
    Time::s_UnscaledDeltaTime = dt;
    Time::s_UnscaledTime += dt;
    // The cap applies before the scale and to scaled time only: with a maximum of 0.25 and a scale
    // of 2, a 1 second hitch adds 0.5 here but 1 to the unscaled clock.
    Time::s_DeltaTime = std::min(dt, Time::s_MaximumDeltaTime) * Time::s_TimeScale;
    Time::s_Time += Time::s_DeltaTime;
    Application::SetPlaying(true);

    onInputPoll.Raise();
    StartPending();

    g_PhysicsAccumulator += Time::s_DeltaTime;
    const float fdt = Time::s_FixedDeltaTime;
    // Limits the catch-up work of one frame: a maximum delta of 0.25 with steps of 0.1 gives
    // ceil(2.5) = 3. At least one step is allowed even if the step is longer than the maximum
    // delta.
    const int maxSteps = std::max(1, static_cast<int>(std::ceil(Time::s_MaximumDeltaTime / fdt)));
    int steps = 0;
    // The small tolerance lets a remainder that rounding left just short of a full step still
    // count as one.
    while (g_PhysicsAccumulator + 1e-7 >= fdt && steps < maxSteps) {
        RunFixedStep();
        g_PhysicsAccumulator -= fdt;
        ++steps;
    }
    // When the limit is reached, the backlog is cut to one step at most rather than carried
    // forward. With steps of 0.1 and a limit of 3, an accumulator of 0.85 falls to 0.55 and is
    // then cut to 0.1.
    if (steps == maxSteps) g_PhysicsAccumulator = std::min<double>(g_PhysicsAccumulator, fdt);

    onUiEvents.Raise();
    // A second round, so behaviours switched on by physics or UI callbacks get their Start before
    // this frame's Update.
    StartPending();

    ForEachLiveBehaviour(g_Updaters, [](Behaviour* b) {
        if (b->m_Started) Invoke(b, "Update", [b] { b->Update(); });
    });
    RoutineScheduler::RunFrame();
    onAnimatorUpdate.Raise(Time::s_DeltaTime);
    ForEachLiveBehaviour(g_LateUpdaters, [](Behaviour* b) {
        if (b->m_Started) Invoke(b, "LateUpdate", [b] { b->LateUpdate(); });
    });

    // Runs ahead of onRender, so objects destroyed during the updates are gone before drawing.
    FlushDestroyQueue();
    SceneManager::ProcessPendingLoads();
    onRender.Raise();
    RoutineScheduler::RunEndOfFrame();
    onEndOfFrame.Raise();
    // Takes what scene loads, rendering and end-of-frame code queued. Compaction follows when the
    // frame's list passes are over.
    FlushDestroyQueue();
    CompactLists();
    PlayerPrefs::FlushIfDirty();
}

void Runtime::QueueDestroy(GameObject* object, float delay)
{
    if (object->IsTemplate()) {
        Log::Error("Destroy: '" + object->name + "' is a template and cannot be destroyed");
        return;
    }
    // A delayed request does not mark the object, so it can still be destroyed sooner; whichever
    // request comes first wins and the others find nothing left to do.
    if (delay > 0.0f) {
        g_Timed.push_back(TimedDestroy{Ref<GameObject>(object), {}, Time::timeAsDouble() + delay});
        return;
    }
    if (object->m_MarkedForDestroy) return;
    object->m_MarkedForDestroy = true;
    g_DestroyObjects.emplace_back(object);
}

void Runtime::QueueDestroy(Component* component, float delay)
{
    // DestroyNow uses the object's transform without a null check, so an object must keep it for
    // life.
    if (dynamic_cast<Transform*>(component) != nullptr) {
        Log::Error("Destroy: a Transform cannot be removed; destroy its object instead");
        return;
    }
    if (component->gameObject() && component->gameObject()->IsTemplate()) {
        Log::Error("Destroy: components of templates cannot be destroyed");
        return;
    }
    if (delay > 0.0f) {
        g_Timed.push_back(TimedDestroy{{}, Ref<Component>(component), Time::timeAsDouble() + delay});
        return;
    }
    // DestroyNow sets this mark on an object's components too, so a callback that destroys a
    // sibling component during teardown queues nothing.
    if (component->m_MarkedForDestroy) return;
    component->m_MarkedForDestroy = true;
    g_DestroyComponents.emplace_back(component);
}

void Runtime::FlushDestroyQueue()
{
    if (!g_Timed.empty()) {
        const double now = Time::timeAsDouble();
        std::vector<TimedDestroy> later;
        auto timed = std::move(g_Timed);
        g_Timed.clear();
        for (auto& t : timed) {
            if (t.due > now) { later.push_back(t); continue; }
            // Due entries go back through QueueDestroy, so the template check and the duplicate
            // mark apply to them as well.
            if (GameObject* go = t.object.Get()) QueueDestroy(go, 0.0f);
            else if (Component* c = t.component.Get()) QueueDestroy(c, 0.0f);
        }
        later.insert(later.end(), g_Timed.begin(), g_Timed.end());
        g_Timed = std::move(later);
    }
    // Callbacks may destroy more; bounded so a destroy loop cannot hang the frame.
    for (int round = 0; round < 64 && (!g_DestroyObjects.empty() || !g_DestroyComponents.empty()); ++round) {
        // Moved out so that callbacks queue into an empty list. Components they add wait for the
        // next round, while objects they add are still taken in this one. Whatever remains after
        // the last round stays queued for the next flush.
        auto components = std::move(g_DestroyComponents);
        g_DestroyComponents.clear();
        for (auto& ref : components) {
            if (Component* c = ref.Get()) DestroyComponentNow(c);
        }
        auto objects = std::move(g_DestroyObjects);
        g_DestroyObjects.clear();
        for (auto& ref : objects) {
            if (GameObject* go = ref.Get()) DestroyNow(go);
        }
    }
}

// Stops the routines and deactivates before OnDestroy, and calls OnDestroy only if the component
// was awoken.
void Runtime::DestroyComponentNow(Component* c)
{
    GameObject* go = c->gameObject();
    if (c->m_IsBehaviour) static_cast<Behaviour*>(c)->StopAllCoroutines();
    detail::Lifecycle::Deactivate(c);
    if (c->m_Awoken) Invoke(c, "OnDestroy", [c] { c->OnDestroy(); });
    if (go == nullptr) return;
    auto& comps = go->m_Components;
    for (auto it = comps.begin(); it != comps.end(); ++it) {
        if (it->get() == c) {
            // Searched for only after the callback, which may have changed the vector. Ownership
            // is taken out before the erase, so the destructor runs when the object's component
            // list is already consistent.
            auto owned = std::move(*it);
            comps.erase(it);
            go->TouchComponents();
            owned.reset();
            break;
        }
    }
    g_NeedsCompaction = true;
}

namespace {
// Objects whose DestroyNow is running: a callback inside one must not destroy it again.
std::vector<GameObject*> g_BeingDestroyed;
} // namespace

// Tears down an object and its subtree: all its components are deactivated before the first
// OnDestroy, then the children go, then the object is unlinked and freed. Parents therefore get
// OnDestroy before their children.
void Runtime::DestroyNow(GameObject* go)
{
    g_BeingDestroyed.push_back(go);
    go->m_MarkedForDestroy = true;
    // Index loops: a callback may add components or children.
    for (std::size_t i = 0; i < go->m_Components.size(); ++i) {
        Component* c = go->m_Components[i].get();
        c->m_MarkedForDestroy = true;
        if (c->m_IsBehaviour) static_cast<Behaviour*>(c)->StopAllCoroutines();
        detail::Lifecycle::Deactivate(c);
    }
    for (std::size_t i = 0; i < go->m_Components.size(); ++i) {
        Component* c = go->m_Components[i].get();
        if (c->m_Awoken) Invoke(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    // Children that the callbacks moved away live on.
    const auto children = go->transform()->Children();
    for (Transform* child : children) {
        if (child->parent() == go->transform()) DestroyNow(child->gameObject());
    }
    go->transform()->DetachFromParent();
    // Children still attached, such as ones a callback added during teardown, become roots instead
    // of pointing to a freed parent.
    for (Transform* child : go->transform()->Children()) child->m_Parent = nullptr;
    go->transform()->m_Children.clear();
    const std::size_t index = go->m_StoreIndex;
    if (index < g_Objects.size() && g_Objects[index].get() == go) {
        // The slot is emptied and the count lowered before the destructor runs. The entry in
        // g_BeingDestroyed goes first too, or a new object at the same address could be mistaken
        // for this one.
        auto owned = std::move(g_Objects[index]);
        --g_ObjectCount;
        std::erase(g_BeingDestroyed, go);
        owned.reset();
    } else {
        std::erase(g_BeingDestroyed, go);
    }
    g_NeedsCompaction = true;
}

namespace {

// Handles, not pointers: destroying one root may free others' children.
template <class Pred>
std::vector<Ref<GameObject>> SceneRoots(Pred&& pred)
{
    // Only roots are listed, since DestroyNow takes their children along; the predicate therefore
    // never sees a child's own scene handle.
    std::vector<Ref<GameObject>> roots;
    for (auto& o : g_Objects) {
        if (o && !o->IsTemplate() && o->Parent() == nullptr && pred(*o)) roots.emplace_back(o.get());
    }
    return roots;
}

// An OnDestroy may move a child out to the root (a car setting its rider down); what it moved
// out goes in the next pass, so nothing is left registered and half torn down. `destroy`
// answers false for an object already being destroyed.
template <class Pred, class Destroy>
void DestroyRootsInPasses(Pred&& pred, Destroy&& destroy)
{
    // Stops at the first pass that destroys nothing; the limit ends the loop even if callbacks
    // keep producing new roots.
    for (int pass = 0; pass < 8; ++pass) {
        // In the loop below, destroy(go) must stay on the left of the ||: the other way round, the
        // first success would skip every later root.
        bool any = false;
        for (auto& ref : SceneRoots(pred))
            if (GameObject* go = ref.Get()) any = destroy(go) || any;
        if (!any) break;
    }
}

} // namespace

void Runtime::DestroyObjectsNotIn(int keepSceneHandle)
{
    const auto DestroyOnce = [](GameObject* go) {
        // Only one mid-destroy is skipped: one merely queued for the end of the frame goes now.
        if (std::find(g_BeingDestroyed.begin(), g_BeingDestroyed.end(), go) != g_BeingDestroyed.end()) return false;
        DestroyNow(go);
        return true;
    };
    DestroyRootsInPasses([&](const GameObject& go) { return go.m_SceneHandle != keepSceneHandle; }, DestroyOnce);
    // Compacts at once instead of at the end of the frame, which shrinks the behaviour lists, so
    // this belongs outside the passes over them.
    CompactLists();
}

void Runtime::DestroySceneObjects(int sceneHandle)
{
    const auto DestroyOnce = [](GameObject* go) {
        // Only one mid-destroy is skipped: one merely queued for the end of the frame goes now.
        if (std::find(g_BeingDestroyed.begin(), g_BeingDestroyed.end(), go) != g_BeingDestroyed.end()) return false;
        DestroyNow(go);
        return true;
    };
    DestroyRootsInPasses([&](const GameObject& go) { return go.m_SceneHandle == sceneHandle; }, DestroyOnce);
    CompactLists();
}

void Runtime::CompactLists()
{
    if (!g_NeedsCompaction) return;
    g_NeedsCompaction = false;
    std::size_t write = 0;
    // Closes the gaps in place and keeps the order: slots A, empty, C, empty, E become A, C, E,
    // and C's index goes from 2 to 1. With a stale index, DestroyNow would not find the object in
    // its slot and would not free it.
    for (std::size_t read = 0; read < g_Objects.size(); ++read) {
        if (!g_Objects[read]) continue;
        if (write != read) g_Objects[write] = std::move(g_Objects[read]);
        g_Objects[write]->m_StoreIndex = write;
        ++write;
    }
    g_Objects.resize(write);
    const auto gone = [](const Ref<Behaviour>& r) { return r.Get() == nullptr; };
    std::erase_if(g_Behaviours, gone);
    std::erase_if(g_FixedUpdaters, gone);
    std::erase_if(g_Updaters, gone);
    std::erase_if(g_LateUpdaters, gone);
    std::erase_if(g_PendingStart, [](const Ref<Behaviour>& r) { return r.Get() == nullptr; });
}

std::size_t Runtime::ObjectCount() { return g_ObjectCount; }

// Counts live handles, since the list can hold dead ones until compaction. Inactive behaviours are
// included, those on templates are not.
std::size_t Runtime::BehaviourCount()
{
    return static_cast<std::size_t>(std::count_if(g_Behaviours.begin(), g_Behaviours.end(),
                                                  [](const Ref<Behaviour>& r) { return r.Get() != nullptr; }));
}

// Includes templates, unlike RootObjects. The pointers do not own, so they hold only until the
// next destruction.
std::vector<GameObject*> Runtime::AllObjects()
{
    std::vector<GameObject*> result;
    result.reserve(g_ObjectCount);
    for (auto& o : g_Objects) {
        if (o) result.push_back(o.get());
    }
    return result;
}

std::vector<GameObject*> Runtime::RootObjects(int sceneHandle)
{
    std::vector<GameObject*> result;
    for (auto& o : g_Objects) {
        if (o && !o->m_IsTemplate && o->m_SceneHandle == sceneHandle && o->Parent() == nullptr) {
            result.push_back(o.get());
        }
    }
    return result;
}

void Runtime::SendApplicationFocus(bool hasFocus)
{
    // Set before the callbacks, so they already see the new state.
    Application::SetFocused(hasFocus);
    ForEachLiveBehaviour([hasFocus](Behaviour* b) {
        Invoke(b, "OnApplicationFocus", [b, hasFocus] { b->OnApplicationFocus(hasFocus); });
    });
}

void Runtime::SendApplicationPause(bool paused)
{
    ForEachLiveBehaviour([paused](Behaviour* b) {
        Invoke(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
    });
}

void Runtime::SendApplicationQuit()
{
    Application::quitting.Raise();
    ForEachLiveBehaviour([](Behaviour* b) { Invoke(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); }); });
}

void Runtime::Shutdown()
{
    // Scene objects first (with their callbacks), then templates without any.
    const auto DestroyOnce = [](GameObject* go) {
        // Only one mid-destroy is skipped: one merely queued for the end of the frame goes now.
        if (std::find(g_BeingDestroyed.begin(), g_BeingDestroyed.end(), go) != g_BeingDestroyed.end()) return false;
        DestroyNow(go);
        return true;
    };
    DestroyRootsInPasses([](const GameObject&) { return true; }, DestroyOnce);
    RoutineScheduler::Reset();
    // Frees the templates, which the passes above skip, without calling OnDestroy on them.
    g_Objects.clear();
    g_ObjectCount = 0;
    g_Behaviours.clear();
    g_FixedUpdaters.clear();
    g_Updaters.clear();
    g_LateUpdaters.clear();
    g_PendingStart.clear();
    g_DestroyObjects.clear();
    g_DestroyComponents.clear();
    g_Timed.clear();
    g_PhysicsAccumulator = 0.0;
    g_NeedsCompaction = false;
    SceneManager::Reset(true);
    Time::Reset();
    Application::SetPlaying(false);
    Application::ClearQuitRequest();
}

} // namespace Engine
