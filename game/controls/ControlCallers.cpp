/*
 * Carries out control operations on the player's movement, equipment, interaction and driving
 * components. Calls from outside and the keys polled in Update meet in Invoke, whose switch picks
 * the method to run. The player methods first make sure that a player setup is known, then fetch
 * the component they need, and do nothing when either is absent. The camera view and PC mode
 * operations go to the canvas manager instead and need no player.
 */
#include "game/controls/ControlCallers.h"

#include "combat/equipment/PlayerEquipment.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/interaction/PlayerInteract.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSetup.h"
#include "game/riding/PlayerDrive.h"
#include "ui/canvas/CanvasUIManager.h"

void ControlCallers::OnEnable()
{
    // An empty Instance leaves the earlier reference in place instead of clearing it.
    if (PlayerSetup::Instance) playerSetup = PlayerSetup::Instance;
}

// Looks for the player again on each call until one is found, so a player that appears after this
// component was enabled is picked up by the next operation. Once held, the reference is used
// without comparing it to Instance; only OnEnable replaces a reference that is still set.
bool ControlCallers::CheckIfCharacterExists()
{
    if (playerSetup) return true;
    if (!PlayerSetup::Instance) return false;
    playerSetup = PlayerSetup::Instance;
    return true;
}

namespace {

// These getters dereference the setup without a check, so call them only after
// CheckIfCharacterExists has returned true. The component they return may still be null.
PlayerMovement* Movement(const PlayerSetup* setup) { return setup->CharacterMovement.Get(); }
PlayerEquipment* Equipment(const PlayerSetup* setup) { return setup->CharacterEquipment.Get(); }
PlayerDrive* Drive(const PlayerSetup* setup) { return setup->CharacterDrive.Get(); }

} // namespace

// The action text is pasted behind the arrow, so it can carry its own arguments. The return leaves
// the method that uses the macro, which therefore has to return void. The do-while wrapper makes
// the whole expansion one statement.
#define QV_WITH(getter, action)                                                \
    do {                                                                       \
        if (!CheckIfCharacterExists()) return;                                 \
        if (auto* target = getter(playerSetup.Get())) target->action;          \
    } while (false)

void ControlCallers::Interact()
{
    if (!CheckIfCharacterExists()) return;
    // The interaction sits on the camera node; a hub without the reference is searched.
    PlayerInteract* interact = playerSetup->CharacterInteract.Get();
    if (interact == nullptr) interact = playerSetup->gameObject()->GetComponentInChildren<PlayerInteract>(true);
    if (interact != nullptr) interact->Interact();
}
void ControlCallers::Shoot_Start() { QV_WITH(Equipment, StartAttack()); }
void ControlCallers::Shoot_Stop() { QV_WITH(Equipment, StopAttack()); }
// Start and stop pass the wanted state explicitly, so neither depends on whether the player was
// running before.
void ControlCallers::Run_Start() { QV_WITH(Movement, RunToggle(true)); }
void ControlCallers::Run_Stop() { QV_WITH(Movement, RunToggle(false)); }
void ControlCallers::Crouch_Start() { QV_WITH(Movement, CrouchNow()); }
void ControlCallers::Jump_Start() { QV_WITH(Movement, JumpNow()); }
void ControlCallers::Roll_Start() { QV_WITH(Movement, RollNow()); }
void ControlCallers::Reload() { QV_WITH(Equipment, Reload()); }
void ControlCallers::Aim_Start() { QV_WITH(Equipment, ScopeAim()); }
void ControlCallers::Dive() { QV_WITH(Movement, DiveNow()); }
// Gas and reverse share one signed value: 1 forward, -1 backward, 0 on release. The latest event
// decides: pressing gas and then reverse sends 1, then -1, and letting go of either sends 0.
void ControlCallers::Gas_Start() { QV_WITH(Drive, Gas(1.0f)); }
void ControlCallers::Gas_Stop() { QV_WITH(Drive, Gas(0.0f)); }
void ControlCallers::Reverse_Start() { QV_WITH(Drive, Gas(-1.0f)); }
void ControlCallers::Reverse_Stop() { QV_WITH(Drive, Gas(0.0f)); }
// Steering uses the same scheme, with right positive and left negative.
void ControlCallers::Right_Start() { QV_WITH(Drive, Steer(1.0f)); }
void ControlCallers::Right_Stop() { QV_WITH(Drive, Steer(0.0f)); }
void ControlCallers::Left_Start() { QV_WITH(Drive, Steer(-1.0f)); }
void ControlCallers::Left_Stop() { QV_WITH(Drive, Steer(0.0f)); }
void ControlCallers::Lights() { QV_WITH(Drive, Lights()); }
void ControlCallers::Honk(bool Toggle) { QV_WITH(Drive, Honk(Toggle)); }
// Leaving goes through the same RideCar method, given no car.
void ControlCallers::Exit() { QV_WITH(Drive, RideCar(nullptr)); }

