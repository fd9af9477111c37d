/*
 * Keeps one item in the player's hands and passes attacks, reloads and aiming on to its handler.
 * EquipItem ends the building, placing and farming modes, then SetUpItem clears the hands,
 * instantiates the model, takes its handler through the set-up calls, and adjusts the HUD and
 * holsters. CanAttack is closed during set-up and reload, while IsAttacking marks a press not yet
 * released. A handler may equip something else in the middle of a call, so currEquipment and
 * currEquipmentTrfm are read again after such calls. Initialize comes first, since it supplies the
 * player.
 */
#include "combat/equipment/PlayerEquipment.h"

#include "combat/equipment/GunHandler.h"
#include "combat/equipment/IEquipment.h"
#include "combat/equipment/RangedProjectileBowHandler.h"
#include "combat/weapons/ScopeDescription.h"
#include "core/common/Debugging.h"
#include "core/data/ItemDatabase.h"
#include "core/items/GunItem.h"
#include "core/utilities/TipOver.h"
#include "engine/core/Lifetime.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/player/PlayerSetup.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/hotkeys/InventoryHotKeysManager.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/building/PlayerBuilding.h"
#include "world/building/PlayerItemPlacing.h"
#include "world/farming/FarmingMode.h"

#include <exception>
#include <string>
#include <utility>

using Global::Debugging;
using Global::Types::EquipTypes;

namespace {

// The view angle ScopeAim returns to on leaving the aim view, a fixed value and not the angle from
// before it.
constexpr float NormalFieldOfView = 65.0f;

// Null covers a missing player, a missing component and an inactive mode alike, so callers need a
// single test.
PlayerItemPlacing* ActivePlacing(const PlayerSetup* setup)
{
    PlayerItemPlacing* placing = setup != nullptr ? setup->CharacterItemPlacing.Get() : nullptr;
    return placing != nullptr && placing->isBuilding ? placing : nullptr;
}

// The counterpart of ActivePlacing for the building mode.
PlayerBuilding* ActiveBuilding(const PlayerSetup* setup)
{
    PlayerBuilding* building = setup != nullptr ? setup->CharacterBuilding.Get() : nullptr;
    return building != nullptr && building->isBuilding ? building : nullptr;
}

void DestroyChildren(Engine::Transform* parent)
{
    if (parent == nullptr) return;
    // Goes from the last child to the first, so the remaining indices stay valid even if a child
    // leaves its parent at once. Three children are visited as 2, 1, 0; with none, the test fails
    // before the unsigned counter is used.
    for (std::size_t i = parent->childCount(); i-- > 0;) Engine::Destroy(parent->GetChild(i)->gameObject());
}

} // namespace

void PlayerEquipment::Initialize(PlayerSetup* playerManager)
{
    // Set before EquipItem, because the refusal test, the clearing of the hands and the animator
    // calls all go through the player.
    _playerSetup = playerManager;
    _audioSource = gameObject()->GetComponent<Engine::AudioSource>();
    EquipItem(PunchItem);
    if (playerManager != nullptr)
        if (AnimatorEventSubscriptionHandler* bus = playerManager->CharacterAnimatorEventHandler.Get())
            bus->Subscribe("Reload_End", AnimatorEventSubscriptionHandler::Listener([this] { ReloadDone(); }), this);
}

