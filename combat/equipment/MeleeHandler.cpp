/*
 * Resolves melee blows and the arm pose of weapons held pointing forward. Equipping fixes the
 * damage multiplier from the player's strength and takes the camera; ExitAttack later casts one
 * ray with them, deals the damage, and chooses the effect and sound by what was struck. The
 * forward-pointing variant adds only the pose: it raises it after equipping, drops it on a press
 * and raises it again on release.
 */
#include "combat/equipment/MeleeHandler.h"

#include "combat/health/IHealth.h"
#include "core/types/Common.h"
#include "core/types/HealthType.h"
#include "core/types/SoundEffectType.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "game/player/PlayerSetup.h"
#include "game/progression/PlayerStats.h"

#include <exception>
#include <utility>

using Global::Constants::Common;
using MeleeSound = Global::Types::SoundEffectType::MeleeSoundEffect;
using Global::Types::MovementType;
using Global::Types::DamageType;

void MeleeHandler::SetItemDescription(std::shared_ptr<IItem> item)
{
    IEquipment::SetItemDescription(item);
    // Null or an item of another class clears the field, and ExitAttack then does nothing.
    itemDescription = item && item->IsTypeOf(IItem::ClassType::MeleeItem) ? std::static_pointer_cast<MeleeItem>(std::move(item))
                                                                           : nullptr;
}

void MeleeHandler::InitializeAsEquipped(PlayerSetup* caller)
{
    IEquipment::InitializeAsEquipped(caller);
    float ratio = 0.0f;
    if (const PlayerStats* stats = PlayerStats::Instance.Get()) {
        const int maximum = stats->GetStatMaxLevel(PlayerStats::PlayerStatsList::Strength);
        if (maximum != 0)
            ratio = static_cast<float>(stats->GetStatLevel(PlayerStats::PlayerStatsList::Strength)) / static_cast<float>(maximum);
    }
    // Full strength adds a fifth: level 5 of 10 gives a ratio of 0.5 and a multiplier of 1.1.
    // Without stats, or with a maximum of 0, the ratio stays 0 and the multiplier 1. It is worked
    // out at equip time, so a level gained later counts from the next equip.
    damageMultiplier = 1.0f + 0.2f * ratio;
    if (caller != nullptr)
        if (PlayerCamera* camera = caller->CharacterCam.Get()) cam = camera->playerCamera;
}

int MeleeHandler::ScaledDamage(int damage, float multiplier)
{
    // A damage of 24 at a multiplier of 1.1 makes 26.4, which becomes 26.
    return Engine::Mathf::RoundToInt(static_cast<float>(damage) * multiplier);
}

MovementType::KnockBack MeleeHandler::KnockBackOf(DamageType::MeleeType type)
{
    switch (type) {
    case DamageType::MeleeType::Small: return MovementType::KnockBack::Light;
    case DamageType::MeleeType::Medium: return MovementType::KnockBack::Medium;
    case DamageType::MeleeType::Large: return MovementType::KnockBack::Hard;
    }
    return MovementType::KnockBack::None;
}

