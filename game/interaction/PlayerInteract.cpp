/*
 * Finds what the player is looking at, shows what can be done with it and carries out the action
 * on request. Each Update runs TargetStep, which casts a ray through GetTarget and refreshes the
 * button, icon, tooltip, car figures or health bar when the target changes. Interact then acts on
 * the _targetTrfm and _currListener left by TargetStep, and Dispatch picks the component by
 * listener kind. Initialize has to supply the player first: without it neither targeting nor
 * Interact does anything.
 */
#include "game/interaction/PlayerInteract.h"

#include "combat/health/IHealth.h"
#include "core/common/Debugging.h"
#include "core/data/CraftingTableDatabase.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "core/types/Common.h"
#include "core/types/UiSprites.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Text.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerSetup.h"
#include "game/sleeping/PlayerAction.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/storage/StorageClickManager.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/building/ItemPlacedDescription.h"
#include "world/building/Interactable_OpenClose.h"
#include "world/cooking/Interactable_CampCooking.h"
#include "world/spawn/ItemsDescription.h"
#include "world/vehicles/CarControlListener.h"

#include <exception>
#include <string>

using Global::Debugging;
using ListenerType = InteractListener::ListenerType;

namespace {

// Icon, car figures and riding treat these four kinds alike. A new vehicle kind has to be added
// here and to the switch in Dispatch.
bool IsVehicle(ListenerType type)
{
    return type == ListenerType::VehicleLand || type == ListenerType::VehicleOnWater ||
           type == ListenerType::VehicleBelowWater || type == ListenerType::VehicleAir;
}

std::string KindName(ListenerType type)
{
    // There is no default label, so a compiler can warn when a new kind lacks a name. A value
    // outside the enum comes out as its number.
    switch (type) {
    case ListenerType::None: return "None";
    case ListenerType::Buildable: return "Buildable";
    case ListenerType::Storage: return "Storage";
    case ListenerType::CraftingTable: return "CraftingTable";
    case ListenerType::Hinge: return "Hinge";
    case ListenerType::Bed: return "Bed";
    case ListenerType::Slide: return "Slide";
    case ListenerType::CampCooking: return "CampCooking";
    case ListenerType::VehicleLand: return "VehicleLand";
    case ListenerType::VehicleOnWater: return "VehicleOnWater";
    case ListenerType::VehicleBelowWater: return "VehicleBelowWater";
    case ListenerType::VehicleAir: return "VehicleAir";
    case ListenerType::Item: return "Item";
    }
    return std::to_string(static_cast<int>(type));
}

void PrintAction(const std::string& content)
{
    Debugging::Print(Debugging::MessageLevel::Log, "Player actions", content, {}, "PlayerInteract");
}

} // namespace

void PlayerInteract::Initialize(PlayerSetup* playerManager)
{
    _playerSetup = playerManager;
    // Dispatch asks the player setup for the inventory if this reference is empty.
    if (playerManager != nullptr) playerItems = playerManager->itemDatabase();
    if (const CanvasUIManager* hub = CanvasUIManager::Instance.Get()) {
        InteractButton = hub->PickUpButton;
        if (Engine::GameObject* button = InteractButton.Get()) {
            // The image on the button itself is preferred, then one among its children. The true
            // also takes in inactive children, as the button may be hidden at this moment.
            Engine::Image* image = button->GetComponent<Engine::Image>();
            if (image == nullptr) image = button->GetComponentInChildren<Engine::Image>(true);
            _interactButtonImg = image;
        }
    }
}

float PlayerInteract::Reach() const
{
    const PlayerSetup* setup = _playerSetup.Get();
    const PlayerCamera* camera = setup != nullptr ? setup->CharacterCam.Get() : nullptr;
    // An InteractRange of 3 with a camera that adds 2 gives a ray of 5; without a camera the range
    // stands alone.
    return InteractRange + (camera != nullptr ? camera->GetRangeAdder() : 0.0f);
}

Engine::Transform* PlayerInteract::GetInteractTrfm(Engine::Transform* interactTrfm)
{
    if (interactTrfm == nullptr) return nullptr;
    // A car is made of many colliders; each one tagged "Vehicle" stands for the car itself.
    if (interactTrfm->gameObject()->CompareTag("Vehicle")) return interactTrfm->root();
    // A built part's pieces carry its colliders; a bed answers through its part's root.
    if (interactTrfm->gameObject()->GetComponent<InteractListener>() == nullptr)
        if (Engine::Transform* part = interactTrfm->parent();
            part != nullptr && part->gameObject()->GetComponent<InteractListener>() != nullptr)
            return part;
    // Only the direct parent is searched. With no listener on either, the piece that was hit is
    // the target; it counts as not interactable but may still have health to show.
    return interactTrfm;
}

