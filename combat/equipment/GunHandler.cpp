/*
 * Fires a held gun from a coroutine that advances in physics steps. Equipping prepares the rays
 * and the flash, and the local player's setup adds the HUD text and the camera to aim through.
 * StartAttack starts the loop, which calls Fire whenever a shot is due; Fire spends a round, casts
 * its rays through HitWith and adds recoil, or turns to Reload when the magazine is empty. The
 * loop and Fire share timer, lastRot and mustRot.
 */
#include "combat/equipment/GunHandler.h"

#include "combat/equipment/PlayerEquipment.h"
#include "combat/health/IHealth.h"
#include "combat/noise/NoiseBroadcastManager.h"
#include "combat/weapons/GunAttachment_Interact.h"
#include "combat/weapons/ScopeDescription.h"
#include "core/common/Debugging.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "core/types/Common.h"
#include "core/types/HealthType.h"
#include "core/types/SoundEffectType.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "game/controls/SwipeRotate_Camera.h"
#include "game/player/PlayerSetup.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/crosshair/CrosshairController.h"
#include "ui/tooltips/ToolTipManager.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

using Global::Debugging;
using Global::Constants::Common;
using GunSound = Global::Types::SoundEffectType::GunSoundEffect;

namespace {

// The health a hit collider stands for: its own object's, else its body's.
IHealth* HealthOf(const Engine::RaycastHit& hit)
{
    if (const Engine::Collider* collider = hit.collider.Get())
        if (IHealth* health = collider->gameObject()->GetComponent<IHealth>()) return health;
    if (const Engine::GameObject* object = hit.gameObject.Get()) return object->GetComponent<IHealth>();
    return nullptr;
}

} // namespace

void GunHandler::SetItemDescription(std::shared_ptr<IItem> item)
{
    // The base gets a copy because the cast below moves from item. Both members then share one
    // record, so rounds spent here show in it too.
    IEquipment::SetItemDescription(item);
    if (item && item->IsTypeOf(IItem::ClassType::GunItem)) {
        itemDescription = std::static_pointer_cast<GunItem>(std::move(item));
        // A saved count outside the magazine is brought back into it.
        itemDescription->ammo = std::clamp(itemDescription->ammo, 0, std::max(itemDescription->maxAmmo, 0));
    }
}

void GunHandler::InitializeAsEquipped(PlayerSetup* caller)
{
    IEquipment::InitializeAsEquipped(caller);
    myTrfm = transform();
    m_IsEquipped = true;
    Initialize();
}

void GunHandler::Initialize()
{
    if (PlayerSetup* local = PlayerSetup::Instance.Get())
        if (PlayerCamera* camera = local->CharacterCam.Get(); camera != nullptr && camera->playerCamera)
            cam = camera->playerCamera->transform();
    shootLight = gameObject()->GetComponentInChildren<Engine::Light>(true);
    if (Engine::GameObject* halo = shootLightHalo.Get()) {
        shootLighHaloTrfm = halo->transform();
        halo->SetActive(false);
    }
    if (automateRecoverySpeed) recoilRecoverySpeed = camRecoil / 5.0f;
    const bool shotgun = itemDescription && itemDescription->ammoType == GunItem::AmmoType::shotgun;
    // The size of this list decides how many rays a shot casts: six for a shotgun, one for other
    // guns or while no gun record is set.
    shootRays.assign(shotgun ? shotgunPelletCount : 1, Engine::Ray());
    zeroRot = Engine::Quaternion::identity();
    // The flag starts off, so force the light and halo to their off state once.
    effectsEnabled = true;
    DisableEffects();
}

void GunHandler::InitializeAsLocalPlayerEquipment()
{
    IEquipment::InitializeAsLocalPlayerEquipment();
    if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->ShowAmmoIndicator();
    UpdateAmmoText(itemDescription ? itemDescription->ammo : 0);
    // Half the screen size, so 1920 by 1080 gives (960, 540, 0); shots go through this point when
    // the crosshair offers none.
    screenCenter = Engine::Vector3(static_cast<float>(Engine::Screen::width()) * 0.5f,
                                   static_cast<float>(Engine::Screen::height()) * 0.5f, 0.0f);
    // Fire casts rays only while this camera is set; without it a shot still costs a round and
    // makes its flash, sound and noise.
    if (PlayerSetup* owner = m_EquipmentOwner.Get())
        if (PlayerCamera* camera = owner->CharacterCam.Get()) playerCamera = camera->playerCamera;
}