void PlayerEquipment::EquipItem(std::shared_ptr<IItem> playerItem)
{
    // Null asks for the bare hands; if there is no PunchItem either, the call changes nothing.
    std::shared_ptr<IItem> item = playerItem ? std::move(playerItem) : std::shared_ptr<IItem>(PunchItem);
    if (!item) return;
    // A refused set-up changes nothing: not the item named in hand, the previews or the HUD.
    if (IsRefused(*item)) return;
    // Has to precede SetUpItem, since SetUpModel takes the animation type and the description from
    // this field and not from a parameter.
    equippedItem = item;
    if (_playerSetup) {
        // StartAttack gives an active placing or building the press before the handler, so these
        // modes end before the new item is set up.
        if (PlayerBuilding* building = _playerSetup->CharacterBuilding.Get()) building->StopBuilding();
        if (PlayerItemPlacing* placing = _playerSetup->CharacterItemPlacing.Get()) placing->StopBuilding();
        if (FarmingMode* farming = _playerSetup->CharacterFarmingMode.Get()) farming->StopFarming();
    }
    CanvasUIManager* canvas = CanvasUIManager::Instance.Get();
    if (canvas != nullptr) {
        // Guns and tools keep the ammo text; a tool fills in its own charge during its set-up.
        if (item->itemType != IItem::ItemType::Weapon_Gun && item->itemType != IItem::ItemType::Tool)
            canvas->HideAmmoIndicator();
        canvas->Delete_GunAttachmentInteractButton();
    }
    SetUpItem(item);
}

void PlayerEquipment::UnequipItem() { EquipItem(PunchItem); }

bool PlayerEquipment::IsOnWaterOrRiding() const
{
    const PlayerSetup* setup = _playerSetup.Get();
    if (setup == nullptr) return false;
    const PlayerMovement* movement = setup->CharacterMovement.Get();
    const PlayerDrive* drive = setup->CharacterDrive.Get();
    return (movement != nullptr && (movement->isOnWaterSurface || movement->isUnderWater)) ||
           (drive != nullptr && drive->IsRiding);
}

bool PlayerEquipment::IsRefused(const IItem& item) const
{
    // A negative itemID marks the bare hands, which may be taken on water and while riding; items
    // from 0 up are refused there. A dead player is refused both.
    if (item.itemID >= 0 && IsOnWaterOrRiding()) return true;
    const PlayerSetup* setup = _playerSetup.Get();
    const PlayerHealth* health = setup != nullptr ? setup->CharacterHealth.Get() : nullptr;
    return health != nullptr && health->isDead;
}

void PlayerEquipment::SetAnimatorTrigger(const char* name)
{
    if (_playerSetup)
        if (AnimEventsCaller* anim = _playerSetup->CharacterAnimEventsCaller.Get()) anim->SetAnimationTrigger(name);
}

void PlayerEquipment::SetAnimatorBool(const char* name, bool value)
{
    if (_playerSetup)
        if (AnimEventsCaller* anim = _playerSetup->CharacterAnimEventsCaller.Get()) anim->SetAnimationBool(name, value);
}