Engine::Transform* PlayerInteract::GetTarget() const
{
    try {
        Engine::RaycastHit hit;
        Engine::Transform* self = const_cast<PlayerInteract*>(this)->transform();
        // The ray starts at this object and follows its forward direction. Only layers in
        // InteractableMask are hit, and trigger colliders are passed through.
        if (!Engine::Physics::Raycast(self->position(), self->forward(), hit, Reach(),
                                      Global::Constants::Common::InteractableMask.value,
                                      Engine::QueryTriggerInteraction::Ignore))
            return nullptr;
        // The collider's own transform comes first because GetInteractTrfm checks the tag and
        // parent of the exact piece that was hit.
        Engine::Collider* collider = hit.collider.Get();
        return GetInteractTrfm(collider != nullptr ? collider->transform() : hit.transform.Get());
    } catch (const std::exception&) {
        // A failed cast counts as no target, which makes TargetStep hide the button.
        return nullptr;
    }
}

void PlayerInteract::Update()
{
    if (!InteractButton) return;
    // Acts on key release and before TargetStep, so the interaction goes to the target found in
    // the previous frame, the one the player has been shown.
    if (CanvasUIManager::Instance && CanvasUIManager::ControlsPcMode && Engine::Input::GetKeyUp(Engine::KeyCode::E))
        Interact();
    TargetStep();
}

void PlayerInteract::TargetStep()
{
    const PlayerSetup* setup = _playerSetup.Get();
    // Returning here leaves the old target and the display untouched until the player and the
    // camera exist.
    if (setup == nullptr || !setup->CharacterCam) return;
    // While riding the target stays the car, so the button gets the player out.
    if (const PlayerDrive* drive = setup->CharacterDrive.Get(); drive != nullptr && drive->IsRiding) return;

    _targetTrfm = GetTarget();
    CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    Engine::Transform* target = _targetTrfm.Get();
    if (target == nullptr) {
        // Runs on every frame without a target, which is why DisableInteract checks the button's
        // state before switching it.
        DisableInteract();
        if (hub != nullptr) hub->UpdateTargetHealthStats(false, 0.0f, 0.0f);
    } else if (IsTargetChanged()) {
        // All three are dropped before the new target is examined, so nothing below can go on
        // showing the previous target's data.
        _itemDesc.Reset();
        _targetCar.Reset();
        _targetHealth.Reset();
        if (CheckIfInteractable()) {
            EnableInteract();
            ItemsDescription* desc = target->gameObject()->GetComponent<ItemsDescription>();
            // Looked up on the root, because that is where GetInteractTrfm leads for parts tagged
            // "Vehicle".
            CarControlListener* car = target->root()->gameObject()->GetComponent<CarControlListener>();
            // The kind and the component must both fit; a listener of kind Item without an
            // ItemsDescription gets the button but no tooltip.
            if (_currListener == ListenerType::Item && desc != nullptr) {
                _itemDesc = desc;
                ShowInteractTooltip();
                // The view can pass from a car straight to an item with no empty frame between, so
                // the car figures have to be hidden here.
                if (hub != nullptr) hub->HideCarStats();
            } else if (IsVehicle(_currListener) && car != nullptr) {
                _targetCar = car;
                if (hub != nullptr) {
                    hub->ShowCarStats();
                    hub->UpdateCarHealth(car->carHealth, car->max_CarHealth);
                    hub->UpdateCarFuel(car->carFuel, car->max_CarFuel);
                }
            }
        } else {
            DisableInteract();
            // A target without a listener can still be something with health; if it has none, the
            // health bar is hidden.
            IHealth* health = target->gameObject()->GetComponent<IHealth>();
            _targetHealth = health;
            if (hub != nullptr) {
                if (health != nullptr)
                    hub->UpdateTargetHealthStats(true, static_cast<float>(health->CurrentHealth()),
                                                 static_cast<float>(health->maxHealth));
                else
                    hub->UpdateTargetHealthStats(false, 0.0f, 0.0f);
            }
        }
    } else if (_targetHealth && !_targetCar && hub != nullptr) {
        // The target is the same as before, but its health is read again each frame so that the
        // bar follows damage.
        const IHealth* health = _targetHealth.Get();
        hub->UpdateTargetHealthStats(true, static_cast<float>(health->CurrentHealth()), static_cast<float>(health->maxHealth));
    }
    // Reached with and without a target, so looking away and back goes through an empty target in
    // between. The early returns above leave it unchanged.
    _lastTrfm = _targetTrfm;
}

