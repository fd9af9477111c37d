/*
 * Carries a projectile from launch to its single trigger. Both launch forms go through BeginFire,
 * which stores the shot's data and may start the countdown; contacts arrive through the engine
 * callbacks and end in ContactDamage. Both ways out meet in TriggerProjectile, and `_isTriggered`
 * is the shared latch that keeps a contact from counting twice.
 */
#include "combat/projectiles/ProjectileControllerBase.h"

#include "combat/damage/AreaDamageBase.h"
#include "combat/health/IHealth.h"
#include "core/types/Common.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

#include <algorithm>

void ProjectileControllerBase::BeginFire(int damage, Engine::Collider* ignoreCollider)
{
    // Damage and the ignored collider are stored before the timer starts, because the spawned
    // effect and the contact test read them later.
    Damage = damage;
    _ignoreCollider = ignoreCollider;
    StartSpawnObjectTimer();
}

void ProjectileControllerBase::FireProjectile(int damage, float /*force*/, const Engine::Vector3& /*aimRayOrigin*/,
                                              const Engine::Vector3& /*aimRayDirection*/, float /*aimRayRange*/,
                                              std::uint32_t /*aimRayMask*/, Engine::Collider* ignoreCollider)
{
    BeginFire(damage, ignoreCollider);
}

void ProjectileControllerBase::FireProjectile(int damage, const Engine::Vector3& /*targetPosition*/, float /*speed*/,
                                              Engine::Collider* ignoreCollider)
{
    BeginFire(damage, ignoreCollider);
}

void ProjectileControllerBase::StartSpawnObjectTimer()
{
    // Without the latch test, a second launch call would start a second countdown and spawn the
    // effect twice.
    if (_isTriggered || ProjectileTriggerType != ProjectileType::SpawnObjectByTimer) return;
    // Set when the countdown begins, not when it ends, so contacts during the wait are ignored by
    // ContactDamage.
    _isTriggered = true;
    m_SpawnTimer = StartCoroutine(SpawnObjectTimer());
}

Engine::Routine ProjectileControllerBase::SpawnObjectTimer()
{
    co_await Engine::WaitForSeconds(Timer);
    SpawnObject();
}

void ProjectileControllerBase::SpawnObject()
{
    // With no ObjectToSpawn the pointer stays null; the projectile still triggers and can still be
    // destroyed.
    Engine::GameObject* spawned = nullptr;
    if (const Engine::GameObject* effect = ObjectToSpawn.Get())
        spawned = Engine::Instantiate(effect, transform()->position(), Engine::Quaternion::identity());
    TriggerProjectile(spawned);
}

void ProjectileControllerBase::TriggerProjectile(Engine::GameObject* spawnedObject)
{
    _isTriggered = true;
    if (spawnedObject != nullptr) {
        if (AreaDamageBase* area = spawnedObject->GetComponent<AreaDamageBase>()) {
            // The area gets this projectile's damage, radius, knock back and effect before
            // StartDamage, so its first hit already uses the shot's values.
            area->Initialize(Damage, Radius, KnockBackPower, DamageInflictEffect);
            area->StartDamage();
        }
    }
    if (DestroyOnContact) Engine::Destroy(gameObject());
}

void ProjectileControllerBase::TogglePeripherals(bool toggle)
{
    for (const auto& p : Peripherals) {
        // Entries whose object is gone are skipped.
        if (Engine::GameObject* go = p.Get()) go->SetActive(toggle);
    }
}

void ProjectileControllerBase::ContactDamage(Engine::Collider* other, ProjectileType contactKind)
{
    // The projectile reacts to just one kind of contact: one set to CollisionDamage ignores
    // trigger volumes, and the reverse. The shooter's own collider is ignored here too.
    if (_isTriggered || other == nullptr || other == _ignoreCollider.Get() || ProjectileTriggerType != contactKind)
        return;
    Engine::GameObject* target = other->gameObject();
    const auto& tags = Global::Constants::Common::Tags::DamageableTags;
    // Only the damage depends on the tag and on an IHealth component. An untagged wall takes none,
    // yet still uses up the projectile below.
    if (std::find(tags.begin(), tags.end(), target->tag) != tags.end()) {
        if (IHealth* health = target->GetComponent<IHealth>())
            health->ReceiveDamage(Damage, KnockBackPower, DamageInflictEffect);
    }
    TriggerProjectile(nullptr);
}

void ProjectileControllerBase::CollisionDamage(const Engine::Collision& collision)
{
    ContactDamage(collision.collider.Get(), ProjectileType::CollisionDamage);
}

void ProjectileControllerBase::TriggerEnterDamage(Engine::Collider* other)
{
    ContactDamage(other, ProjectileType::TriggerEnterDamage);
}

void ProjectileControllerBase::OnCollisionEnter(const Engine::Collision& collision) { CollisionDamage(collision); }

void ProjectileControllerBase::OnTriggerEnter(Engine::Collider* other) { TriggerEnterDamage(other); }