// Expects equippedItem to name the item already. The method can run inside itself, when a handler
// equips something else during its own set-up; the inner run then completes the work and the outer
// one returns early.
void PlayerEquipment::SetUpItem(const std::shared_ptr<IItem>& playerItem)
{
    if (!playerItem) return;
    if (IsRefused(*playerItem)) return;

    // Closed while the old model goes and the new one is prepared; the run that reaches the end
    // opens it again.
    CanAttack = false;
    SetAnimatorTrigger("ChangeWeapon");
    SetAnimatorBool("Attack", false);
    RemoveItemHeld();

    Engine::GameObject* templ = nullptr;
    // The bare hands come from PunchPrefab and other items from the database first. The item's own
    // itemPrefab is the fallback for both.
    if (playerItem->itemID < 0) {
        templ = PunchPrefab.Get();
    } else if (ItemDatabase* database = ItemDatabase::Instance.Get()) {
        if (auto copy = database->GetItem(playerItem.get())) templ = copy->itemPrefab.Get();
    }
    if (templ == nullptr) templ = playerItem->itemPrefab.Get();
    if (templ == nullptr && playerItem->itemID >= 0) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot equip item",
                         "The item " + playerItem->itemName + " has no model; the bare hands stay in hand.");
        // The comparison with PunchItem keeps this fallback from calling itself without end when
        // the bare hands have no model either. equippedItem is changed before the call because
        // SetUpModel reads it.
        if (PunchItem && playerItem != PunchItem) {
            equippedItem = PunchItem;
            SetUpItem(PunchItem);
            return;
        }
    }
    // Cleared before the new model exists, so an item without one leaves no link to the handler it
    // replaces.
    currEquipment = nullptr;
    currEquipmentTrfm = nullptr;
    equippedWeaponType = playerItem->itemType;
    // Bare hands without a model of their own still set up the HUD below.
    if (templ != nullptr) {
        Engine::GameObject* model = Engine::Instantiate(templ);
        // Stored before SetUpModel runs, because a nested set-up is recognised by this reference
        // having moved on to another model.
        currEquipmentTrfm = model->transform();
        SetUpModel(model);
        // A nested set-up (garment, last consumable) has already finished the job.
        if (currEquipmentTrfm.Get() != model->transform()) return;
    }

    ToggleAimInstability(false);
    CanvasUIManager* canvas = CanvasUIManager::Instance.Get();
    if (equippedWeaponType == IItem::ItemType::Weapon_Gun) {
        // Comes after the model is ready, since the choice of crosshair depends on
        // equippedWeaponType and on the new handler's ammo type.
        EnableCrossHair();
        if (canvas != nullptr) {
            canvas->ToggleAimButton(true);
            canvas->ToggleReloadButton(true);
        }
    } else {
        DisableCrossHair();
        if (canvas != nullptr) {
            canvas->ToggleCenterScreenPointer(true);
            canvas->ToggleAimButton(false);
            canvas->ToggleReloadButton(false);
        }
        SetAnimatorBool("isAiming", false);
    }
    // Without a hotkey manager the slot stays None, for which ToggleWeaponHolsters shows both
    // holsters.
    EquipTypes::EquipType slot = EquipTypes::EquipType::None;
    if (const InventoryHotKeysManager* hotkeys = InventoryHotKeysManager::Instance.Get()) slot = hotkeys->GetHotKey(playerItem.get());
    ToggleWeaponHolsters(slot);
    // The bare hands and clothing are taken without a sound.
    if (playerItem->itemID >= 0 && playerItem->itemType != IItem::ItemType::Clothing && _audioSource && equipSound)
        _audioSource->PlayOneShot(equipSound);
    CanAttack = true;
}

void PlayerEquipment::SetUpModel(Engine::GameObject* model)
{
    PlayerSetup* setup = _playerSetup.Get();
    // Starts at 1 so that child 0, the pick-up descriptor, stays as the template has it.
    for (std::size_t i = 1; i < model->transform()->childCount(); ++i) model->transform()->GetChild(i)->gameObject()->SetActive(true);

    currEquipment = model->GetComponent<IEquipment>();
    AnimEventsCaller* anim = setup != nullptr ? setup->CharacterAnimEventsCaller.Get() : nullptr;
    if (currEquipment) {
        if (anim != nullptr) anim->SetEquipment(equippedItem->animType);
        // A garment or a last consumable may put the bare hands in hand from inside any of these
        // calls; that nested set-up is complete, so this one stops as soon as it sees it.
        const auto replaced = [&] { return currEquipmentTrfm.Get() != model->transform() || !currEquipment; };
        // Holds on to this run's item for the length of the calls below, even if a nested set-up
        // points equippedItem elsewhere.
        const std::shared_ptr<IItem> item = equippedItem;
        // The description goes in first because later steps depend on it: ITool, for one, writes
        // the ammo text from it in InitializeAsLocalPlayerEquipment.
        currEquipment->SetItemDescription(item);
        if (replaced()) return;
        currEquipment->InitializeAsEquipped(setup);
        if (replaced()) return;
        currEquipment->InitializePeripherals();
        if (replaced()) return;
        currEquipment->HoldEquipment(EquipTypes::LeftRightHand::Right);
        if (replaced()) return;
        currEquipment->InitializeAsLocalPlayerEquipment();
        if (replaced()) return;
        if (IEquipment* h = currEquipment.Get()) {
            if (anim != nullptr) {
                // Handed over anew for each handler, as types differ: MeleeHandler answers 0.5
                // where the base answers 0.3.
                anim->percentToStartDamageTrigger = h->animPrcntToStartDamageTrigger();
                anim->SetAttackCanCharge(h->IsAttackCanCharge());
                if (h->ItemDescription()) anim->SetJumpType(h->ItemDescription()->animType);
            }
            // Taking another item always leaves the aim view, whatever its animation family.
            if (IsAiming) ScopeAim();
        }
    } else if (setup != nullptr) {
        // A model without a handler still belongs in the hand.
        if (Engine::Transform* hand = setup->CharacterWeaponHolder_R.Get()) {
            model->transform()->SetParent(hand, false);
            model->transform()->SetLocalPosition(Engine::Vector3::zero());
            model->transform()->SetLocalRotation(Engine::Quaternion::identity());
        }
    }
}

