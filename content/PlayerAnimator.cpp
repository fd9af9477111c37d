/*
 * Builds the player's animation state machine as data, plus the per-equipment variants and a small
 * noise synthesiser for sounds. Gameplay sets named parameters, transitions test them to pick a
 * state, and behaviours attached to some states raise events as the clip plays. The base layer
 * holds movement and whole-body actions, while a second layer holds attack, reload and weapon
 * change, so these can play over movement. Parameters, states and events are tied together by
 * plain strings, so a renamed one must be changed wherever it is used.
 */
#include "content/PlayerAnimator.h"

#include "core/items/IItem.h"
#include "core/types/EnumText.h"
#include "game/player/AnimStateEvents.h"
#include "game/player/AnimatorEvent_ProgressTrigger.h"

#include <cmath>

namespace Content {

namespace {

using namespace Engine;
using Mode = AnimatorConditionMode;

// Attaches an event to a state that leaves at exit time 1.0. With the mark at 0.95, a 0.6 second
// clip raises it after 0.57 seconds. The integer lets several states share one event name and
// still be told apart.
void EndEvent(AnimatorState& state, const std::string& name, bool passInteger = false, int value = 0)
{
    auto* end = state.AddStateMachineBehaviour<AnimatorEvent_ProgressTrigger>();
    end->EventName = name;
    end->UpdateEvent = true;
    // Just before the exit, so an interrupted animation raises nothing.
    end->UpdateRaisePercentage = {0.95f};
    end->PassInteger = passInteger;
    end->IntegerValue = value;
}

void Footsteps(AnimatorState& state)
{
    auto* steps = state.AddStateMachineBehaviour<FootstepEvent>();
    // Two marks per cycle, half a cycle apart, matched by two metadata entries. In the 1.0 second
    // walk they fall at 0.25 and 0.75 seconds.
    steps->percentToStartDamageTrigger = {0.25f, 0.75f};
    steps->metadata = {-1, 1};
}

} // namespace

// The order is part of the contract: a name's position plus one is its "Emote" value, so Dance1 is
// 1 and Wave is 5. The clip lengths in the controller also go by position, so insert or reorder
// with care.
std::vector<std::string> PlayerEmoteNames() { return {"Dance1", "Dance2", "Spin", "Bow", "Wave"}; }

std::shared_ptr<AnimatorController> PlayerAnimatorController()
{
    auto c = std::make_shared<AnimatorController>();
    c->name = "PlayerAnimator";
    for (const char* f : {"currVelo", "hSpeed", "zSpeed", "ySpeed", "RunState", "positionState", "climbingDir"})
        c->AddFloat(f);
    for (const char* b : {"isGrounded", "isClimbing", "OnWater", "isJumpAnimWholeBody", "Attack", "IsAttackCanCharge",
                          "isAiming"})
        c->AddBool(b);
    c->AddInt("Emote");
    for (const char* t : {"Vault_High", "Vault_Low1", "isRolling", "KnockBack1", "KnockBack2", "KnockBack3",
                          "AttackTrigger", "isEmote", "ChangeWeapon", "Reload"})
        c->AddTrigger(t);

    // The references taken here are used after further states have been added, so this code
    // depends on AddState leaving earlier states where they are.
    auto& base = c->AddLayer("Base");
    auto& idle = base.AddState("Idle", MakeClip("Idle", 2.0f, true));
    auto& walk = base.AddState("Walk", MakeClip("Walk", 1.0f, true));
    auto& run = base.AddState("Run", MakeClip("Run", 0.7f, true));
    auto& crouch = base.AddState("CrouchWalk", MakeClip("CrouchWalk", 1.2f, true));
    auto& air = base.AddState("InAir", MakeClip("InAir", 1.0f, true));
    auto& climb = base.AddState("Climb", MakeClip("Climb", 1.0f, true));
    auto& swim = base.AddState("Swim", MakeClip("Swim", 1.5f, true));
    Footsteps(walk);
    Footsteps(run);
    Footsteps(crouch);

    // Speed decides whether to leave Idle and positionState decides where to: currVelo 2 with
    // positionState 1 leads to CrouchWalk, with positionState 0 to Walk. Both tests are strict, so
    // a value of exactly 0.5 picks neither.
    idle.AddTransition("Walk").AddCondition(Mode::Greater, "currVelo", 0.1f).AddCondition(Mode::Less, "positionState", 0.5f);
    idle.AddTransition("CrouchWalk").AddCondition(Mode::Greater, "currVelo", 0.1f).AddCondition(Mode::Greater, "positionState", 0.5f);
    walk.AddTransition("Idle").AddCondition(Mode::Less, "currVelo", 0.1f);
    walk.AddTransition("Run").AddCondition(Mode::Greater, "RunState", 0.5f);
    walk.AddTransition("CrouchWalk").AddCondition(Mode::Greater, "positionState", 0.5f);
    // Run has no direct way to CrouchWalk. It drops to Walk once RunState falls below 0.5, and
    // Walk then tests positionState.
    run.AddTransition("Walk").AddCondition(Mode::Less, "RunState", 0.5f);
    run.AddTransition("Idle").AddCondition(Mode::Less, "currVelo", 0.1f);
    crouch.AddTransition("Idle").AddCondition(Mode::Less, "currVelo", 0.1f);
    crouch.AddTransition("Walk").AddCondition(Mode::Less, "positionState", 0.5f);
    for (AnimatorState* ground : {&idle, &walk, &run, &crouch})
        ground->AddTransition("InAir").AddCondition(Mode::IfNot, "isGrounded");
    // Landing leads to Idle even at speed; Idle then moves on to Walk or CrouchWalk if currVelo is
    // above 0.1.
    air.AddTransition("Idle").AddCondition(Mode::If, "isGrounded");

    // isClimbing stays true for the whole climb, so without canTransitionToSelf = false the state
    // could keep re-entering itself and restart its clip. Swim needs the same for OnWater.
    base.AddAnyStateTransition("Climb").AddCondition(Mode::If, "isClimbing").canTransitionToSelf = false;
    climb.AddTransition("InAir").AddCondition(Mode::IfNot, "isClimbing");
    base.AddAnyStateTransition("Swim").AddCondition(Mode::If, "OnWater").canTransitionToSelf = false;
    swim.AddTransition("Idle").AddCondition(Mode::IfNot, "OnWater");

    struct Timed {
        const char* name;
        float length;
    };
    for (const Timed& v : {Timed{"Vault_High", 1.0f}, Timed{"Vault_Low1", 0.8f}}) {
        auto& state = base.AddState(v.name, MakeClip(v.name, v.length, false));
        // One string serves as state, clip and trigger name, so the entries in the table above
        // must match triggers declared at the top.
        base.AddAnyStateTransition(v.name).AddCondition(Mode::If, v.name);
        state.AddExitTimeTransition("Idle", 1.0f);
        EndEvent(state, std::string(v.name) + "_End");
    }
    auto& roll = base.AddState("Roll", MakeClip("Roll", 1.0f, false));
    base.AddAnyStateTransition("Roll").AddCondition(Mode::If, "isRolling");
    roll.AddExitTimeTransition("Idle", 1.0f);
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "KnockBack" + std::to_string(i);
        // The lengths grow with the strength: 0.6, 0.8 and 1.0 seconds for 1, 2 and 3. The same
        // number goes out with the shared KnockBack_End event.
        auto& state = base.AddState(name, MakeClip(name, 0.4f + 0.2f * static_cast<float>(i), false));
        base.AddAnyStateTransition(name).AddCondition(Mode::If, name);
        state.AddExitTimeTransition("Idle", 1.0f);
        EndEvent(state, "KnockBack_End", true, i);
    }
    const auto emotes = PlayerEmoteNames();
    for (std::size_t i = 0; i < emotes.size(); ++i) {
        const std::string name = "Anim_" + emotes[i];
        auto& state = base.AddState(name, MakeClip(name, i < 4 ? 4.0f : 2.0f, false));
        // Needs both the trigger and the matching number: isEmote with Emote at 3 starts
        // Anim_Spin. The + 1 leaves 0 free to mean no emote.
        base.AddAnyStateTransition(name)
            .AddCondition(Mode::If, "isEmote")
            .AddCondition(Mode::Equals, "Emote", static_cast<float>(i + 1));
        state.AddExitTimeTransition("Idle", 1.0f);
        // Moving cuts the emote short instead of waiting for the clip to end.
        state.AddTransition("Walk").AddCondition(Mode::Greater, "currVelo", 0.1f);
        state.AddStateMachineBehaviour<EmoteAnimEvent>();
    }