void GunHandler::UpdateAmmoText(int shown)
{
    if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get())
        canvas->UpdateAmmoIndicator(std::to_string(shown), std::to_string(itemDescription ? itemDescription->maxAmmo : 0));
}

void GunHandler::InitializePeripherals() { LoadAttachments(); }

// Returns the new part, or null when the database or the prefab is missing, which leaves the slot
// empty. The box collider and rigidbody are put out of action so that the part simply follows the
// gun.
Engine::GameObject* GunHandler::PrepareAttachment(int id, Engine::Transform* parent)
{
    ItemDatabase* database = ItemDatabase::Instance.Get();
    if (database == nullptr) return nullptr;
    Engine::GameObject* templ = database->GetItemPrefab(id).Get();
    if (templ == nullptr) return nullptr;
    Engine::GameObject* model = Engine::Instantiate(templ, parent, false);
    model->transform()->SetLocalEulerAngles(Engine::Vector3::zero());
    if (model->transform()->childCount() > 0)
        if (auto* box = model->transform()->GetChild(0)->gameObject()->GetComponent<Engine::BoxCollider>()) box->SetEnabled(false);
    if (auto* body = model->GetComponent<Engine::Rigidbody>()) Engine::Destroy(body);
    model->transform()->SetLocalPosition(Engine::Vector3::zero());
    return model;
}

// An id passes only if it names an attachment of the wanted kind and is on the gun's allowed list.
// The value -1 marks an empty slot and fails quietly, while other misfits are logged.
bool GunHandler::IsFittable(int id, AttachmentItem::AttachmentType kind, const std::vector<int>& allowed) const
{
    if (id == -1) return false;
    const ItemDatabase* database = ItemDatabase::Instance.Get();
    const std::shared_ptr<IItem> part = database != nullptr ? database->GetItem(id) : nullptr;
    const bool known = part && part->IsTypeOf(IItem::ClassType::AttachmentItem) &&
                       std::static_pointer_cast<AttachmentItem>(part)->attachmentType == kind;
    if (known && std::find(allowed.begin(), allowed.end(), id) != allowed.end()) return true;
    Debugging::Print(Debugging::MessageLevel::Error, "Cannot load gun attachments",
                     "Attachment id " + std::to_string(id) + " does not fit " +
                         (itemDescription ? itemDescription->itemName : std::string("this gun")) + "; it is left off.");
    return false;
}

// Fits scope, front part and suppressor in turn, each needing permission, an id, a mount and a
// passing IsFittable. An exception is logged and leaves the later slots empty, but keeps what is
// already fitted.
void GunHandler::LoadAttachments()
{
    if (!itemDescription) return;
    using Kind = AttachmentItem::AttachmentType;
    try {
        const GunItem& gun = *itemDescription;
        if (gun.IsScopeAllowed() && gun.scope != -1 && ScopeParent && IsFittable(gun.scope, Kind::Scope, gun.allowedScope))
            if (Engine::GameObject* scope = PrepareAttachment(gun.scope, ScopeParent.Get())) CurrScope = scope->transform();
        // Runs with or without a fitted scope, since the built-in sight needs its camera point
        // too, and must follow the fitting above, which sets CurrScope.
        GetScope();
        if (gun.IsFrontAllowed() && gun.front != -1 && FrontParent && IsFittable(gun.front, Kind::Front, gun.allowedFront))
            if (Engine::GameObject* front = PrepareAttachment(gun.front, FrontParent.Get())) {
                CurrFront = front->transform();
                // Only the model in hand puts its switch on the HUD.
                if (m_IsEquipped && m_EquipmentOwner)
                    if (auto* interact = front->GetComponent<GunAttachment_Interact>()) interact->Initialize(m_EquipmentOwner.Get());
            }
        if (gun.IsSuppressorAllowed() && gun.suppressor != -1 && SuppressorParent &&
            IsFittable(gun.suppressor, Kind::Suppressor, gun.allowedSuppressor))
            if (Engine::GameObject* suppressor = PrepareAttachment(gun.suppressor, SuppressorParent.Get())) {
                CurrSuppressor = suppressor->transform();
                // A suppressed shot is heard within 25 * 0.2 = 5 units instead of 25.
                _noiseRangeMultiplier = 0.2f;
                if (!_audioSource) _audioSource = gameObject()->GetComponent<Engine::AudioSource>();
                if (_audioSource) _audioSource->SetPitch(3.0f);
            }
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot load gun attachments",
                         std::string("An error has occured while loading attachments.\n") + e.what());
    }
}