// Besides answering, this sets _currListener, the kind that Interact acts on, so it has to run
// whenever the target changes.
bool PlayerInteract::CheckIfInteractable()
{
    Engine::Transform* target = _targetTrfm.Get();
    const InteractListener* listener = target != nullptr ? target->gameObject()->GetComponent<InteractListener>() : nullptr;
    if (listener == nullptr) {
        // Resetting to None makes the next listener's kind count as new, so its icon is set again.
        _currListener = ListenerType::None;
        return false;
    }
    _prevListener = _currListener;
    _currListener = listener->_listenerType;
    // Going from one door to another of the same kind keeps the icon; going from a door to a
    // storage swaps it.
    if (_currListener != _prevListener) SetInteractIcon(_currListener);
    return true;
}

void PlayerInteract::SetInteractIcon(ListenerType type)
{
    Engine::Image* image = _interactButtonImg.Get();
    if (image == nullptr) return;
    using Global::Constants::UiSprites;
    // Storage and vehicles have icons of their own; the other kinds share the general one.
    if (type == ListenerType::Storage)
        image->sprite = UiSprites::ButtonIconStrgInteract();
    else if (IsVehicle(type))
        image->sprite = UiSprites::ButtonIconVehicleInteract();
    else
        image->sprite = UiSprites::ButtonIconInteract();
}

void PlayerInteract::EnableInteract()
{
    if (Engine::GameObject* button = InteractButton.Get(); button != nullptr && !button->activeSelf()) button->SetActive(true);
}

void PlayerInteract::DisableInteract()
{
    // An error here is reported and swallowed, so TargetStep still reaches its end and the
    // targeting goes on.
    try {
        if (Engine::GameObject* button = InteractButton.Get(); button != nullptr && button->activeSelf())
            button->SetActive(false);
        if (CanvasUIManager* hub = CanvasUIManager::Instance.Get()) hub->HideCarStats();
        HideInteractTooltip();
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Player Interact",
                         std::string("[Player Interact] An error occured while disabling Interaction.\n") + e.what(), {},
                         gameObject()->name);
    }
}

void PlayerInteract::ShowInteractTooltip()
{
    try {
        const ItemsDescription* desc = _itemDesc.Get();
        // An item without a description must also remove the tooltip left by the item before it.
        if (desc == nullptr || !desc->ItemDescription) {
            HideInteractTooltip();
            return;
        }
        if (ToolTipManager* tips = ToolTipManager::Instance.Get())
            tips->ShowToolTip_Interact(ItemDatabase::GetFullFormattedDescription(desc->ItemDescription.get()));
    } catch (const std::exception&) {
        // The hint is a courtesy; the pick-up works without it.
    }
}

void PlayerInteract::HideInteractTooltip()
{
    if (ToolTipManager* tips = ToolTipManager::Instance.Get()) tips->DestroyInteractTooltip();
}

void PlayerInteract::Play(const std::shared_ptr<Engine::AudioClip>& clip) const
{
    // A sound that is not set is simply skipped, so callers need no check.
    if (!clip) return;
    const PlayerSetup* setup = _playerSetup.Get();
    Engine::GameObject* owner = setup != nullptr ? const_cast<PlayerSetup*>(setup)->gameObject() : nullptr;
    if (owner == nullptr) return;
    // The sound comes from the player's AudioSource, so it does not depend on the target still
    // being there.
    if (Engine::AudioSource* source = owner->GetComponent<Engine::AudioSource>()) source->PlayOneShot(clip);
}

void PlayerInteract::Interact()
{
    // Counted before the checks below, so refused requests are included.
    ++m_Requests;
    PlayerSetup* setup = _playerSetup.Get();
    if (setup == nullptr) return;
    // No interaction starts in the middle of a roll; the request is dropped, not kept for later.
    if (const PlayerMovement* movement = setup->CharacterMovement.Get(); movement != nullptr && movement->isRolling) return;
    try {
        // Happens before the target is checked, so a press with nothing in view still ends the
        // building activity.
        setup->StopAnyBuildingActivity();
        const PlayerDrive* drive = setup->CharacterDrive.Get();
        // TargetStep does not touch _currListener while riding, so a ride begun from here still
        // leads to the vehicle case below.
        const bool riding = drive != nullptr && drive->IsRiding;
        Engine::Transform* target = _targetTrfm.Get();
        // On foot the target must exist and be active, as it may have been switched off since
        // TargetStep found it. A rider needs no target, since getting out passes none on.
        if (!riding && (target == nullptr || !target->gameObject()->activeInHierarchy())) return;
        Dispatch(target);
    } catch (const std::exception& e) {
        const std::string kind = KindName(_currListener);
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot interact with " + kind,
                         "An error has occured while interacting with " + kind + ".\n\n" + e.what(), {},
                         gameObject()->name);
    }
}