void MeleeHandler::ExitAttack()
{
    try {
        const Engine::Camera* camera = cam.Get();
        if (camera == nullptr || !itemDescription) return;
        // Whole pixels, so the blow goes where the centre-screen pointer is drawn.
        const Engine::Vector3 centre(static_cast<float>(Engine::Screen::width() / 2), static_cast<float>(Engine::Screen::height() / 2), 0.0f);
        const Engine::Ray ray = camera->ScreenPointToRay(centre);
        // Set before the cast, so a ray that meets nothing leaves the miss sound chosen.
        _soundEffectToPlay = static_cast<int>(MeleeSound::Miss);
        float reach = itemDescription->range;
        PlayerSetup* owner = m_EquipmentOwner.Get();
        if (owner != nullptr)
            if (const PlayerCamera* playerCamera = owner->CharacterCam.Get()) reach += playerCamera->GetRangeAdder();
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(ray, hit, reach, nonLocalPlayerMask, Engine::QueryTriggerInteraction::Ignore)) {
            // Turns the effect from the point of impact back towards the camera.
            const Engine::Quaternion facing = Engine::Quaternion::LookRotation(camera->transform()->position() - hit.point);
            IHealth* health = nullptr;
            // The collider's own object is asked before the hit object, so health on the part that
            // was struck wins over health on the whole.
            if (const Engine::Collider* collider = hit.collider.Get()) health = collider->gameObject()->GetComponent<IHealth>();
            if (health == nullptr && hit.gameObject) health = hit.gameObject->GetComponent<IHealth>();
            if (health != nullptr) {
                // Read before the damage is dealt, so the effect and the sound follow what the
                // target was when the blow landed.
                const bool living = Global::Types::HealthType::IsLiving(health->healthType);
                health->ReceiveDamage(ScaledDamage(itemDescription->damage, damageMultiplier), KnockBackOf(itemDescription->meleeType),
                                      DamageType::DamageEffect::Slice);
                if (living) {
                    if (bloodPrefab) Engine::Instantiate(bloodPrefab.Get(), hit.point, facing);
                    _soundEffectToPlay = static_cast<int>(MeleeSound::Flesh);
                } else {
                    if (debrisPrefab) Engine::Instantiate(debrisPrefab.Get(), hit.point, facing);
                    _soundEffectToPlay = static_cast<int>(MeleeSound::Destroyable);
                }
            } else if (hit.collider && Common::Tags::CompareTagToLivingThingTags(hit.collider->gameObject())) {
                // A tagged living thing without health takes no damage, and its blood faces along
                // the surface normal instead of towards the camera.
                if (bloodPrefab) Engine::Instantiate(bloodPrefab.Get(), hit.point, Engine::Quaternion::LookRotation(hit.normal));
            } else {
                if (debrisPrefab) Engine::Instantiate(debrisPrefab.Get(), hit.point, facing);
                _soundEffectToPlay = static_cast<int>(MeleeSound::Destroyable);
            }
        }
        // The shake and the sound stand outside the hit branch, so a miss has them too.
        if (owner != nullptr)
            if (PlayerCamera* playerCamera = owner->CharacterCam.Get()) playerCamera->CameraShake(CamControlExtension::CamShakeType::Hit);
        PlaySoundEffect();
    } catch (const std::exception&) {
        // A failed blow is only a missed blow.
    }
}

void MeleePointForwardHandler::InitializeAsEquipped(PlayerSetup* caller)
{
    MeleeHandler::InitializeAsEquipped(caller);
    // Stops a wait still pending from an earlier equip before starting a new one.
    if (_setAimingModeEnum) StopCoroutine(_setAimingModeEnum);
    _setAimingModeEnum = StartCoroutine(SetAimingMode());
}

Engine::Routine MeleePointForwardHandler::SetAimingMode()
{
    // After the controller's set-up has cleared the pose.
    co_await Engine::WaitForEndOfFrame();
    if (PlayerSetup* owner = m_EquipmentOwner.Get())
        if (AnimEventsCaller* anim = owner->CharacterAnimEventsCaller.Get()) anim->SetAimingMode(true);
}

void MeleePointForwardHandler::StartAttack()
{
    m_IsAttacking = true;
    if (PlayerSetup* owner = m_EquipmentOwner.Get())
        if (AnimEventsCaller* anim = owner->CharacterAnimEventsCaller.Get()) anim->SetAimingMode(false);
}

void MeleePointForwardHandler::StopAttack()
{
    m_IsAttacking = false;
    if (PlayerSetup* owner = m_EquipmentOwner.Get())
        if (AnimEventsCaller* anim = owner->CharacterAnimEventsCaller.Get()) anim->SetAimingMode(true);
}