// Picks the sight to aim through and its camera point: the first child of the built-in sight or
// the second child of a fitted scope. A sight without that child leaves the point empty.
void GunHandler::GetScope()
{
    Engine::Transform* parent = ScopeParent.Get();
    if (parent == nullptr || parent->childCount() == 0) return;
    Engine::Transform* point = nullptr;
    // A fitted scope was added after the gun's own sight.
    const bool fitted = CurrScope && CurrScope.Get() != parent->GetChild(0);
    if (!fitted) {
        CurrScope = parent->GetChild(0);
        if (CurrScope->childCount() > 0) point = CurrScope->GetChild(0);
    } else {
        // The built-in sight gives way to the fitted scope.
        parent->GetChild(0)->gameObject()->SetActive(false);
        if (CurrScope->childCount() > 1) point = CurrScope->GetChild(1);
    }
    CurrScopeScope = CurrScope->gameObject()->GetComponent<ScopeDescription>();
    CurrScopeCamPos = point;
}

// Each new flash turns the halo by another 20 degrees, so successive flashes differ. The flag
// keeps a shot fired while the flash is still lit from turning it again.
void GunHandler::EnableEffects()
{
    if (effectsEnabled) return;
    effectsEnabled = true;
    if (Engine::Transform* halo = shootLighHaloTrfm.Get()) {
        halo->Rotate(Engine::Vector3(0.0f, 0.0f, 20.0f));
        halo->gameObject()->SetActive(true);
    }
    if (shootLight) shootLight->SetEnabled(true);
}

void GunHandler::DisableEffects()
{
    if (!effectsEnabled) return;
    effectsEnabled = false;
    if (shootLightHalo) shootLightHalo->SetActive(false);
    if (shootLight) shootLight->SetEnabled(false);
}

void GunHandler::StartAttack()
{
    m_IsAttacking = true;
    if (PlayerSetup* owner = m_EquipmentOwner.Get())
        if (PlayerCamera* camera = owner->CharacterCam.Get(); camera != nullptr && camera->CamState == PlayerCamera::CameraState::ThirdPerson) {
            // The offset cancels thirdPersonView.z and leaves -0.3: with a z of -2 it is 1.7, and
            // -2 + 1.7 = -0.3.
            camera->CameraPosition_Additive(Engine::Vector3(0.0f, 0.0f, -0.3f - camera->thirdPersonView.z));
            camera->CameraPosition_Additive_Run();
        }
    // The old loop may still be settling recoil, and two loops would both advance timer. The
    // recoil state is in members, so the new loop carries on from it.
    if (_shootEnum) StopCoroutine(_shootEnum);
    _shootEnum = StartCoroutine(Shoot());
}

// Only lowers the flag and puts the flash out; the loop ends by itself once recoil has settled, so
// IsShooting can stay true for a while.
void GunHandler::StopAttack()
{
    m_IsAttacking = false;
    DisableEffects();
}