void PlayerEquipment::RemoveItemHeld()
{
    if (!_playerSetup) return;
    RemoveItemHeld(_playerSetup->CharacterWeaponHolder_L.Get());
    RemoveItemHeld(_playerSetup->CharacterWeaponHolder_R.Get());
}

void PlayerEquipment::RemoveItemHeld(Engine::Transform* HandTransform) { DestroyChildren(HandTransform); }

void PlayerEquipment::StartAttack()
{
    // Set even while attacks are closed, because StopAttack ignores a release unless this flag is
    // up.
    IsAttacking = true;
    if (!CanAttack) return;
    if (_playerSetup) {
        const Engine::Transform* left = _playerSetup->CharacterWeaponHolder_L.Get();
        const Engine::Transform* right = _playerSetup->CharacterWeaponHolder_R.Get();
        const bool leftEmpty = left == nullptr || left->childCount() == 0;
        const bool rightEmpty = right == nullptr || right->childCount() == 0;
        // With nothing in either hand there is no model to attack with, so the press only brings
        // back the bare hands.
        if (leftEmpty && rightEmpty) {
            EquipItem(PunchItem);
            return;
        }
    }
    // The press merely checks that the stamina is there; the cost is taken in TriggerStopDamage.
    // StopAttack clears the flag set above, so the refused press does not linger.
    if (IsStaminaDepleted(AttackTriggerType::StartAttack)) {
        StopAttack();
        return;
    }
    // While placing or building, the press puts the object down and the handler never hears of it.
    if (PlayerItemPlacing* placing = ActivePlacing(_playerSetup.Get())) {
        placing->BuildNow();
        return;
    }
    if (PlayerBuilding* building = ActiveBuilding(_playerSetup.Get())) {
        building->BuildNow();
        return;
    }
    IEquipment* handler = currEquipment.Get();
    if (handler == nullptr) return;
    handler->StartAttack();
    // Read again because StartAttack may have changed what is in hand, after which the old pointer
    // must not be used.
    handler = currEquipment.Get();
    if (handler == nullptr) return;
    // An ordinary handler plays the attack, one that charges holds the aiming pose until release,
    // and one that only overrides the attack gets neither bool.
    if (!handler->IsAttackAnimTriggerOverriden() && !handler->IsAttackCanCharge()) SetAnimatorBool("Attack", true);
    else if (handler->IsAttackCanCharge()) SetAnimatorBool("isAiming", true);
}

void PlayerEquipment::StopAttack()
{
    // A release without a counted press does nothing, such as the end of a click that Update left
    // to the HUD.
    if (!IsAttacking) return;
    if (ActivePlacing(_playerSetup.Get()) != nullptr || ActiveBuilding(_playerSetup.Get()) != nullptr) {
        // The press placed or built; the release ends the press all the same.
        IsAttacking = false;
        return;
    }
    SetAnimatorBool("Attack", false);
    IEquipment* handler = currEquipment.Get();
    if (handler != nullptr) {
        handler->StopAttack();
        // Read again for the same reason as in StartAttack: the handler's own StopAttack may
        // replace the item.
        handler = currEquipment.Get();
    }
    if (handler != nullptr) {
        if (handler->IsAttackCanCharge()) {
            SetAnimatorBool("isAiming", false);
            SetAnimatorTrigger("AttackTrigger");
        }
        if (handler->ItemDescription() && handler->ItemDescription()->itemType == IItem::ItemType::Weapon_Gun && _playerSetup)
            if (PlayerCamera* camera = _playerSetup->CharacterCam.Get()) camera->CameraPosition_Additive_Stop();
    }
    IsAttacking = false;
}

