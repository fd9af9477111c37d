/*
 * Runs the repair loop for as long as the attack is held. StartAttack starts the coroutine, the
 * aiming pose and the sound; StopAttack undoes all three and switches the effects off. Each pass
 * casts the aim ray, repairs the vehicle it meets and shows the new health on the canvas, with no
 * count being used up.
 */
#include "combat/equipment/ToolRepairVehicle.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerSetup.h"
#include "ui/canvas/CanvasUIManager.h"
#include "world/vehicles/CarControlListener.h"

void ToolRepairVehicle::StartAttack()
{
    m_IsAttacking = true;
    if (e_RepairVehicle) StopCoroutine(e_RepairVehicle);
    e_RepairVehicle = StartCoroutine(RepairVehicle());
    if (PlayerSetup* owner = m_EquipmentOwner.Get())
        if (AnimEventsCaller* anim = owner->CharacterAnimEventsCaller.Get()) anim->SetAimingMode(true);
    PlaySoundEffect();
}

void ToolRepairVehicle::StopAttack()
{
    m_IsAttacking = false;
    DisableEffects();
    if (e_RepairVehicle) StopCoroutine(e_RepairVehicle);
    if (PlayerSetup* owner = m_EquipmentOwner.Get())
        if (AnimEventsCaller* anim = owner->CharacterAnimEventsCaller.Get()) anim->SetAimingMode(false);
    StopSoundEffect();
}

Engine::Routine ToolRepairVehicle::RepairVehicle()
{
    while (m_IsAttacking && itemDescription) {
        // The camera is fetched late from the local player. Until there is one the loop waits a
        // frame and tries again; without that wait the continue would spin forever inside a single
        // frame.
        if (!playerCamera) {
            if (PlayerSetup* local = PlayerSetup::Instance.Get())
                if (PlayerCamera* camera = local->CharacterCam.Get()) playerCamera = camera->playerCamera;
            if (!playerCamera) {
                co_await Engine::NextFrame();
                continue;
            }
        }
        // Effects run even when the ray meets no vehicle.
        EnableEffects();
        if (CastAimRay())
            if (const Engine::Collider* collider = shootHit.collider.Get(); collider != nullptr && collider->gameObject()->CompareTag("Vehicle"))
                if (CarControlListener* car = HitCar()) {
                    car->FixCar(itemDescription->toolPower);
                    if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->UpdateCarHealth(car->carHealth, car->max_CarHealth);
                }
        UpdateAmmoIndicator();
        co_await Engine::WaitForSeconds(itemDescription->toolShootDelay);
    }
}