// Runs until the trigger is released and recoil is gone. Each pass fires if a shot is due, waits
// one physics step, then times the flash, the next shot and the recovery.
Engine::Routine GunHandler::Shoot()
{
    m_Shooting = true;
    // Quick presses cannot beat the fire rate: with 0.2 s between shots, a press 0.1 s after the
    // last one fires nothing yet and leaves the shot to timer.
    bool fireNow = Engine::Time::time() - lastTimeFired >= timeBetweenShots;
    while (m_IsAttacking || mustRot) {
        if (fireNow) {
            fireNow = false;
            Fire();
        }
        co_await Engine::WaitForFixedUpdate();
        const float step = Engine::Time::fixedDeltaTime();
        timer += step;
        if (timer >= timeBetweenShots * effectsDisplayTime) DisableEffects();
        if (m_IsAttacking && timer >= timeBetweenShots) {
            if (reloading || (itemDescription && itemDescription->ammo < 0)) continue;
            fireNow = true;
        } else if (mustRot && (!m_IsAttacking || recoveryWhileShooting)) {
            // At the default rate of 0.2 and a step of 0.02 s each pass takes off 0.004. Reaching
            // zero clears mustRot, which lets the loop end after the trigger is released.
            lastRot -= recoilRecoverySpeed * step;
            if (lastRot <= 0.0f) mustRot = false;
        }
        if (gunShooted && myTrfm) {
            Engine::Transform* model = myTrfm.Get();
            // The position returns at a steady 1.5 units a second, while the rotation covers a
            // share of what is left: 3 * 0.02 is 6 percent in a 0.02 s step.
            model->SetLocalPosition(Engine::Vector3::MoveTowards(model->localPosition(), Engine::Vector3::zero(), 1.5f * step));
            model->SetLocalRotation(Engine::Quaternion::Slerp(model->localRotation(), zeroRot, 3.0f * step));
        }
    }
    DisableEffects();
    m_Shooting = false;
}

// Takes the round first, then looks at the count: from 1 it drops to 0 and the shot goes off; from
// 0 it drops to -1, is set back to 0 and a reload starts instead. That also ends the attack, so
// firing on needs a new press.
void GunHandler::Fire()
{
    if (!itemDescription) return;
    GunItem& gun = *itemDescription;
    gun.ammo -= 1;
    if (gun.ammo < 0) {
        gun.ammo = 0;
        UpdateAmmoText(0);
        Reload();
        m_IsAttacking = false;
        return;
    }
    ++m_ShotsFired;
    lastTimeFired = Engine::Time::time();
    PlayerSetup* owner = m_EquipmentOwner.Get();
    if (owner != nullptr)
        if (AnimEventsCaller* anim = owner->CharacterAnimEventsCaller.Get()) anim->AttackTrigger();
    EnableEffects();
    _soundEffectToPlay = static_cast<int>(GunSound::Shoot);
    PlaySoundEffect();
    // Caught here so that a failure in noise handling does not cost the shot its rays and recoil.
    try {
        if (NoiseBroadcastManager* noise = NoiseBroadcastManager::Instance.Get())
            noise->BroadcastNoise(transform()->position(), GunshotNoiseRange * _noiseRangeMultiplier);
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot broadcast gunshot noise",
                         std::string("An error has occured while broadcasting gunshot noise\n") + e.what());
    }
    UpdateAmmoText(gun.ammo);
    timer = 0.0f;

    CrosshairController* crosshair = CrosshairController::Instance.Get();
    // A crosshair without its layout answers the zero point: aim through the centre then.
    auto crosshairPoint = [&]() {
        if (crosshair == nullptr) return screenCenter;
        const Engine::Vector3 point = crosshair->GetRandomPointInsideCrosshair();
        return point == Engine::Vector3::zero() ? screenCenter : point;
    };
    if (shootRays.empty()) shootRays.assign(1, Engine::Ray());
    if (const Engine::Camera* camera = playerCamera.Get()) {
        const bool shotgun = gun.ammoType == GunItem::AmmoType::shotgun;
        // A shotgun's first pellet goes through the screen centre and the other five through
        // random crosshair points; another gun's single ray takes a random point as well.
        for (std::size_t i = 0; i < shootRays.size(); ++i)
            shootRays[i] = camera->ScreenPointToRay(shotgun && i == 0 ? screenCenter : crosshairPoint());
        try {
            for (const Engine::Ray& ray : shootRays) HitWith(ray);
        } catch (const std::exception& e) {
            Debugging::Print(Debugging::MessageLevel::Error, "Cannot shoot gun",
                             std::string("An error has occured while shooting the gun\n") + e.what());
        }
    }
    gunShooted = true;
    Recoil();
    if (PlayerSetup* local = PlayerSetup::Instance.Get())
        if (PlayerCamera* camera = local->CharacterCam.Get()) camera->ScopeShake(scopeScreenMaxRecoilShake, scopeScreenRecoilShake);
    if (crosshair != nullptr) crosshair->ChangeScaleOneShot(2.0f);
}