    auto& upper = c->AddLayer("UpperBody", 1.0f);
    auto& hold = upper.AddState("Hold", MakeClip("Hold", 1.0f, true));
    auto& attack = upper.AddState("Attack", MakeClip("Attack", 0.6f, false));
    // Starts a swing from whichever upper-body state is active, Reload included, whereas the held
    // "Attack" flag is tested only from Hold.
    upper.AddAnyStateTransition("Attack").AddCondition(Mode::If, "AttackTrigger");
    // Swings, bites and sips while the attack button is held: each pass applies once.
    hold.AddTransition("Attack").AddCondition(Mode::If, "Attack");
    attack.AddExitTimeTransition("Hold", 1.0f);
    attack.AddStateMachineBehaviour<DamageTriggerAnimEvent>();
    auto& reload = upper.AddState("Reload", MakeClip("Reload", 2.0f, false));
    upper.AddAnyStateTransition("Reload").AddCondition(Mode::If, "Reload");
    reload.AddExitTimeTransition("Hold", 1.0f);
    EndEvent(reload, "Reload_End");
    auto& change = upper.AddState("ChangeWeapon", MakeClip("ChangeWeapon", 0.4f, false));
    upper.AddAnyStateTransition("ChangeWeapon").AddCondition(Mode::If, "ChangeWeapon");
    change.AddExitTimeTransition("Hold", 1.0f);
    return c;
}