void PlayerEquipment::TriggerDamage()
{
    IEquipment* handler = currEquipment.Get();
    if (handler == nullptr || handler->IsAttackAnimTriggerOverriden()) return;
    if (IsStaminaDepleted(AttackTriggerType::TriggerDamage)) return;
    handler->EnterAttack();
}

void PlayerEquipment::TriggerStopDamage()
{
    IEquipment* handler = currEquipment.Get();
    if (handler == nullptr || handler->IsAttackAnimTriggerOverriden()) return;
    // The cost falls due here. If it cannot be paid, the attack stops and ExitAttack is skipped,
    // so a melee weapon casts no ray and deals no damage.
    if (IsStaminaDepleted(AttackTriggerType::TriggerStop)) StopAttack();
    else handler->ExitAttack();
}

// Checks the cost at the press and takes it at the stop step; TriggerDamage passes without a look
// at stamina. Anything but a MeleeItem costs nothing, and a missing player or health component
// counts as not depleted.
bool PlayerEquipment::IsStaminaDepleted(AttackTriggerType type)
{
    if (type != AttackTriggerType::StartAttack && type != AttackTriggerType::TriggerStop) return false;
    if (!equippedItem || !equippedItem->IsTypeOf(IItem::ClassType::MeleeItem)) return false;
    PlayerHealth* health = _playerSetup ? _playerSetup->CharacterHealth.Get() : nullptr;
    if (health == nullptr) return false;
    const int cost = equippedItem->GetStaminaUsage();
    // Both calls answer true when the stamina suffices, hence the negation. Only the second
    // changes it.
    const bool depleted = type == AttackTriggerType::StartAttack ? !health->CheckStamina(cost) : !health->AddStamina(cost, true);
    if (!depleted) return false;
    if (ToolTipManager* tips = ToolTipManager::Instance.Get())
        tips->ShowToolTip("Stamina depleted", "I need to rest", ToolTipManager::UiClickType::Error);
    return true;
}

void PlayerEquipment::Reload()
{
    // Counts requests, including those made with no gun in hand.
    ++m_ReloadRequests;
    IEquipment* handler = currEquipment.Get();
    if (handler != nullptr && handler->equipmentType == IItem::ItemType::Weapon_Gun)
        if (auto* gun = dynamic_cast<GunHandler*>(handler)) gun->Reload();
}

void PlayerEquipment::ReloadNow()
{
    // The aim view is left first, so the reload starts from the normal camera.
    if (IsAiming) ScopeAim();
    CanAttack = false;
    SetAnimatorTrigger("Reload");
    if (_playerSetup)
        if (PlayerCamera* camera = _playerSetup->CharacterCam.Get())
            camera->CameraControlAdditive(PlayerCamera::CamRotAdditiveType::Reload, true);
}

void PlayerEquipment::ReloadDone()
{
    IEquipment* handler = currEquipment.Get();
    if (handler == nullptr) return;
    // equipmentType selects the branch and the cast confirms it, so a handler whose type and class
    // disagree is passed over. Bows finish here too, although Reload forwards to guns alone.
    if (handler->equipmentType == IItem::ItemType::Weapon_Bow) {
        if (auto* bow = dynamic_cast<RangedProjectileBowHandler*>(handler)) bow->DoneReloading();
    } else if (handler->equipmentType == IItem::ItemType::Weapon_Gun) {
        if (auto* gun = dynamic_cast<GunHandler*>(handler)) gun->DoneReloading();
    }
    CanAttack = true;
}