void PlayerInteract::Dispatch(Engine::Transform* target)
{
    PlayerSetup* setup = _playerSetup.Get();
    Engine::GameObject* object = target != nullptr ? target->gameObject() : nullptr;
    // The pointer argument is always null and only tells the lambda which component type to look
    // for; it is never read. With no object the result is null, which the cases below check.
    auto component = [object]<class T>(T*) -> T* { return object != nullptr ? object->GetComponent<T>() : nullptr; };
    // Copied before the action runs, so the log line does not depend on what the action does to
    // the object.
    const std::string name = object != nullptr ? object->name : std::string("nothing");

    switch (_currListener) {
    case ListenerType::Item: {
        ItemsDescription* desc = component(static_cast<ItemsDescription*>(nullptr));
        PlayerItemsDatabase* inventory = playerItems ? playerItems.Get() : setup->itemDatabase();
        if (desc == nullptr || !desc->ItemDescription || inventory == nullptr) return;
        int added = 0;
        // On refusal the world object is not told of a pick-up, and there is no sound or log line.
        if (!inventory->AddItem(desc->ItemDescription, true, added, true)) return;
        // Only one of the two is told how many were taken; the placed description goes first when
        // the object has both.
        if (ItemPlacedDescription* placed = component(static_cast<ItemPlacedDescription*>(nullptr)))
            placed->GetItem(added);
        else
            desc->GetItem(added);
        Play(PickUpSound);
        // Still reads desc after GetItem, so GetItem must leave the component readable until this
        // case ends.
        PrintAction("Picked up " + std::to_string(added) + " " + desc->ItemDescription->itemName);
        return;
    }
    case ListenerType::Storage:
        // If the component is missing, the press does nothing and stays silent; the cooking and
        // door cases follow the same rule.
        if (StorageClickManager* storage = component(static_cast<StorageClickManager*>(nullptr))) {
            storage->InstantiateScreenPrefab();
            Play(PickUpSound);
            PrintAction("Opened storage " + name);
        }
        return;
    case ListenerType::CampCooking:
        if (Interactable_CampCooking* cooking = component(static_cast<Interactable_CampCooking*>(nullptr))) {
            cooking->Interact(setup);
            Play(PickUpSound);
            PrintAction("Cooking at " + name);
        }
        return;
    case ListenerType::CraftingTable:
        // Opens through the one shared database and not through a component of the target, which
        // only gives its name to the log.
        if (CraftingTableDatabase* crafting = CraftingTableDatabase::Instance.Get()) {
            crafting->OpenCraftingTable();
            Play(PickUpSound);
            PrintAction("Opened crafting table " + name);
        }
        return;
    case ListenerType::Slide:
    case ListenerType::Hinge:
        if (Interactable_OpenClose* door = component(static_cast<Interactable_OpenClose*>(nullptr))) {
            door->Interact();
            Play(InteractDoorSound);
            // IsOpen is asked after Interact, so the log names the new state and not the one
            // before the press.
            PrintAction(std::string(door->IsOpen() ? "Opened " : "Closed ") + name);
        }
        return;
    case ListenerType::VehicleLand:
    case ListenerType::VehicleOnWater:
    case ListenerType::VehicleBelowWater:
    case ListenerType::VehicleAir:
        if (PlayerDrive* drive = setup->CharacterDrive.Get()) {
            // The first press passes the car and starts the ride; the next one finds IsRiding set
            // and passes null to get out. The sound plays both times.
            drive->RideCar(drive->IsRiding ? nullptr : target);
            Play(InteractCarSound);
        }
        return;
    case ListenerType::Bed:
        // For a bed built from pieces, the target is the part that carries the listener, as found
        // by GetInteractTrfm, and not the piece that was hit.
        if (PlayerAction* action = setup->CharacterAction.Get()) action->Sleep(target);
        return;
    case ListenerType::Buildable:
    case ListenerType::None: return;
    }
}
