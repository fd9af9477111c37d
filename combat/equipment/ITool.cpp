/*
 * Gives tools their shared groundwork: the typed description, the charge on the HUD, effect
 * objects switched as a group, and an aim ray through the screen centre. The ray needs the camera
 * from InitializeAsEquipped, the description, and the centre from
 * InitializeAsLocalPlayerEquipment, so all three set-up calls come before CastAimRay. HitCar then
 * reads the hit that the cast left in shootHit.
 */
#include "combat/equipment/ITool.h"

#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "game/player/PlayerSetup.h"
#include "ui/canvas/CanvasUIManager.h"
#include "world/vehicles/CarControlListener.h"

#include <string>
#include <utility>

void ITool::OnEnable()
{
    // Only the first enable switches the effects off; a later one leaves them as they are.
    if (m_EffectsInitialized) return;
    m_EffectsInitialized = true;
    DisableEffects();
}

void ITool::SetItemDescription(std::shared_ptr<IItem> item)
{
    IEquipment::SetItemDescription(item);
    if (item && item->IsTypeOf(IItem::ClassType::ToolItem)) itemDescription = std::static_pointer_cast<ToolItem>(std::move(item));
}

void ITool::InitializeAsEquipped(PlayerSetup* caller)
{
    IEquipment::InitializeAsEquipped(caller);
    if (PlayerSetup* local = PlayerSetup::Instance.Get())
        if (PlayerCamera* camera = local->CharacterCam.Get()) playerCamera = camera->playerCamera;
}

void ITool::InitializeAsLocalPlayerEquipment()
{
    m_IsEquipped = true;
    UpdateAmmoIndicator();
    // A screen of 1920 by 1080 gives (960, 540).
    screenCenter = Engine::Vector3(static_cast<float>(Engine::Screen::width()) * 0.5f,
                                   static_cast<float>(Engine::Screen::height()) * 0.5f, 0.0f);
}

void ITool::UpdateAmmoIndicator()
{
    CanvasUIManager* canvas = CanvasUIManager::Instance.Get();
    if (canvas == nullptr || !itemDescription) return;
    canvas->ShowAmmoIndicator();
    canvas->UpdateAmmoIndicator(std::to_string(itemDescription->toolCurrentValue), std::to_string(itemDescription->toolMaxValue));
}

void ITool::StopAttack()
{
    m_IsAttacking = false;
    DisableEffects();
}

void ITool::EnableEffects()
{
    for (auto& effect : toolEffects)
        if (effect) effect->SetActive(true);
}

void ITool::DisableEffects()
{
    for (auto& effect : toolEffects)
        if (effect) effect->SetActive(false);
}

bool ITool::IsEmpty() const
{
    // A tool without a description is not empty, yet CastAimRay returns false for it.
    return itemDescription && itemDescription->toolCurrentValue <= 0 && itemDescription->toolMaxValue >= 2;
}

bool ITool::CastAimRay()
{
    const Engine::Camera* camera = playerCamera.Get();
    if (camera == nullptr || !itemDescription) return false;
    shootRay = camera->ScreenPointToRay(screenCenter);
    float reach = itemDescription->toolRange;
    if (PlayerSetup* owner = m_EquipmentOwner.Get())
        if (const PlayerCamera* playerCam = owner->CharacterCam.Get()) reach += playerCam->GetRangeAdder();
    return Engine::Physics::Raycast(shootRay, shootHit, reach, nonLocalPlayerMask, Engine::QueryTriggerInteraction::Ignore);
}

CarControlListener* ITool::HitCar() const
{
    // The hit object is asked first and the collider's own object second, so a component on either
    // is found.
    if (const Engine::GameObject* object = shootHit.gameObject.Get())
        if (auto* car = object->GetComponent<CarControlListener>()) return car;
    if (const Engine::Collider* collider = shootHit.collider.Get()) return collider->gameObject()->GetComponent<CarControlListener>();
    return nullptr;
}