#undef QV_WITH

// A value without a case falls through the switch and does nothing, so a new operation needs a
// case here as well as a name in CallName.
void ControlCallers::Invoke(Call call)
{
    switch (call) {
    case Call::None: break;
    case Call::Interact: Interact(); break;
    case Call::Shoot_Start: Shoot_Start(); break;
    case Call::Shoot_Stop: Shoot_Stop(); break;
    case Call::Run_Start: Run_Start(); break;
    case Call::Run_Stop: Run_Stop(); break;
    case Call::Crouch_Start: Crouch_Start(); break;
    case Call::Jump_Start: Jump_Start(); break;
    case Call::Roll_Start: Roll_Start(); break;
    case Call::Reload: Reload(); break;
    case Call::Aim_Start: Aim_Start(); break;
    case Call::Dive: Dive(); break;
    case Call::Gas_Start: Gas_Start(); break;
    case Call::Gas_Stop: Gas_Stop(); break;
    case Call::Reverse_Start: Reverse_Start(); break;
    case Call::Reverse_Stop: Reverse_Stop(); break;
    case Call::Right_Start: Right_Start(); break;
    case Call::Right_Stop: Right_Stop(); break;
    case Call::Left_Start: Left_Start(); break;
    case Call::Left_Stop: Left_Stop(); break;
    case Call::Lights: Lights(); break;
    // Both horn operations share one method and differ only in the flag.
    case Call::Honk_Start: Honk(true); break;
    case Call::Honk_Stop: Honk(false); break;
    case Call::Exit: Exit(); break;
    case Call::ChangeView:
        if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->ChangeCameraView();
        break;
    case Call::ViewCharacter:
        if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->ChangeCameraViewPlayer();
        break;
    case Call::TogglePcMode:
        if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->TogglePcMode();
        break;
    }
}

void ControlCallers::Update()
{
    using Engine::Input;
    using Engine::KeyCode;
    // In PC mode the cursor is locked, so the keys stand in for the on-screen buttons.
    if (Input::GetKeyDown(KeyCode::Space)) Invoke(Call::Jump_Start);
    if (Input::GetKeyDown(KeyCode::C)) Invoke(Call::Crouch_Start);
    // Running lasts while the key is held, so this key needs both its down and its up event; the
    // other keys act once per press.
    if (Input::GetKeyDown(KeyCode::LeftShift)) Invoke(Call::Run_Start);
    if (Input::GetKeyUp(KeyCode::LeftShift)) Invoke(Call::Run_Stop);
    if (Input::GetKeyDown(KeyCode::Q)) Invoke(Call::Roll_Start);
    if (Input::GetKeyDown(KeyCode::R)) Invoke(Call::Reload);
    if (Input::GetKeyDown(KeyCode::V)) Invoke(Call::ChangeView);
}

// The returned view points at a string literal, so it stays valid for the whole run and the caller
// frees nothing.
std::string_view CallName(ControlCallers::Call call)
{
    using C = ControlCallers::Call;
    switch (call) {
    case C::None: return "None";
    case C::Interact: return "Interact";
    case C::Shoot_Start: return "Shoot_Start";
    case C::Shoot_Stop: return "Shoot_Stop";
    case C::Run_Start: return "Run_Start";
    case C::Run_Stop: return "Run_Stop";
    case C::Crouch_Start: return "Crouch_Start";
    case C::Jump_Start: return "Jump_Start";
    case C::Roll_Start: return "Roll_Start";
    case C::Reload: return "Reload";
    case C::Aim_Start: return "Aim_Start";
    case C::Dive: return "Dive";
    case C::Gas_Start: return "Gas_Start";
    case C::Gas_Stop: return "Gas_Stop";
    case C::Reverse_Start: return "Reverse_Start";
    case C::Reverse_Stop: return "Reverse_Stop";
    case C::Right_Start: return "Right_Start";
    case C::Right_Stop: return "Right_Stop";
    case C::Left_Start: return "Left_Start";
    case C::Left_Stop: return "Left_Stop";
    case C::Lights: return "Lights";
    case C::Honk_Start: return "Honk_Start";
    case C::Honk_Stop: return "Honk_Stop";
    case C::Exit: return "Exit";
    case C::ChangeView: return "ChangeView";
    case C::ViewCharacter: return "ViewCharacter";
    case C::TogglePcMode: return "TogglePcMode";
    }
    // Reached only by a value that matches no case, such as a number cast to Call.
    return "?";
}