// Works as a toggle: one call enters the aim view and the next leaves it. A caller that only wants
// to leave has to test IsAiming first.
void PlayerEquipment::ScopeAim()
{
    ++m_AimRequests;
    if (IsOnWaterOrRiding()) return;
    // One reference holds either the crosshair or the scope screen, so whichever is up goes before
    // the new state draws its own.
    if (_currScopeScreen) Engine::Destroy(_currScopeScreen.Get());
    _currScopeScreen = nullptr;
    PlayerCamera* camera = _playerSetup ? _playerSetup->CharacterCam.Get() : nullptr;
    if (IsAiming) {
        IsAiming = false;
        if (camera != nullptr) {
            camera->IsAiming = false;
            camera->SetCameraViewAngle(NormalFieldOfView);
            camera->ExitScopeView();
        }
        EnableCrossHair();
        SetAnimatorBool("isAiming", false);
        ToggleAimInstability(false);
        if (camera != nullptr)
            if (CamControlExtension* extension = camera->CamControlExtension.Get()) extension->SetNearClippingToMin(false);
        return;
    }
    auto* gun = dynamic_cast<GunHandler*>(currEquipment.Get());
    // Only a gun with a GunItem description can enter the aim view; with anything else IsAiming
    // stays false.
    if (gun == nullptr || !gun->ItemDescription() || !gun->ItemDescription()->IsTypeOf(IItem::ClassType::GunItem)) return;
    IsAiming = true;
    if (camera != nullptr) camera->IsAiming = true;
    _gunEqpHdlr = gun;
    const ScopeDescription* scope = gun->CurrScopeScope.Get();
    // A scope with a screen of its own gets that as the overlay. Other sights get none, and the
    // crosshair goes away.
    if (scope != nullptr && scope->HasScope) EnableCrossHair(scope->ScopeScreen);
    else DisableCrossHair();
    if (Engine::Transform* point = gun->CurrScopeCamPos.Get(); point != nullptr && camera != nullptr) {
        camera->ScopeView(point, scope != nullptr ? scope->CameraRotationSpeed : 1.0f);
        // Without a scope description the angle is 60, against 65 outside the aim view, and the
        // rotation speed above is 1.
        camera->SetCameraViewAngle(static_cast<float>(scope != nullptr ? scope->CamFieldView : 60));
    }
    ToggleCenterScreenPointer(false);
    ToggleAimInstability(true);
    if (camera != nullptr)
        if (CamControlExtension* extension = camera->CamControlExtension.Get()) extension->SetNearClippingToMin(true);
}

void PlayerEquipment::ExitAim()
{
    // The test matters because ScopeAim toggles; called without it, this would enter the aim view.
    if (IsAiming) ScopeAim();
}

void PlayerEquipment::ToggleAimInstability(bool Toggle)
{
    // The camera hears only of changes, so SetUpItem can pass false for each new item without
    // sending a needless stop.
    if (Toggle == _isAimUnstable) return;
    _isAimUnstable = Toggle;
    if (_playerSetup)
        if (PlayerCamera* camera = _playerSetup->CharacterCam.Get())
            camera->CameraControlAdditive(PlayerCamera::CamRotAdditiveType::Unstable, Toggle);
}

void PlayerEquipment::ShowOverlay(const Engine::GameObject* templ)
{
    CanvasUIManager* canvas = CanvasUIManager::Instance.Get();
    // Returns without touching _currScopeScreen. Callers run DisableCrossHair first; otherwise a
    // new overlay would replace the reference and leave the earlier one on screen.
    if (templ == nullptr || canvas == nullptr || !canvas->SceneCanvas) return;
    Engine::GameObject* overlay = Engine::Instantiate(templ, canvas->SceneCanvas.Get(), false);
    // Drawn below every other element of the HUD.
    overlay->transform()->SetAsFirstSibling();
    _currScopeScreen = overlay;
}

