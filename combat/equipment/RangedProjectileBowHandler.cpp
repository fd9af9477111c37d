/*
 * Runs the bow through a cycle of reload, draw and release. A press draws only when an arrow is
 * ready, and otherwise asks for a reload. While drawn, a coroutine raises Force each frame;
 * release launches with the Force reached, marks the bow empty and requests the next arrow.
 * DoneReloading closes the cycle by making the bow ready and showing the arrow in the right hand.
 */
#include "combat/equipment/RangedProjectileBowHandler.h"

#include "combat/equipment/PlayerEquipment.h"
#include "combat/weapons/LineRendererController.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerSetup.h"
#include "ui/tooltips/ToolTipManager.h"
#include "combat/equipment/HeldItemProgressBar.h"
#include "world/spawn/ItemsDescription.h"

namespace {

PlayerEquipment* EquipmentOf(PlayerSetup* owner) { return owner != nullptr ? owner->CharacterEquipment.Get() : nullptr; }

AnimEventsCaller* AnimOf(PlayerSetup* owner) { return owner != nullptr ? owner->CharacterAnimEventsCaller.Get() : nullptr; }

} // namespace

void RangedProjectileBowHandler::InitializeAsEquipped(PlayerSetup* caller)
{
    RangedProjectileHandler::InitializeAsEquipped(caller);
    HoldEquipment(Global::Types::EquipTypes::LeftRightHand::Left);
    // The bow sits in the left hand, so point 1 of the line is tied to the right hand's holder and
    // follows it.
    if (LineRendererController* line = LRController.Get(); line != nullptr && caller != nullptr)
        line->SetPointBindingParent(1, caller->CharacterWeaponHolder_R.Get());
}

void RangedProjectileBowHandler::StartAttack()
{
    // With no arrow ready the press only requests one; during a reload, Reload returns at once.
    if (_isReloading || !_isReloaded) {
        Reload();
        return;
    }
    m_IsAttacking = true;
    EnterAttack();
    if (AnimEventsCaller* anim = AnimOf(m_EquipmentOwner.Get())) anim->SetAimingMode(true);
    if (LRController) LRController->StartAutoUpdate();
    // The bar gets the seconds a full draw takes: a speed of 2 gives 0.5. ChargeForceSpeed must
    // therefore not be zero.
    HeldItemProgressBar::Show(1.0f / ChargeForceSpeed);
    _soundEffectToPlay = 0;
    PlaySoundEffect();
}

void RangedProjectileBowHandler::EnterAttack()
{
    m_IsAttacking = true;
    _isCharging = true;
    Force = MinForce;
    // A leftover charge is stopped first, so two coroutines never write Force together.
    if (_chargeForceEnum) StopCoroutine(_chargeForceEnum);
    _chargeForceEnum = StartCoroutine(ChargeForce());
}

// Draw grows by ChargeForceSpeed per second and is not clamped; only the force is. With the
// defaults, half a second gives 20 + 10 * 0.5 = 25, and one second or longer gives 30.
Engine::Routine RangedProjectileBowHandler::ChargeForce()
{
    float draw = 0.0f;
    while (_isCharging) {
        co_await Engine::WaitForEndOfFrame();
        // The shot may have ended the charge during the wait, so the flag is tested again before
        // Force changes.
        if (!_isCharging) break;
        draw += Engine::Time::deltaTime() * ChargeForceSpeed;
        Force = MinForce + (MaxForce - MinForce) * Engine::Mathf::Clamp01(draw);
        if (draw >= PercentToUnstable)
            if (PlayerEquipment* equipment = EquipmentOf(m_EquipmentOwner.Get())) equipment->ToggleAimInstability(true);
    }
}

void RangedProjectileBowHandler::StopAttack()
{
    // Only a release that ends a draw shoots. A release after a press that merely started a reload
    // skips to Reload.
    if (_isCharging && _isReloaded && !_isReloading) {
        m_IsAttacking = false;
        ExitAttack();
        if (LRController) LRController->StopAutoUpdate();
        if (AnimEventsCaller* anim = AnimOf(m_EquipmentOwner.Get())) {
            anim->SetAimingMode(false);
            anim->AttackTrigger();
        }
        if (PlayerEquipment* equipment = EquipmentOf(m_EquipmentOwner.Get())) equipment->ToggleAimInstability(false);
        HeldItemProgressBar::Hide();
        _soundEffectToPlay = 1;
        PlaySoundEffect();
    }
    // After a shot ExitAttack has cleared _isReloaded, so this fetches the next arrow.
    Reload();
}

void RangedProjectileBowHandler::ExitAttack()
{
    m_IsAttacking = false;
    if (CanLaunch()) {
        ReduceAmmo();
        // Launches while Force still holds the value reached by the draw; EnterAttack resets it on
        // the next one.
        LaunchProjectile();
    }
    _isCharging = false;
    if (_chargeForceEnum) StopCoroutine(_chargeForceEnum);
    _isReloaded = false;
    // The arrow model is hidden rather than destroyed, and DoneReloading shows it again.
    if (_displayedAmmo) _displayedAmmo->SetActive(false);
}

// Only checks that ammunition is owned; the unit is taken at the shot. _isReloading then blocks
// further requests until DoneReloading clears it. With none owned, the flags stay unchanged and
// the player sees a message.
void RangedProjectileBowHandler::Reload()
{
    if (_isReloading) return;
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    if (inventory != nullptr && itemDescription && inventory->CheckIfItemOwned(itemDescription->ammoID)) {
        _isReloading = true;
        if (PlayerEquipment* equipment = EquipmentOf(m_EquipmentOwner.Get())) equipment->ReloadNow();
        return;
    }
    if (ToolTipManager* tips = ToolTipManager::Instance.Get())
        tips->ShowToolTip("No more ammo", "No more ammo for this weapon.", ToolTipManager::UiClickType::Error);
}

void RangedProjectileBowHandler::DoneReloading()
{
    // The flags are set before the model is built, so a missing template or hand still leaves the
    // bow ready to shoot.
    _isReloading = false;
    _isReloaded = true;
    if (_displayedAmmo) {
        _displayedAmmo->SetActive(true);
        return;
    }
    ItemDatabase* database = ItemDatabase::Instance.Get();
    PlayerSetup* owner = m_EquipmentOwner.Get();
    if (database == nullptr || owner == nullptr || !itemDescription) return;
    Engine::GameObject* templ = database->GetItemPrefab(itemDescription->ammoID).Get();
    Engine::Transform* hand = owner->CharacterWeaponHolder_R.Get();
    if (templ == nullptr || hand == nullptr) return;
    Engine::GameObject* arrow = Engine::Instantiate(templ, hand, false);
    if (auto* handler = arrow->GetComponent<IEquipment>()) {
        handler->InitializeAsEquipped(owner);
    } else {
        // A template without a handler loses its rigidbody, so physics does not pull the arrow
        // from the hand, and its first child if that carries an ItemsDescription.
        if (auto* body = arrow->GetComponent<Engine::Rigidbody>()) Engine::Destroy(body);
        if (arrow->transform()->childCount() > 0 && arrow->transform()->GetChild(0)->gameObject()->GetComponent<ItemsDescription>())
            Engine::Destroy(arrow->transform()->GetChild(0)->gameObject());
    }
    arrow->transform()->SetLocalPosition(Engine::Vector3::zero());
    arrow->transform()->SetLocalRotation(Engine::Quaternion::identity());
    _displayedAmmo = arrow;
}
