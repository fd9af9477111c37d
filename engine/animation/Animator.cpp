/*
 * Runs layered state machines: the runtime's animator pass calls Update on live, enabled
 * animators, which walks their layers in order. A layer first applies a requested state, then
 * advances time, fires clip events, tests or finishes a transition and runs the update callbacks.
 * Parameters and layers are runtime copies in the base controller's order, so one index serves
 * both sides. Play and CrossFade only record a request for that walk to pick up. User code runs in
 * mid-walk, so a controller swap waits for its end and layer references are looked up afresh after
 * callbacks.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/AnimationEventTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Entries stay while their object lives, even if it is disabled; UpdateAll drops the ones whose
// Ref has gone null.
std::vector<Ref<Animator>> g_Animators;
bool g_Installed = false;

// The flag keeps the listener single; a second one would advance all animators twice per frame.
void InstallAnimatorPass()
{
    if (g_Installed) return;
    g_Installed = true;
    Runtime::onAnimatorUpdate.AddListener([](float dt) { Animator::UpdateAll(dt); });
}

// Follows override controllers down to the plain controller beneath them. The depth bound ends a
// chain that loops back on itself; such a chain, a null link or a controller of another kind gives
// null.
std::shared_ptr<const AnimatorController> ResolveBase(const std::shared_ptr<RuntimeAnimatorController>& controller)
{
    std::shared_ptr<RuntimeAnimatorController> c = controller;
    for (int depth = 0; c && depth < 32; ++depth) {
        if (auto plain = std::dynamic_pointer_cast<const AnimatorController>(c)) return plain;
        auto over = std::dynamic_pointer_cast<AnimatorOverrideController>(c);
        if (!over) return nullptr;
        c = over->runtimeAnimatorController;
    }
    return nullptr;
}

const char* TypeName(AnimatorControllerParameterType t)
{
    switch (t) {
    case AnimatorControllerParameterType::Float: return "float";
    case AnimatorControllerParameterType::Int: return "int";
    case AnimatorControllerParameterType::Bool: return "bool";
    case AnimatorControllerParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Exit time of a transition, judged on the advance from prev to cur of the source state.
bool ExitTimeReached(float prev, float cur, float exitTime, bool looping, bool includePrev)
{
    // Here time is a running total rather than a point in each pass: exit time 2.5 on a looping
    // clip is first met halfway through the third pass and stays met from then on.
    if (!looping || exitTime >= 1.0f) return cur >= exitTime;
    // k is the first pass whose exit point does not lie before prev: prev 1.7 with exit time 0.25
    // gives ceil(1.45) = 2, so the point is 2.25; cur 2.3 reaches it and cur 2.1 does not.
    float k = std::ceil(prev - exitTime);
    if (k < 0.0f) k = 0.0f;
    // A point exactly at prev was already judged by the advance that ended there, so it moves on
    // one pass, unless this is the state's first advance.
    if (k + exitTime == prev && !includePrev) k += 1.0f;
    return k + exitTime <= cur;
}

constexpr int kMaxEventPassesPerUpdate = 16;

} // namespace

// Accepts the bare state name as well as the layer name and state name joined by a dot, as
// RebuildLayout stores a hash for both.
bool AnimatorStateInfo::IsName(std::string_view name) const
{
    const int h = Animator::StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return Animator::StringToHash(tag) == tagHash; }

// 32-bit FNV-1a over the bytes, so names are case-sensitive. The unsigned multiply is meant to
// wrap, and the returned int can be negative, so a hash must not be tested by its sign.
int Animator::StringToHash(std::string_view name)
{
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // Going through an unsigned byte stops characters above 127 from being sign-extended,
        // which would make the hash depend on whether char is signed.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

Animator::Animator() = default;

// The copy carries on from the same states, times and parameters. Layers are copied field by field
// because behaviours are held by unique_ptr and must be cloned, so each animator owns its own; a
// field added to Layer has to be added here too. m_Updating and m_Reported are left out, so the
// copy has its own update guard and logs its own warnings.
Animator::Animator(const Animator& other)
    : Behaviour(other), speed(other.speed), m_Controller(other.m_Controller), m_Base(other.m_Base),
      m_Params(other.m_Params), m_ParamByHash(other.m_ParamByHash),
      m_HasPendingController(other.m_HasPendingController), m_PendingController(other.m_PendingController)
{
    m_Layers.reserve(other.m_Layers.size());
    for (const Layer& src : other.m_Layers) {
        Layer l;
        l.current = src.current;
        l.time = src.time;
        l.currentFromStart = src.currentFromStart;
        l.currentJustEntered = src.currentJustEntered;
        l.next = src.next;
        l.nextTime = src.nextTime;
        l.nextFromStart = src.nextFromStart;
        l.nextJustEntered = src.nextJustEntered;
        l.transitionElapsed = src.transitionElapsed;
        l.transitionDuration = src.transitionDuration;
        l.weight = src.weight;
        l.started = src.started;
        l.pending = src.pending;
        l.names = src.names;
        for (const auto& state : src.behaviours) {
            std::vector<std::unique_ptr<StateMachineBehaviour>> copies;
            for (const auto& b : state) copies.push_back(b ? b->Clone() : nullptr);
            l.behaviours.push_back(std::move(copies));
        }
        m_Layers.push_back(std::move(l));
    }
}

Animator::~Animator() = default;

// The list is scanned first because an object can be enabled more than once, and a duplicate entry
// would update it twice per frame.
void Animator::OnEnable()
{
    InstallAnimatorPass();
    for (const auto& r : g_Animators) {
        if (r.Get() == this) return;
    }
    g_Animators.emplace_back(this);
}

void Animator::UpdateAll(float deltaTime)
{
    std::erase_if(g_Animators, [](const Ref<Animator>& r) { return r.Get() == nullptr; });
    // The pass walks a copy, since callbacks may enable or create animators and so grow
    // g_Animators. One added during the pass gets its first update in the next.
    const auto snapshot = g_Animators;
    for (const auto& r : snapshot) {
        Animator* a = r.Get();
        // Checked at the animator's own turn, because callbacks of an earlier one may have
        // destroyed or disabled it.
        if (a != nullptr && a->isActiveAndEnabled() && !a->IsMarkedForDestroy()) a->Update(deltaTime);
    }
}

// ---- controller -------------------------------------------------------------------------

void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller)
{
    if (m_Updating) {
        // Callbacks run in the middle of the layer walk; the layout changes once it is done.
        m_PendingController = std::move(controller);
        // A separate flag is needed because null is a valid request that takes the controller
        // away. A later request in the same walk replaces this one.
        m_HasPendingController = true;
        return;
    }
    ApplyController(std::move(controller));
}

// Takes over the controller at once, so it must not run during the layer walk. One that resolves
// to no state machine is still stored, but leaves the animator without layers or parameters.
void Animator::ApplyController(std::shared_ptr<RuntimeAnimatorController> controller)
{
    auto newBase = ResolveBase(controller);
    if (controller && !newBase) {
        Log::Warning("Animator on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                     "': controller '" + controller->name + "' has no state machine");
    }
    m_Controller = std::move(controller);
    // Going from one override to another over the same base changes only which clips are looked
    // up, so times, blends and parameters carry on untouched.
    if (newBase == m_Base && LayoutMatches()) return;
    // The old layout is moved out first because RebuildLayout clears the members before it reads
    // the old values. oldBase also keeps the former controller alive through the call, as the old
    // state names are read from it.
    auto oldBase = std::move(m_Base);
    m_Base = std::move(newBase);
    auto oldParams = std::move(m_Params);
    auto oldLayers = std::move(m_Layers);
    RebuildLayout(oldParams, &oldLayers, oldBase.get());
}

// Compares counts only, which is cheap enough for each update. When it holds, layer, parameter and
// state indices of the controller are in range for the runtime copies as well.
bool Animator::LayoutMatches() const
{
    if (!m_Base) return m_Layers.empty() && m_Params.empty();
    if (m_Base->layers.size() != m_Layers.size() || m_Base->parameters.size() != m_Params.size()) return false;
    for (std::size_t i = 0; i < m_Layers.size(); ++i) {
        if (m_Base->layers[i].states.size() != m_Layers[i].behaviours.size()) return false;
    }
    return true;
}

// Lays out parameters and layers afresh from m_Base. Parameters are carried over by name and type,
// layers by position, and the current state by name. A blend under way and a pending request are
// dropped. With oldLayers null, each layer begins again in its default state at the next update.
void Animator::RebuildLayout(const std::vector<Param>& oldParams, const std::vector<Layer>* oldLayers,
                             const AnimatorController* oldBase)
{
    m_Params.clear();
    m_ParamByHash.clear();
    m_Layers.clear();
    if (!m_Base) return;
    for (const auto& p : m_Base->parameters) {
        Param v;
        v.name = p.name;
        v.hash = StringToHash(p.name);
        v.type = p.type;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        for (const auto& old : oldParams) {
            // Both name and type must match for a value to survive, so a bool that became a
            // trigger goes back to its default.
            if (old.name == v.name && old.type == v.type) {
                v.f = old.f;
                v.i = old.i;
                v.b = old.b;
                break;
            }
        }
        // emplace does not overwrite, so if two parameters share a hash, it leads to the first of
        // them.
        m_ParamByHash.emplace(v.hash, m_Params.size());
        m_Params.push_back(std::move(v));
    }
    for (std::size_t li = 0; li < m_Base->layers.size(); ++li) {
        const AnimatorControllerLayer& src = m_Base->layers[li];
        Layer l;
        // The first layer has full weight whatever default the controller gives it.
        l.weight = li == 0 ? 1.0f : src.defaultWeight;
        for (const auto& s : src.states) {
            l.names.push_back(StateNames{StringToHash(src.name + "." + s.name), StringToHash(s.name), StringToHash(s.tag)});
            std::vector<std::unique_ptr<StateMachineBehaviour>> copies;
            for (const auto& b : s.behaviours) copies.push_back(b ? b->Clone() : nullptr);
            l.behaviours.push_back(std::move(copies));
        }
        if (oldLayers && oldBase && li < oldLayers->size() && li < oldBase->layers.size()) {
            const Layer& old = (*oldLayers)[li];
            const auto& oldStates = oldBase->layers[li].states;
            l.weight = old.weight;
            if (old.started && old.current >= 0 && static_cast<std::size_t>(old.current) < oldStates.size()) {
                // Indices may have moved, so the state is found again by name: one at index 2 may
                // now be at 5. It keeps its time and gets no new enter callback, because started
                // is set. If the name is gone, the layer starts in its default state.
                const int kept = src.FindStateIndex(oldStates[static_cast<std::size_t>(old.current)].name);
                if (kept >= 0) {
                    l.current = kept;
                    l.time = old.time;
                    l.started = true;
                    // Events at exactly the kept time belong to an earlier advance, so the next
                    // one must not include its starting point.
                    l.currentFromStart = false;
                }
            }
        }
        m_Layers.push_back(std::move(l));
    }
}

// ---- parameters -------------------------------------------------------------------------

void Animator::ReportOnce(const std::string& key, const std::string& message) const
{
    if (!m_Reported.insert(key).second) return;
    Log::Warning("Animator on '" + (gameObject() ? gameObject()->name : std::string("?")) + "': " + message);
}

// The first parameter of that name decides: a type mismatch is reported and ends the search. Null
// makes the setters do nothing and the getters return zero or false. The const_cast lets both
// share this one lookup.
Animator::Param* Animator::FindParam(std::string_view name, AnimatorControllerParameterType type, const char* op) const
{
    for (const auto& p : m_Params) {
        if (p.name != name) continue;
        if (p.type != type) {
            ReportOnce(std::string("type:") + std::string(name),
                       std::string(op) + ": parameter '" + std::string(name) + "' is a " + TypeName(p.type) + ", not a " +
                           TypeName(type));
            return nullptr;
        }
        return const_cast<Param*>(&p);
    }
    ReportOnce(std::string("param:") + std::string(name),
               std::string(op) + ": parameter '" + std::string(name) + "' does not exist");
    return nullptr;
}

// Goes from the hash to the stored name and on through the lookup by name, so the type check and
// its warning are the same for both.
Animator::Param* Animator::FindParam(int id, AnimatorControllerParameterType type, const char* op) const
{
    auto it = m_ParamByHash.find(id);
    if (it == m_ParamByHash.end()) {
        ReportOnce("id:" + std::to_string(id), std::string(op) + ": parameter hash " + std::to_string(id) + " does not exist");
        return nullptr;
    }
    return FindParam(m_Params[it->second].name, type, op);
}

bool Animator::HasParameter(std::string_view name) const
{
    return std::any_of(m_Params.begin(), m_Params.end(), [&](const Param& p) { return p.name == name; });
}

// Setters only store the value. Transitions read it when their layer is next tested, which for a
// call from a callback may still be in the current update.
void Animator::SetFloat(std::string_view name, float value)
{
    if (Param* p = FindParam(name, AnimatorControllerParameterType::Float, "SetFloat")) p->f = value;
}
void Animator::SetFloat(int id, float value)
{
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Float, "SetFloat")) p->f = value;
}
float Animator::GetFloat(std::string_view name) const
{
    const Param* p = FindParam(name, AnimatorControllerParameterType::Float, "GetFloat");
    return p ? p->f : 0.0f;
}
float Animator::GetFloat(int id) const
{
    const Param* p = FindParam(id, AnimatorControllerParameterType::Float, "GetFloat");
    return p ? p->f : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value)
{
    if (Param* p = FindParam(name, AnimatorControllerParameterType::Bool, "SetBool")) p->b = value;
}
void Animator::SetBool(int id, bool value)
{
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Bool, "SetBool")) p->b = value;
}
bool Animator::GetBool(std::string_view name) const
{
    const Param* p = FindParam(name, AnimatorControllerParameterType::Bool, "GetBool");
    return p ? p->b : false;
}
bool Animator::GetBool(int id) const
{
    const Param* p = FindParam(id, AnimatorControllerParameterType::Bool, "GetBool");
    return p ? p->b : false;
}
void Animator::SetInteger(std::string_view name, int value)
{
    if (Param* p = FindParam(name, AnimatorControllerParameterType::Int, "SetInteger")) p->i = value;
}
void Animator::SetInteger(int id, int value)
{
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Int, "SetInteger")) p->i = value;
}
int Animator::GetInteger(std::string_view name) const
{
    const Param* p = FindParam(name, AnimatorControllerParameterType::Int, "GetInteger");
    return p ? p->i : 0;
}
int Animator::GetInteger(int id) const
{
    const Param* p = FindParam(id, AnimatorControllerParameterType::Int, "GetInteger");
    return p ? p->i : 0;
}
// A trigger uses the same field as a bool. It stays set over any number of updates until a
// transition that names it is taken or ResetTrigger is called.
void Animator::SetTrigger(std::string_view name)
{
    if (Param* p = FindParam(name, AnimatorControllerParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::SetTrigger(int id)
{
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(std::string_view name)
{
    if (Param* p = FindParam(name, AnimatorControllerParameterType::Trigger, "ResetTrigger")) p->b = false;
}
void Animator::ResetTrigger(int id)
{
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Trigger, "ResetTrigger")) p->b = false;
}

// ---- states -----------------------------------------------------------------------------

const AnimatorState* Animator::StateAt(int layerIndex, int state) const
{
    if (!m_Base || layerIndex < 0 || static_cast<std::size_t>(layerIndex) >= m_Base->layers.size()) return nullptr;
    const auto& states = m_Base->layers[static_cast<std::size_t>(layerIndex)].states;
    if (state < 0 || static_cast<std::size_t>(state) >= states.size()) return nullptr;
    return &states[static_cast<std::size_t>(state)];
}

// The clip is resolved through m_Controller, not m_Base, which is what lets an override controller
// replace a state's motion.
std::shared_ptr<AnimationClip> Animator::ClipOf(const AnimatorState& state) const
{
    if (!state.motion) return nullptr;
    return m_Controller ? m_Controller->ResolveClip(state.motion) : state.motion;
}

// Length in seconds. A state without motion counts as one second long; a motion that resolves to
// no clip gives 0, so callers that divide must handle that.
float Animator::LengthOf(const AnimatorState& state) const
{
    auto clip = ClipOf(state);
    if (!state.motion) return 1.0f;
    return clip ? clip->length : 0.0f;
}

// Builds a snapshot; a state that does not exist gives a default one. The stored names are indexed
// with the controller's state index, so the two layouts must match.
AnimatorStateInfo Animator::MakeInfo(int layerIndex, int state, float time) const
{
    AnimatorStateInfo info;
    const AnimatorState* s = StateAt(layerIndex, state);
    if (s == nullptr) return info;
    const StateNames& n = m_Layers[static_cast<std::size_t>(layerIndex)].names[static_cast<std::size_t>(state)];
    info.fullPathHash = n.full;
    info.shortNameHash = n.shortName;
    info.tagHash = n.tag;
    info.normalizedTime = time;
    const auto clip = ClipOf(*s);
    info.length = !s->motion ? 1.0f : clip ? clip->length : 0.0f;
    info.speed = s->speed;
    info.loop = clip && clip->isLooping;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const
{
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        ReportOnce("layer:" + std::to_string(layerIndex), "layer " + std::to_string(layerIndex) + " does not exist");
        return {};
    }
    const Layer& l = m_Layers[static_cast<std::size_t>(layerIndex)];
    // Before the first update the answer is the default state at time 0, although it has not been
    // entered yet.
    if (!l.started) {
        const int def = m_Base->layers[static_cast<std::size_t>(layerIndex)].DefaultStateIndex();
        return MakeInfo(layerIndex, def, 0.0f);
    }
    return MakeInfo(layerIndex, l.current, l.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const
{
    if (layerIndex < 0 || layerIndex >= layerCount()) return {};
    const Layer& l = m_Layers[static_cast<std::size_t>(layerIndex)];
    // Having no next state is normal outside a blend, so it gives a default info without a
    // warning.
    if (l.next < 0) return {};
    return MakeInfo(layerIndex, l.next, l.nextTime);
}

// A next state is the sole mark of a blend under way. A CrossFade that is still pending does not
// count.
bool Animator::IsInTransition(int layerIndex) const
{
    if (layerIndex < 0 || layerIndex >= layerCount()) return false;
    return m_Layers[static_cast<std::size_t>(layerIndex)].next >= 0;
}

bool Animator::HasState(int layerIndex, int stateHash) const
{
    if (layerIndex < 0 || layerIndex >= layerCount()) return false;
    for (const auto& n : m_Layers[static_cast<std::size_t>(layerIndex)].names) {
        if (n.full == stateHash || n.shortName == stateHash) return true;
    }
    return false;
}

std::string Animator::GetLayerName(int layerIndex) const
{
    if (!m_Base || layerIndex < 0 || layerIndex >= layerCount()) return {};
    return m_Base->layers[static_cast<std::size_t>(layerIndex)].name;
}

// An unknown name gives -1, which Play and CrossFade read as a search through all layers.
int Animator::GetLayerIndex(std::string_view layerName) const
{
    if (!m_Base) return -1;
    for (std::size_t i = 0; i < m_Base->layers.size(); ++i) {
        if (m_Base->layers[i].name == layerName) return static_cast<int>(i);
    }
    return -1;
}

float Animator::GetLayerWeight(int layerIndex) const
{
    if (layerIndex < 0 || layerIndex >= layerCount()) return 0.0f;
    return m_Layers[static_cast<std::size_t>(layerIndex)].weight;
}

void Animator::SetLayerWeight(int layerIndex, float weight)
{
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        ReportOnce("layer:" + std::to_string(layerIndex), "layer " + std::to_string(layerIndex) + " does not exist");
        return;
    }
    // NaN is turned into 0 before clamping, so the stored weight is a number from 0 to 1. A weight
    // of 0 does not pause the layer: its states still advance and fire events.
    m_Layers[static_cast<std::size_t>(layerIndex)].weight = std::isnan(weight) ? 0.0f : Mathf::Clamp01(weight);
}

// layer is both input and output: a negative value searches all layers in order and returns the
// layer of the first match, any other value searches that layer alone. Layer 5 of 2 gives the
// range 5 to 2, so nothing is searched and the result is -1. On failure layer is left as it was.
int Animator::FindStateInLayers(int stateHash, int& layer) const
{
    const int from = layer < 0 ? 0 : layer;
    const int to = layer < 0 ? layerCount() : std::min(layer + 1, layerCount());
    for (int li = from; li < to; ++li) {
        const auto& names = m_Layers[static_cast<std::size_t>(li)].names;
        for (std::size_t s = 0; s < names.size(); ++s) {
            if (names[s].shortName == stateHash || names[s].full == stateHash) {
                layer = li;
                return static_cast<int>(s);
            }
        }
    }
    return -1;
}

// Records the request without running callbacks. A layer holds one request, so the latest replaces
// the one before.
void Animator::RequestState(int layer, int state, float time, float durationSeconds, bool keepIfPlaying)
{
    Layer& l = m_Layers[static_cast<std::size_t>(layer)];
    // Play without a start time must not restart what already plays, be it the settled current
    // state or the target of a blend. If a request for another state is waiting, this one still
    // replaces it, and the state then starts again from 0.
    if (keepIfPlaying) {
        const bool playing = (l.started && l.current == state && l.next < 0) || l.next == state;
        if (playing && !l.pending.active) return;
        if (l.pending.active && l.pending.state == state) return;
        // The caller passed kKeepTime as a marker, not as a time, so a real start time takes its
        // place.
        time = 0.0f;
    }
    l.pending = Pending{state, time, durationSeconds, true};
}

// State info read right after this call still shows the old state, as the change comes when the
// layer next applies its request. The duration of 0 makes it a cut instead of a blend.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime)
{
    int li = layer;
    const int s = FindStateInLayers(StringToHash(stateName), li);
    if (s < 0) {
        ReportOnce("state:" + std::string(stateName), "Play: state '" + std::string(stateName) + "' could not be found");
        return;
    }
    RequestState(li, s, normalizedTime, 0.0f, normalizedTime == kKeepTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime)
{
    int li = layer;
    const int s = FindStateInLayers(stateNameHash, li);
    if (s < 0) {
        ReportOnce("statehash:" + std::to_string(stateNameHash),
                   "Play: state hash " + std::to_string(stateNameHash) + " could not be found");
        return;
    }
    RequestState(li, s, normalizedTime, 0.0f, normalizedTime == kKeepTime);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset)
{
    int li = layer;
    const int s = FindStateInLayers(StringToHash(stateName), li);
    if (s < 0) {
        ReportOnce("state:" + std::string(stateName), "CrossFade: state '" + std::string(stateName) + "' could not be found");
        return;
    }
    const Layer& l = m_Layers[static_cast<std::size_t>(li)];
    const int from = l.started ? l.current : m_Base->layers[static_cast<std::size_t>(li)].DefaultStateIndex();
    const AnimatorState* src = StateAt(li, from);
    // The duration is a fraction of the source state's length: 0.25 from a state of 2 seconds
    // blends for 0.5 seconds. During a blend the length is that of the state fading out. A source
    // without a usable length gives 0, which means a cut.
    const float seconds = std::max(0.0f, normalizedTransitionDuration) * (src ? LengthOf(*src) : 0.0f);
    RequestState(li, s, normalizedTimeOffset == kKeepTime ? 0.0f : normalizedTimeOffset, seconds, false);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer,
                                    float normalizedTimeOffset)
{
    int li = layer;
    const int s = FindStateInLayers(StringToHash(stateName), li);
    if (s < 0) {
        ReportOnce("state:" + std::string(stateName),
                   "CrossFadeInFixedTime: state '" + std::string(stateName) + "' could not be found");
        return;
    }
    // The duration is already in seconds, so the source state plays no part. A negative one
    // becomes 0, which is handled as a cut.
    RequestState(li, s, normalizedTimeOffset, std::max(0.0f, fixedTransitionDuration), false);
}

// ---- update -----------------------------------------------------------------------------

void Animator::Update(float deltaTime)
{
    // A callback may call Update on its own animator; the nested call does nothing, so the layer
    // walk is not entered twice.
    if (m_Updating) return;
    if (!m_Base) return;
    if (!LayoutMatches()) {
        // The controller was edited after this animator took it.
        auto oldParams = m_Params;
        // The old state indices can no longer be matched to names, so all layers restart, while
        // parameters keep their values. They are passed as a copy because the rebuild clears
        // m_Params first.
        RebuildLayout(oldParams, nullptr, nullptr);
    }
    // A deltaTime that is not finite counts as 0, because a single NaN would stay in the state
    // times for good. A negative speed runs states backwards.
    const float dt = std::isfinite(deltaTime) ? deltaTime * speed : 0.0f;
    m_Updating = true;
    for (int li = 0; li < layerCount(); ++li) UpdateLayer(li, dt);
    m_Updating = false;
    // Applied only after m_Updating is off and the walk is over, when no reference into m_Layers
    // is in use.
    if (m_HasPendingController) {
        m_HasPendingController = false;
        ApplyController(std::move(m_PendingController));
        m_PendingController.reset();
    }
}

// One step of one layer. A state entered by request is advanced in this same step, while one
// reached by a transition first advances in the next update, because transitions are tested after
// the advance.
void Animator::UpdateLayer(int li, float dt)
{
    const AnimatorControllerLayer& def = m_Base->layers[static_cast<std::size_t>(li)];
    if (def.states.empty()) return;
    {
        Layer& l = m_Layers[static_cast<std::size_t>(li)];
        if (!l.started) {
            l.started = true;
            l.current = def.DefaultStateIndex();
            l.time = 0.0f;
            // A pending blend is not taken here: the default state is entered first, so that the
            // blend has a source.
            if (l.pending.active && l.pending.duration <= 0.0f) {
                // Played before the first update: start there instead of in the default state.
                l.current = l.pending.state;
                l.time = l.pending.time;
                l.pending.active = false;
            }
            // Lets the first advance include its starting point. Without it, an event at exactly
            // time 0 would be missed, as the normal test wants events after the start.
            l.currentFromStart = true;
            Enter(li, l.current);
            // Marks the state so that it does not get OnStateUpdate in the same step as
            // OnStateEnter.
            m_Layers[static_cast<std::size_t>(li)].currentJustEntered = true;
        }
    }
    ApplyPending(li);

    auto advance = [&](int state, float& time) {
        const AnimatorState* s = StateAt(li, state);
        if (s == nullptr) return;
        float length = LengthOf(*s);
        // Written as a negation so that NaN is caught along with zero and negative lengths. Time
        // is counted in clip lengths and is not wrapped: a dt of 0.1 at state speed 2 in a clip of
        // 4 seconds adds 0.05, and 2.5 is halfway through the third pass.
        if (!(length > 0.0f)) length = 1.0f;
        time += dt * s->speed / length;
    };

    Layer* l = &m_Layers[static_cast<std::size_t>(li)];
    // The time before the advance is kept because events and exit times are judged on the whole
    // interval. The new time is stored before events fire, so a handler that asks for state info
    // sees the advanced value.
    const float prevTime = l->time;
    const bool prevFromStart = l->currentFromStart;
    advance(l->current, l->time);
    l->currentFromStart = false;
    FireEvents(li, l->current, prevTime, l->time, prevFromStart);

    l = &m_Layers[static_cast<std::size_t>(li)];
    if (l->next >= 0) {
        const float prevNext = l->nextTime;
        const bool nextFromStart = l->nextFromStart;
        advance(l->next, l->nextTime);
        l->nextFromStart = false;
        // The blend clock runs forward even when speed is negative; otherwise such a blend would
        // never end. It follows the animator's speed but not that of either state.
        l->transitionElapsed += std::fabs(dt);
        FireEvents(li, l->next, prevNext, l->nextTime, nextFromStart);
        l = &m_Layers[static_cast<std::size_t>(li)];
        // A blend of 0.25 seconds at a dt of 0.1 ends in its third step, at 0.3. The target
        // becomes current and next is cleared before Exit runs, so the exit callback already sees
        // the blend finished.
        if (l->next >= 0 && l->transitionElapsed >= l->transitionDuration) {
            const int old = l->current;
            const float oldTime = l->time;
            l->current = l->next;
            l->time = l->nextTime;
            l->currentJustEntered = l->nextJustEntered;
            l->next = -1;
            Exit(li, old, oldTime);
        }
    } else {
        // Transitions are tested only outside a blend, so just a request can cut one short. When a
        // blend ends in this step, testing resumes in the next update.
        TryTransitions(li, prevTime, prevFromStart);
    }

    l = &m_Layers[static_cast<std::size_t>(li)];
    // A request made during this step replaces the state at the start of the next one, so the
    // state about to be left gets no update callback.
    if (l->pending.active) return;
    const bool skipCurrent = l->currentJustEntered;
    const bool skipNext = l->nextJustEntered;
    l->currentJustEntered = false;
    l->nextJustEntered = false;
    const int current = l->current;
    const int next = l->next;
    if (!skipCurrent) RunCallbacks(li, current, m_Layers[static_cast<std::size_t>(li)].time, Callback::Update);
    if (next >= 0 && !skipNext) RunCallbacks(li, next, m_Layers[static_cast<std::size_t>(li)].nextTime, Callback::Update);
}

void Animator::ApplyPending(int li)
{
    // Callbacks may request again; each request replaces the one before, bounded against a loop.
    for (int round = 0; round < 8; ++round) {
        Layer& l = m_Layers[static_cast<std::size_t>(li)];
        if (!l.pending.active) return;
        // The request is copied and cleared before callbacks run, so one they make can be told
        // apart and is taken in the next round. One still left after eight rounds waits for the
        // next update.
        const Pending p = l.pending;
        l.pending.active = false;
        if (p.duration > 0.0f) {
            if (l.next >= 0) {
                // A new blend replaces the one under way: its target becomes the source.
                const int old = l.current;
                const float oldTime = l.time;
                l.current = l.next;
                l.time = l.nextTime;
                l.next = -1;
                Exit(li, old, oldTime);
                // The exit callback asked for something else, so this blend is given up before its
                // target is entered.
                if (m_Layers[static_cast<std::size_t>(li)].pending.active) continue;
            }
            BeginTransition(li, p.state, p.time, p.duration);
        } else {
            // In a blend both states have been entered, so both must be exited. The target leaves
            // first, then the source, and only then is the new state entered.
            if (l.next >= 0) {
                const int n = l.next;
                const float nt = l.nextTime;
                l.next = -1;
                Exit(li, n, nt);
            }
            Layer& again = m_Layers[static_cast<std::size_t>(li)];
            const int old = again.current;
            const float oldTime = again.time;
            Exit(li, old, oldTime);
            Layer& after = m_Layers[static_cast<std::size_t>(li)];
            // The new state is set only after Exit, so exit callbacks still see the old one as
            // current. Playing the current state again therefore exits and re-enters it.
            after.current = p.state;
            after.time = p.time;
            after.currentFromStart = true;
            Enter(li, p.state);
            m_Layers[static_cast<std::size_t>(li)].currentJustEntered = true;
        }
    }
}

// The animator's parameters are laid out in the controller's order, so the index a condition
// remembers holds for every animator of that controller.
const Animator::Param* Animator::ConditionParam(const AnimatorCondition& c) const
{
    const int cached = c.resolvedParameter;
    // The name is compared as well, so an index left from another layout falls through to the
    // search, which stores the right one.
    if (cached >= 0 && static_cast<std::size_t>(cached) < m_Params.size()
        && m_Params[static_cast<std::size_t>(cached)].name == c.parameter) {
        return &m_Params[static_cast<std::size_t>(cached)];
    }
    for (std::size_t i = 0; i < m_Params.size(); ++i) {
        if (m_Params[i].name == c.parameter) {
            c.resolvedParameter = static_cast<int>(i);
            return &m_Params[i];
        }
    }
    return nullptr;
}

// All conditions must hold, and an empty list holds at once. A condition on an unknown parameter
// fails the transition instead of being skipped.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const
{
    for (const auto& c : t.conditions) {
        const Param* p = ConditionParam(c);
        if (p == nullptr) {
            ReportOnce("cond:" + c.parameter, "a transition tests parameter '" + c.parameter + "', which does not exist");
            return false;
        }
        // Each type is given both as a number and as a flag, so any mode works on any type: If
        // holds for an int of 3, and Greater with threshold 0.5 holds for a bool that is set.
        float value = 0.0f;
        bool flag = false;
        switch (p->type) {
        case AnimatorControllerParameterType::Float: value = p->f; flag = p->f != 0.0f; break;
        case AnimatorControllerParameterType::Int: value = static_cast<float>(p->i); flag = p->i != 0; break;
        case AnimatorControllerParameterType::Bool:
        case AnimatorControllerParameterType::Trigger: value = p->b ? 1.0f : 0.0f; flag = p->b; break;
        }
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = flag; break;
        case AnimatorConditionMode::IfNot: ok = !flag; break;
        case AnimatorConditionMode::Greater: ok = value > c.threshold; break;
        case AnimatorConditionMode::Less: ok = value < c.threshold; break;
        case AnimatorConditionMode::Equals:
            // Ints are compared as ints with the threshold rounded, so a threshold of 1.9999
            // matches 2, and large ints lose nothing by conversion to float.
            ok = p->type == AnimatorControllerParameterType::Int ? p->i == static_cast<int>(std::lround(c.threshold))
                                                                : value == c.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            ok = p->type == AnimatorControllerParameterType::Int ? p->i != static_cast<int>(std::lround(c.threshold))
                                                                : value != c.threshold;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears the triggers this transition names, whatever the mode of the condition. It runs only for
// a transition that is taken, so a trigger whose other conditions fail stays set for later.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t)
{
    for (const auto& c : t.conditions) {
        for (auto& p : m_Params) {
            if (p.name == c.parameter && p.type == AnimatorControllerParameterType::Trigger) p.b = false;
        }
    }
}

// Takes at most one transition, the first that passes. Those from any state come before the
// state's own, so list order is priority.
bool Animator::TryTransitions(int li, float prevTime, bool includePrev)
{
    const AnimatorControllerLayer& def = m_Base->layers[static_cast<std::size_t>(li)];
    Layer& l = m_Layers[static_cast<std::size_t>(li)];
    const int current = l.current;
    const AnimatorState* state = StateAt(li, current);
    if (state == nullptr) return false;
    const auto clip = ClipOf(*state);
    const float length = !state->motion ? 1.0f : clip ? clip->length : 0.0f;
    const bool looping = clip && clip->isLooping;

    auto tryOne = [&](const AnimatorStateTransition& t, bool anyState) {
        const int dest = def.DestinationIndex(t);
        if (dest < 0) {
            ReportOnce("dest:" + t.destinationState, "a transition leads to state '" + t.destinationState +
                                                         "', which does not exist");
            return false;
        }
        // Without this check, a transition from any state would restart its own target in each
        // update for as long as its conditions held.
        if (anyState && dest == current && !t.canTransitionToSelf) return false;
        // An empty condition list always holds, so a transition with no exit time either would
        // fire at once; it is ignored instead.
        if (!anyState && t.conditions.empty() && !t.hasExitTime) return false;
        // On a looping clip with an exit time below 1, the point must be passed in this very
        // advance. With exit time 0.75, a condition that becomes true at 0.8 waits until 1.75.
        if (t.hasExitTime && !ExitTimeReached(prevTime, m_Layers[static_cast<std::size_t>(li)].time, t.exitTime,
                                              looping, includePrev)) {
            return false;
        }
        if (!ConditionsHold(t)) return false;
        // Must come before BeginTransition, whose callbacks may set the same trigger again;
        // clearing afterwards would lose that new one.
        ConsumeTriggers(t);
        // A duration that is not fixed is a fraction of the source's length: 0.1 in a clip of 3
        // seconds gives 0.3 seconds.
        const float seconds = t.hasFixedDuration ? t.duration : t.duration * length;
        BeginTransition(li, dest, t.offset, std::max(0.0f, seconds));
        return true;
    };

    for (const auto& t : def.anyStateTransitions) {
        if (tryOne(t, true)) return true;
    }
    for (const auto& t : state->transitions) {
        if (tryOne(t, false)) return true;
    }
    return false;
}

// With no duration the source exits before the destination enters. In a blend the order is
// reversed: the destination enters now as next, and the source exits when UpdateLayer ends the
// blend, so for a while both are active.
void Animator::BeginTransition(int li, int destination, float offset, float durationSeconds)
{
    Layer& l = m_Layers[static_cast<std::size_t>(li)];
    if (durationSeconds <= 0.0f) {
        const int old = l.current;
        const float oldTime = l.time;
        Exit(li, old, oldTime);
        Layer& after = m_Layers[static_cast<std::size_t>(li)];
        after.current = destination;
        after.time = offset;
        after.currentFromStart = true;
        Enter(li, destination);
        m_Layers[static_cast<std::size_t>(li)].currentJustEntered = true;
        return;
    }
    l.next = destination;
    l.nextTime = offset;
    l.nextFromStart = true;
    l.transitionElapsed = 0.0f;
    l.transitionDuration = durationSeconds;
    Enter(li, destination);
    m_Layers[static_cast<std::size_t>(li)].nextJustEntered = true;
}

void Animator::Enter(int li, int state)
{
    const Layer& l = m_Layers[static_cast<std::size_t>(li)];
    // The target of a blend is entered while it is still next, so its time is in nextTime. That is
    // why callers set the state and its time before they call Enter.
    const float time = l.next == state ? l.nextTime : l.time;
    RunCallbacks(li, state, time, Callback::Enter);
}

void Animator::Exit(int li, int state, float time) { RunCallbacks(li, state, time, Callback::Exit); }

void Animator::RunCallbacks(int li, int state, float time, Callback which)
{
    if (state < 0) return;
    // Taken once before the loop, so all behaviours of the state get the same info even if one of
    // them changes something.
    const AnimatorStateInfo info = MakeInfo(li, state, time);
    auto& list = m_Layers[static_cast<std::size_t>(li)].behaviours;
    if (static_cast<std::size_t>(state) >= list.size()) return;
    // Index loop: the list of a state does not change during an update, but stay safe.
    for (std::size_t i = 0; i < list[static_cast<std::size_t>(state)].size(); ++i) {
        StateMachineBehaviour* b = list[static_cast<std::size_t>(state)][i].get();
        if (b == nullptr) continue;
        switch (which) {
        case Callback::Enter: Runtime::Invoke(this, "OnStateEnter", [&] { b->OnStateEnter(*this, info, li); }); break;
        case Callback::Update: Runtime::Invoke(this, "OnStateUpdate", [&] { b->OnStateUpdate(*this, info, li); }); break;
        case Callback::Exit: Runtime::Invoke(this, "OnStateExit", [&] { b->OnStateExit(*this, info, li); }); break;
        }
    }
}

// Fires the events after from and up to and including to, so one on the border of two updates
// fires once. On a state's first advance from is included too.
void Animator::FireEvents(int li, int state, float from, float to, bool includeFrom)
{
    const AnimatorState* s = StateAt(li, state);
    // Standing still or running backwards fires nothing. The exception is a first advance of zero
    // length, which still fires the events at the starting point.
    if (s == nullptr || !(to > from || (includeFrom && to >= from))) return;
    const auto clip = ClipOf(*s);
    // Having no motion is normal and stays silent; a motion that resolves to no clip is reported.
    if (s->motion && !clip) {
        ReportOnce("clip:" + s->motion->name, "state '" + s->name + "' has no clip");
        return;
    }
    if (!clip || clip->events.empty()) return;
    if (!clip->isLooping) {
        // Time keeps growing after a clip that does not loop has ended, so both ends are capped at
        // 1: going from 0.9 to 1.3 fires events up to 1, and later advances fire none.
        const float a = std::min(from, 1.0f);
        const float b = std::min(to, 1.0f);
        // A state started at or past its end still fires the events at exactly 1 on its first
        // advance.
        if (a >= 1.0f && !(includeFrom && a == 1.0f)) return;
        auto due = [&](const AnimationEvent& e) {
            const bool after = includeFrom ? e.normalizedTime >= a : e.normalizedTime > a;
            return after && e.normalizedTime <= b;
        };
        // Most advances pass no event: copy the list (a handler may edit the clip) only when one is due.
        if (std::none_of(clip->events.begin(), clip->events.end(), due)) return;
        const std::vector<AnimationEvent> events = clip->events;
        for (const auto& e : events) {
            if (due(e)) DispatchEvent(e);
        }
        return;
    }
    const float firstPass = std::floor(from);
    // Caps the passes fired in one update, so a huge step over a short clip stays bounded: going
    // from 3.2 to 40.5 covers passes 3 to 19, and events of later passes are dropped.
    const float lastPass = std::min(std::floor(to), firstPass + kMaxEventPassesPerUpdate);
    auto due = [&](const AnimationEvent& e, float pass) {
        // Each pass has its own instance of the event: going from 0.8 to 2.1, an event at 0.9
        // fires at 0.9 and 1.9, but not at 2.9.
        const float at = pass + e.normalizedTime;
        const bool after = includeFrom ? at >= from : at > from;
        return after && at <= to;
    };
    bool any = false;
    for (float pass = firstPass; pass <= lastPass && !any; pass += 1.0f) {
        for (const auto& e : clip->events) any = any || due(e, pass);
    }
    if (!any) return;
    const std::vector<AnimationEvent> events = clip->events;
    // Passes form the outer loop so that events come in time order across the loop point, given a
    // list sorted as AddEvent keeps it.
    for (float pass = firstPass; pass <= lastPass; pass += 1.0f) {
        for (const auto& e : events) {
            if (due(e, pass)) DispatchEvent(e);
        }
    }
}

void Animator::DispatchEvent(const AnimationEvent& event)
{
    GameObject* go = gameObject();
    if (go == nullptr) return;
    // Receivers are collected as Refs before any handler runs, because a handler may add, remove
    // or destroy components while the event is being delivered.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->Components()) {
        if (dynamic_cast<AnimationEventTarget*>(c.get()) != nullptr) targets.emplace_back(c.get());
    }
    bool handled = false;
    for (const auto& ref : targets) {
        Component* c = ref.Get();
        // An earlier handler may have destroyed this component.
        if (c == nullptr) continue;
        auto* target = dynamic_cast<AnimationEventTarget*>(c);
        bool answered = true;   // a handler that throws did exist
        Runtime::Invoke(c, "Animation event", [&] { answered = target->InvokeAnimationEvent(event); });
        // Delivery does not stop at the first answer; each receiver is offered the event, and one
        // answer is enough to prevent the warning.
        handled = handled || answered;
    }
    if (!handled) {
        ReportOnce("event:" + event.functionName,
                   "clip event '" + event.functionName + "' has no receiver on the object");
    }
}

} // namespace Engine
