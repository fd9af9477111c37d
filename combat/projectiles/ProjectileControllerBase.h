#pragma once

#include "combat/damage/DamageBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Collider;
class Collision;
} // namespace Engine

// A thrown or shot object: it takes the shot's damage, flies, and on contact or after its timer
// deals the damage, hands it to the effect it spawns and destroys itself.
class ProjectileControllerBase : public DamageBase {
    QV_COMPONENT(ProjectileControllerBase)

public:
    enum class ProjectileType : std::int32_t {
        None = 0,
        TriggerEnterDamage = 1,
        CollisionDamage = 2,
        SpawnObjectOnHit = 3,
        SpawnObjectByTimer = 4,
    };

    ProjectileType ProjectileTriggerType = ProjectileType::None;
    Engine::Ref<Engine::GameObject> ObjectToSpawn;
    std::vector<Engine::Ref<Engine::GameObject>> Peripherals;
    bool DestroyOnContact = true;
    float Timer = 1.0f;
    Engine::Ref<Engine::Collider> _ignoreCollider;
    bool _isTriggered = false;

    // Physics flight: pushed once along the aim.
    virtual void FireProjectile(int damage, float force, const Engine::Vector3& aimRayOrigin,
                                const Engine::Vector3& aimRayDirection, float aimRayRange, std::uint32_t aimRayMask,
                                Engine::Collider* ignoreCollider);
    // Path flight: a straight line at constant speed.
    virtual void FireProjectile(int damage, const Engine::Vector3& targetPosition, float speed,
                                Engine::Collider* ignoreCollider);
    virtual void StartSpawnObjectTimer();
    virtual void SpawnObject();
    virtual void CollisionDamage(const Engine::Collision& collision);
    virtual void TriggerEnterDamage(Engine::Collider* other);

    void TogglePeripherals(bool toggle);
    void TriggerProjectile(Engine::GameObject* spawnedObject);

    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider* other) override;

protected:
    // Steps 1 and 2 of every launch.
    void BeginFire(int damage, Engine::Collider* ignoreCollider);
    void ContactDamage(Engine::Collider* other, ProjectileType contactKind);

private:
    Engine::Routine SpawnObjectTimer();
    Engine::Coroutine m_SpawnTimer;
};
