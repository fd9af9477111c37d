/*
 * Keeps a gun's tuning values together with the running state that Shoot, Fire and Reload share. A
 * press starts the Shoot coroutine, Fire resets its timer and adds to lastRot, and the coroutine
 * lowers lastRot again until mustRot clears. Rounds are kept in the item record rather than here.
 */
#pragma once

#include "combat/equipment/IEquipment.h"
#include "core/items/AttachmentItem.h"
#include "core/items/GunItem.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

#include <vector>

class ScopeDescription;

// The handler on every firearm's model: hit-scan shots in physics steps while the trigger is
// held, the fitted attachments, the HUD ammo text, reloads from ammunition boxes, the muzzle
// flash, noise, impact effects and recoil.
class GunHandler : public IEquipment {
    QV_COMPONENT(GunHandler)

public:
    static constexpr int shotgunPelletCount = 6;
    // Radius of the noise a shot makes, before the suppressor's multiplier.
    static constexpr float GunshotNoiseRange = 25.0f;

    // Fire triggers the attack animation itself, once for each round that goes off.
    bool IsAttackAnimTriggerOverriden() const override { return true; }
    bool IsAttackCanCharge() const override { return false; }
    void SetItemDescription(std::shared_ptr<IItem> item) override;
    void InitializeAsEquipped(PlayerSetup* caller) override;
    void InitializeAsLocalPlayerEquipment() override;
    void InitializePeripherals() override;
    void StartAttack() override;
    void StopAttack() override;

    void EnableEffects();
    void DisableEffects();
    void Fire();
    void Reload();
    // Ends the state that a successful Reload leaves set; until then the Shoot loop holds back its
    // next timed shot.
    void DoneReloading() { reloading = false; }

    std::shared_ptr<GunItem> itemDescription;
    // The local player's camera, used to turn blood effects towards the viewer; rays come from
    // playerCamera.
    Engine::Ref<Engine::Transform> cam;
    Engine::Ref<Engine::Transform> ScopeParent, FrontParent, SuppressorParent;
    Engine::Ref<Engine::Transform> CurrScope, CurrFront, CurrSuppressor;
    Engine::Ref<ScopeDescription> CurrScopeScope;
    Engine::Ref<Engine::Transform> CurrScopeCamPos;
    float timeBetweenShots = 0.2f;
    // Upper limit for lastRot, past which shots no longer kick the view.
    float gunRecoil = 1.0f;
    float camRecoil = 0.2f;
    int scopeScreenMaxRecoilShake = 25;
    int scopeScreenRecoilShake = 3;
    Engine::Ref<Engine::GameObject> bloodPrefab, debrisPrefab;
    Engine::Ref<Engine::GameObject> shootLightHalo;
    Engine::Ref<Engine::Transform> shootLighHaloTrfm;
    // Share of timeBetweenShots that the flash stays lit: 0.2 of 0.2 s is 0.04 s.
    float effectsDisplayTime = 0.2f;
    bool recoveryWhileShooting = false;
    bool automateRecoverySpeed = false;
    float recoilRecoverySpeed = 0.2f;
    Engine::RaycastHit shootHit;
    std::vector<Engine::Ray> shootRays;
    Engine::Ref<Engine::Light> shootLight;
    Engine::Ref<Engine::Transform> myTrfm;
    Engine::Vector3 screenCenter;
    Engine::Ref<Engine::Camera> playerCamera;
    float _noiseRangeMultiplier = 1.0f;
    // Time the Shoot loop has counted in physics steps since Fire last reset it.
    float timer = 0.0f;
    float lastRot = 0.0f;
    // Far enough in the past that the first press fires at once.
    float lastTimeFired = -1.0e9f;
    bool gunShooted = false;
    bool effectsEnabled = false;
    bool reloading = false;
    // Keeps the Shoot loop running after the trigger is released, until lastRot is back to zero.
    bool mustRot = false;
    Engine::Quaternion zeroRot = Engine::Quaternion::identity();

    bool IsShooting() const { return m_Shooting; }
    int ShotsFired() const { return m_ShotsFired; }

private:
    void Initialize();
    void LoadAttachments();
    bool IsFittable(int id, AttachmentItem::AttachmentType kind, const std::vector<int>& allowed) const;
    void GetScope();
    void Recoil();
    Engine::Routine Shoot();
    void UpdateAmmoText(int shown);
    void HitWith(const Engine::Ray& ray);
    Engine::GameObject* PrepareAttachment(int id, Engine::Transform* parent);

    Engine::Coroutine _shootEnum;
    bool m_Shooting = false;
    int m_ShotsFired = 0;
};
