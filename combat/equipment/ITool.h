#pragma once

#include "combat/equipment/IEquipment.h"
#include "core/items/ToolItem.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"

#include <cstdint>
#include <vector>

class CarControlListener;

// The base of tools: the charge as the HUD ammo text, the effect objects, the aim ray.
class ITool : public IEquipment {
    QV_COMPONENT(ITool)

public:
    void OnEnable() override;
    void SetItemDescription(std::shared_ptr<IItem> item) override;
    void InitializeAsEquipped(PlayerSetup* caller) override;
    void InitializeAsLocalPlayerEquipment() override;
    void StartAttack() override { m_IsAttacking = true; }
    void StopAttack() override;
    virtual void EnableEffects();
    virtual void DisableEffects();
    void UpdateAmmoIndicator();

    // Empty when the charge is used up; a tool whose maximum is below 2 never runs empty.
    bool IsEmpty() const;

    std::shared_ptr<ToolItem> itemDescription;
    std::vector<Engine::Ref<Engine::GameObject>> toolEffects;
    Engine::Ref<Engine::Camera> playerCamera;
    Engine::RaycastHit shootHit;
    Engine::Ray shootRay;
    Engine::Vector3 screenCenter;
    std::uint32_t nonLocalPlayerMask = 0xFFFFFFFBu;

protected:
    // Casts the aim ray; true on a hit, kept in shootHit.
    bool CastAimRay();
    // The car on the hit object, if any.
    CarControlListener* HitCar() const;
    bool m_EffectsInitialized = false;
};