void PlayerEquipment::EnableCrossHair()
{
    DisableCrossHair();
    if (equippedWeaponType == IItem::ItemType::Weapon_Gun) {
        bool shotgun = false;
        if (auto* gun = dynamic_cast<GunHandler*>(currEquipment.Get()); gun != nullptr && gun->itemDescription)
            shotgun = gun->itemDescription->ammoType == GunItem::AmmoType::shotgun;
        // Entry 0 is the general crosshair and entry 1 the shotgun's; a list too short for the
        // index shows none.
        const std::size_t index = shotgun ? 1 : 0;
        if (index < Crosshairs.size()) ShowOverlay(Crosshairs[index].Get());
    }
    ToggleCenterScreenPointer(false);
}

void PlayerEquipment::EnableCrossHair(const Engine::Ref<Engine::GameObject>& ScopePrefab)
{
    DisableCrossHair();
    ShowOverlay(ScopePrefab.Get());
    // ShowOverlay may have made nothing, so the camera receives a scope screen only if one exists.
    if (_playerSetup && _currScopeScreen)
        if (PlayerCamera* camera = _playerSetup->CharacterCam.Get()) camera->SetScopeScreen(_currScopeScreen->transform());
    ToggleCenterScreenPointer(false);
}

void PlayerEquipment::DisableCrossHair()
{
    if (_currScopeScreen) Engine::Destroy(_currScopeScreen.Get());
    // Dropped at once, so later tests of the reference do not depend on when the destruction takes
    // effect.
    _currScopeScreen = nullptr;
}

void PlayerEquipment::ToggleCenterScreenPointer(bool Enable)
{
    if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->ToggleCenterScreenPointer(Enable);
}

void PlayerEquipment::ToggleWeaponHolsters(EquipTypes::EquipType EquippedItem)
{
    // The slot in hand is hidden and the other shown: with the primary weapon drawn, only the
    // secondary hangs in its holster. An item from neither slot leaves both on show.
    switch (EquippedItem) {
    case EquipTypes::EquipType::Secondary:
        ShowWeaponHolster(EquipTypes::EquipType::Primary);
        HideWeaponHolster(EquipTypes::EquipType::Secondary);
        break;
    case EquipTypes::EquipType::Primary:
        ShowWeaponHolster(EquipTypes::EquipType::Secondary);
        HideWeaponHolster(EquipTypes::EquipType::Primary);
        break;
    default:
        ShowWeaponHolster(EquipTypes::EquipType::Primary);
        ShowWeaponHolster(EquipTypes::EquipType::Secondary);
        break;
    }
}

void PlayerEquipment::ShowWeaponHolster(EquipTypes::EquipType EquipType)
{
    if (!_playerSetup) return;
    // Anything but Primary is taken as the secondary slot. Only visibility changes, so the copies
    // stay on their mounts.
    auto& mounts = EquipType == EquipTypes::EquipType::Primary ? _playerSetup->CharacterPrimaryWeaponHolster
                                                               : _playerSetup->CharacterSecondaryWeaponHolster;
    for (auto& mount : mounts)
        if (mount) mount->gameObject()->SetActive(true);
}

void PlayerEquipment::HideWeaponHolster(EquipTypes::EquipType EquipType)
{
    if (!_playerSetup) return;
    auto& mounts = EquipType == EquipTypes::EquipType::Primary ? _playerSetup->CharacterPrimaryWeaponHolster
                                                               : _playerSetup->CharacterSecondaryWeaponHolster;
    // Hides the mount and not the copy, so ShowWeaponHolster can bring the same model back.
    for (auto& mount : mounts)
        if (mount) mount->gameObject()->SetActive(false);
}

Engine::Transform* PlayerEquipment::RemoveWeaponHolster(EquipTypes::EquipType EquipType)
{
    // The record is cleared before the mounts are looked at, so the slot counts as empty even
    // without a mount.
    m_Holstered[EquipType == EquipTypes::EquipType::Primary ? 0 : 1].reset();
    if (!_playerSetup) return nullptr;
    auto& mounts = EquipType == EquipTypes::EquipType::Primary ? _playerSetup->CharacterPrimaryWeaponHolster
                                                               : _playerSetup->CharacterSecondaryWeaponHolster;
    // Models hang on the first mount alone, though showing and hiding reach them all. Null tells
    // SetWeaponHolster that there is nowhere to hang one.
    if (mounts.empty() || !mounts.front()) return nullptr;
    Engine::Transform* mount = mounts.front().Get();
    DestroyChildren(mount);
    return mount;
}

