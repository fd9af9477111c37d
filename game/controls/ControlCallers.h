/*
 * Gives buttons one enumerated list of player operations, Call, and an Invoke that takes a value
 * of it, beside methods that can be called directly. Held actions such as shooting, running and
 * steering are split into a start and a stop entry, while crouch, jump, roll and aim have a start
 * entry alone. CallName gives the text for a value.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string_view>

class PlayerSetup;

// What the on-screen buttons call, each forwarded to the local player; the keys of the
// keyboard-and-mouse mode call the same operations.
class ControlCallers : public Engine::MonoBehaviour {
    QV_COMPONENT(ControlCallers)

public:
    // The operations a button can be bound to.
    enum class Call {
        // Being first it has the value 0, so a value-initialised Call is None.
        None,
        Interact,
        Shoot_Start,
        Shoot_Stop,
        Run_Start,
        Run_Stop,
        Crouch_Start,
        Jump_Start,
        Roll_Start,
        Reload,
        Aim_Start,
        Dive,
        Gas_Start,
        Gas_Stop,
        Reverse_Start,
        Reverse_Stop,
        Right_Start,
        Right_Stop,
        Left_Start,
        Left_Stop,
        Lights,
        Honk_Start,
        Honk_Stop,
        Exit,
        ChangeView,
        ViewCharacter,
        TogglePcMode,
    };

    void OnEnable() override;
    void Update() override;

    bool CheckIfCharacterExists();
    void Invoke(Call call);

    void Interact();
    void Shoot_Start();
    void Shoot_Stop();
    void Run_Start();
    void Run_Stop();
    void Crouch_Start();
    void Jump_Start();
    void Roll_Start();
    void Reload();
    void Aim_Start();
    void Dive();
    void Gas_Start();
    void Gas_Stop();
    void Reverse_Start();
    void Reverse_Stop();
    void Right_Start();
    void Right_Stop();
    void Left_Start();
    void Left_Stop();
    void Lights();
    // One method with a bool, where the enum has the two entries Honk_Start and Honk_Stop.
    void Honk(bool Toggle);
    void Exit();

private:
    Engine::Ref<PlayerSetup> playerSetup;
};

std::string_view CallName(ControlCallers::Call call);
