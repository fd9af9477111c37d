/*
 * Moves a projectile by a fixed velocity, one physics step at a time, until the base class marks
 * it triggered.
 */
#include "combat/projectiles/ProjectilePathController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

void ProjectilePathController::FireProjectile(int damage, const Engine::Vector3& targetPosition, float speed,
                                              Engine::Collider* ignoreCollider)
{
    BeginFire(damage, ignoreCollider);
    if (m_Launched) return;
    m_Launched = true;
    // From (0, 0, 0) to (0, 0, 10) at speed 5 this is (0, 0, 5). The target only gives the
    // direction; flight continues past it.
    _velocity = (targetPosition - transform()->position()).normalized() * speed;
    _ascendProjectile = StartCoroutine(Ascend());
}

Engine::Routine ProjectilePathController::Ascend()
{
    while (!_isTriggered) {
        co_await Engine::WaitForFixedUpdate();
        // A contact may have triggered it during the wait.
        if (_isTriggered) break;
        const Engine::Vector3 step = _velocity * Engine::Time::fixedDeltaTime();
        if (Engine::Rigidbody* body = GetComponent<Engine::Rigidbody>())
            body->MovePosition(body->position() + step);
        else
            transform()->SetPosition(transform()->position() + step);
    }
}
