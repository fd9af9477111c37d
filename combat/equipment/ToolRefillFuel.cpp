/*
 * Runs the hold-to-use loop of a fuel can. StartAttack launches the RefillFuel coroutine, and each
 * pass casts the aim ray and picks one of three cases: pour into a vehicle, fill up at a tank, or
 * just show the effects on anything else. StopAttack ends the loop along with effects, sound and
 * aiming pose, and the loop calls it itself when there is nothing left. The fuel count lives in
 * the item description, not in this class.
 */
#include "combat/equipment/ToolRefillFuel.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerSetup.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/vehicles/CarControlListener.h"

#include <algorithm>

void ToolRefillFuel::StartAttack()
{
    m_IsAttacking = true;
    // A second press replaces the running loop; two loops side by side would pour and drain at
    // double rate.
    if (e_RefillFuel) StopCoroutine(e_RefillFuel);
    e_RefillFuel = StartCoroutine(RefillFuel());
}

void ToolRefillFuel::StopAttack()
{
    m_IsAttacking = false;
    DisableEffects();
    if (e_RefillFuel) StopCoroutine(e_RefillFuel);
    if (PlayerSetup* owner = m_EquipmentOwner.Get())
        if (AnimEventsCaller* anim = owner->CharacterAnimEventsCaller.Get()) anim->SetAimingMode(false);
    StopSoundEffect();
}

void ToolRefillFuel::UseFuel()
{
    if (PlayerSetup* owner = m_EquipmentOwner.Get())
        if (AnimEventsCaller* anim = owner->CharacterAnimEventsCaller.Get()) anim->SetAimingMode(true);
    PlaySoundEffect();
}

void ToolRefillFuel::ShowEmpty()
{
    if (ToolTipManager* tips = ToolTipManager::Instance.Get())
        tips->ShowToolTip("Empty", "Empty. I think I should refill this", 1.0f, ToolTipManager::UiClickType::None);
}

Engine::Routine ToolRefillFuel::RefillFuel()
{
    while (m_IsAttacking && itemDescription) {
        const bool hit = CastAimRay();
        const Engine::Collider* collider = hit ? shootHit.collider.Get() : nullptr;
        if (collider != nullptr && collider->gameObject()->CompareTag("Vehicle")) {
            DisableEffects();
            if (IsEmpty()) {
                ShowEmpty();
                // This stops the very routine that is executing, so co_return follows at once and
                // nothing below runs.
                StopAttack();
                co_return;
            }
            UseFuel();
            if (CarControlListener* car = HitCar()) {
                car->RefillFuel(itemDescription->toolPower);
                // One pass costs one unit whatever toolPower is, and only when HitCar finds a car.
                itemDescription->toolCurrentValue = std::max(itemDescription->toolCurrentValue - 1, 0);
                if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->UpdateCarFuel(car->carFuel, car->max_CarFuel);
            }
        } else if (collider != nullptr && collider->gameObject()->CompareTag("FuelTank")) {
            UseFuel();
            DisableEffects();
            // The inner max keeps the upper bound at 0 or more, because std::clamp is undefined
            // when its bounds are reversed.
            itemDescription->toolCurrentValue = std::clamp(itemDescription->toolCurrentValue + 1, 0, std::max(itemDescription->toolMaxValue, 0));
        } else {
            if (IsEmpty()) {
                StopAttack();
                ShowEmpty();
                co_return;
            }
            EnableEffects();
            UseFuel();
        }
        UpdateAmmoIndicator();
        co_await Engine::WaitForSeconds(itemDescription->toolShootDelay);
    }
}