void PlayerEquipment::SetWeaponHolster(EquipTypes::EquipType EquipType, const std::shared_ptr<IItem>& Item)
{
    try {
        // Clears the slot's old record, so the new one must be written after it. A null Item
        // therefore just empties the slot.
        Engine::Transform* mount = RemoveWeaponHolster(EquipType);
        // The record holds even without a mount to hang a model on.
        if (Item) m_Holstered[EquipType == EquipTypes::EquipType::Primary ? 0 : 1] = Item;
        if (mount == nullptr || !Item) return;
        Engine::GameObject* templ = Item->itemPrefab.Get();
        if (templ == nullptr)
            if (ItemDatabase* database = ItemDatabase::Instance.Get()) templ = database->GetItemPrefab(Item->itemID).Get();
        if (templ == nullptr) return;
        Engine::GameObject* copy = Engine::Instantiate(templ, mount, false);
        // Bit 2 is the one missing from nonLocalPlayerMask (0xFFFFFFFB) in the tool and melee
        // handlers, so their rays leave out an object on this layer.
        copy->layer = 2;
        copy->transform()->SetLocalPosition(Engine::Vector3::zero());
        // The rotation is worked out from the size of the mesh's bounds; a model without a mesh
        // keeps the one it was instantiated with.
        if (auto* filter = copy->GetComponentInChildren<Engine::MeshFilter>(true); filter != nullptr && filter->sharedMesh())
            copy->transform()->SetLocalEulerAngles(TipOver::CaculateStandingRotation(filter->sharedMesh()->bounds().size()));
        // Switches off the pick-up descriptor, which a copy on the player's body has no use for.
        if (copy->transform()->childCount() > 0) copy->transform()->GetChild(0)->gameObject()->SetActive(false);
        // A holstered copy neither falls nor stops the player's own rays.
        if (auto* body = copy->GetComponent<Engine::Rigidbody>()) Engine::Destroy(body);
        for (Engine::Collider* collider : copy->GetComponentsInChildren<Engine::Collider>(true)) collider->SetEnabled(false);
        // The copy's handler gets its description and peripherals but none of the calls that put
        // an item in hand.
        if (auto* handler = copy->GetComponent<IEquipment>()) {
            handler->SetItemDescription(Item);
            handler->InitializePeripherals();
        }
        // If this very item is already drawn, its holster is hidden at once, or it would show both
        // in hand and on the body.
        if (Item == equippedItem) ToggleWeaponHolsters(EquipType);
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Can't set weapon holster",
                         std::string("An error has occured while setting weapon holster\n") + e.what(), {}, gameObject()->name);
    }
}

void PlayerEquipment::Update()
{
    // Without a canvas or outside PC mode the mouse is ignored, and attacks come only from direct
    // calls to StartAttack and StopAttack.
    if (CanvasUIManager::Instance.Get() == nullptr || !CanvasUIManager::ControlsPcMode) return;
    if (Engine::Input::GetMouseButtonDown(0)) {
        // A click on the HUD is the HUD's, not a shot.
        const Engine::EventSystem* events = Engine::EventSystem::current();
        if (events != nullptr && events->IsPointerOverGameObject()) return;
        StartAttack();
    } else if (Engine::Input::GetMouseButtonUp(0)) {
        // A release counts even over the HUD, so a press begun in the world still ends.
        StopAttack();
    }
}

std::shared_ptr<IItem> PlayerEquipment::HolsteredItem(EquipTypes::EquipType EquipType) const
{
    // Null means an empty slot. The index follows the same rule as in SetWeaponHolster: 0 for
    // Primary, 1 for anything else.
    return m_Holstered[EquipType == EquipTypes::EquipType::Primary ? 0 : 1];
}