// Applies one ray to the first thing it meets within the gun's range. A target with health takes
// the damage; anything else only gets an impact effect.
void GunHandler::HitWith(const Engine::Ray& ray)
{
    if (!Engine::Physics::Raycast(ray, shootHit, itemDescription->range, Common::ShootableMask.value,
                                  Engine::QueryTriggerInteraction::Ignore))
        return;
    // Points towards the camera, or back along the ray when there is none, so blood faces the
    // viewer.
    const Engine::Vector3 facing = cam ? (cam->position() - shootHit.point) : -ray.direction;
    if (IHealth* health = HealthOf(shootHit)) {
        // Read before the damage, so the choice of effect does not depend on what ReceiveDamage
        // does to the target.
        const bool living = Global::Types::HealthType::IsLiving(health->healthType);
        health->ReceiveDamage(itemDescription->damage, knockBackPower, Global::Types::DamageType::DamageEffect::Pierce);
        if (living && bloodPrefab)
            Engine::Instantiate(bloodPrefab.Get(), shootHit.point, Engine::Quaternion::LookRotation(facing));
        // A target that has health but is not living ends here without an effect, so debris
        // appears only on things without health.
        return;
    }
    const Engine::Collider* collider = shootHit.collider.Get();
    const bool livingTag = collider != nullptr && Common::Tags::CompareTagToLivingThingTags(collider->gameObject());
    const Engine::Ref<Engine::GameObject>& effect = livingTag ? bloodPrefab : debrisPrefab;
    if (effect) Engine::Instantiate(effect.Get(), shootHit.point, Engine::Quaternion::LookRotation(shootHit.normal));
}

void GunHandler::Recoil()
{
    // gunRecoil caps the build-up: once lastRot exceeds it, shots stop pushing the view until
    // recovery brings it back down, though the camera shake below still plays.
    if (lastRot <= gunRecoil) {
        lastRot += camRecoil * Engine::Time::deltaTime();
        SwipeRotate_Camera::deltaY += camRecoil;
        mustRot = true;
    }
    if (PlayerSetup* owner = m_EquipmentOwner.Get())
        if (PlayerCamera* camera = owner->CharacterCam.Get()) camera->CameraShake(CamControlExtension::CamShakeType::Recoil);
}

// Fills the magazine as far as the ammunition boxes allow: at 12 of 30 rounds it asks for 18, and
// if 10 come back the gun has 22. The rounds count at once, but after a success reloading stays
// set until DoneReloading; both early exits clear it.
void GunHandler::Reload()
{
    if (!itemDescription) return;
    GunItem& gun = *itemDescription;
    reloading = true;
    gun.ammo = std::clamp(gun.ammo, 0, std::max(gun.maxAmmo, 0));
    ToolTipManager* tips = ToolTipManager::Instance.Get();
    if (gun.ammo >= gun.maxAmmo) {
        reloading = false;
        if (tips != nullptr) tips->ShowToolTip("Ammo full", "Magazine is full. No need to reload", ToolTipManager::UiClickType::Info);
        return;
    }
    int taken = 0;
    ItemDatabase* database = ItemDatabase::Instance.Get();
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    if (database != nullptr && inventory != nullptr) {
        const int boxId = database->GetAmmo(gun.ammoType);
        // A negative id is taken to mean that no box fits this gun, so the inventory is left
        // alone.
        if (boxId >= 0) taken = std::max(0, inventory->GetAndRemoveFillerUsedSpace(boxId, gun.maxAmmo - gun.ammo, false));
    }
    if (taken <= 0) {
        reloading = false;
        if (tips != nullptr) tips->ShowToolTip("No more ammo", "No more ammo for this gun.", 1.0f, ToolTipManager::UiClickType::None);
        _soundEffectToPlay = static_cast<int>(GunSound::DryShoot);
        PlaySoundEffect();
        return;
    }
    gun.ammo += taken;
    UpdateAmmoText(gun.ammo);
    if (PlayerSetup* owner = m_EquipmentOwner.Get())
        if (PlayerEquipment* equipment = owner->CharacterEquipment.Get()) equipment->ReloadNow();
    _soundEffectToPlay = static_cast<int>(GunSound::Reload);
    PlaySoundEffect();
}