std::vector<std::shared_ptr<RuntimeAnimatorController>> PlayerEquipmentAnimators()
{
    // The overrides share this one base controller, so a change to its states or transitions
    // reaches the whole list.
    const std::shared_ptr<RuntimeAnimatorController> base = PlayerAnimatorController();
    std::vector<std::shared_ptr<RuntimeAnimatorController>> list;
    for (const auto& [type, name] : Global::Types::EnumTable<IItem::AnimType>::members) {
        auto over = std::make_shared<AnimatorOverrideController>(base);
        over->name = "Player_" + std::string(name);
        // Each family swings at its own pace: heavier bands take longer.
        const float length = 0.5f + 0.1f * static_cast<float>(static_cast<int>(type) / 100);
        over->SetOverride("Attack", MakeClip("Attack_" + std::string(name), length, false));
        list.push_back(std::move(over));
    }
    return list;
}

// Filters seeded noise and fades it out, so the same arguments give the same samples. Returns null
// if the clip can't be created, which callers have to handle.
std::shared_ptr<AudioClip> SynthClip(const std::string& name, float seconds, float pitch, unsigned seed)
{
    constexpr int frequency = 22050;
    const int samples = static_cast<int>(seconds * static_cast<float>(frequency));
    auto clip = AudioClip::Create(name, samples, 1, frequency);
    if (!clip) return nullptr;
    std::vector<float> data(static_cast<std::size_t>(samples));
    unsigned state = seed * 2654435761u + 1u;
    float low = 0.0f;
    const float smoothing = std::fmin(std::fmax(pitch, 0.01f), 1.0f);
    for (int i = 0; i < samples; ++i) {
        // Unsigned arithmetic wraps around by definition, and the generator relies on that.
        state = state * 1664525u + 1013904223u;
        // Takes the upper 24 bits, which a float holds exactly, and maps them to -1 up to just
        // below 1. A middle value of 2^23 gives 0.
        const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        // A simple low-pass filter: each sample moves part of the way towards the new noise value.
        // Smoothing 1 passes the noise through unchanged, while 0.1 follows slowly and sounds
        // duller.
        low += (white - low) * smoothing;
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        // The squared fade leaves a quarter of the level halfway through, so with the 0.6 gain no
        // sample there exceeds 0.15.
        data[static_cast<std::size_t>(i)] = low * (1.0f - t) * (1.0f - t) * 0.6f;
    }
    clip->SetData(data, 0);
    return clip;
}

} // namespace Content
