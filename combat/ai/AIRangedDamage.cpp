/*
 * Gives an AI its ranged attack: one method decides whether a shot may start, the other launches
 * it. Both read the locked target from the shared AISetup. The check compares distance and facing,
 * while the launch spawns the projectile at the hit centre and hands its controller the target's
 * position at that moment. Neither calls the other, so the launch repeats no range or angle test.
 */
#include "combat/ai/AIRangedDamage.h"

#include "combat/ai/AISetup.h"
#include "combat/projectiles/ProjectilePathController.h"
#include "core/common/Debugging.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/CapsuleCollider.h"

#include <stdexcept>

void AIRangedDamage::StartDamage()
{
    const Engine::GameObject* prefab = ProjectilePrefab.Get();
    Engine::Transform* centre = HitCentre();
    if (prefab == nullptr || centre == nullptr) return;
    Engine::GameObject* shot = Engine::Instantiate(prefab, centre->position(), Engine::Quaternion::identity());
    if (shot == nullptr) return;
    // Scheduled before the checks below, so a projectile that is never fired is still removed
    // after its lifetime.
    Engine::Destroy(shot, ProjectileLifetime);
    auto* controller = shot->GetComponent<ProjectilePathController>();
    if (controller == nullptr) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "AI projectile without controller",
                                 "The projectile '" + prefab->name + "' has no path controller; it is not fired.", "",
                                 gameObject()->name + " | StartDamage");
        return;
    }
    AISetup* setup = _aiSetup.Get();
    const Engine::Transform* target = setup != nullptr ? setup->TargetLocked.Get() : nullptr;
    if (target == nullptr) return;
    controller->FireProjectile(Damage, target->position(), ProjectileSpeed, setup->CharacterCollider.Get());
}

bool AIRangedDamage::CheckIfCanAttack(float DistanceToTarget, float AttackTriggerDistance)
{
    // Testing range first keeps a distant AI from reaching the throw below; a distance equal to
    // the trigger distance passes.
    if (DistanceToTarget > AttackTriggerDistance) return false;
    try {
        const AISetup* setup = _aiSetup.Get();
        const Engine::Transform* target = setup != nullptr ? setup->TargetLocked.Get() : nullptr;
        if (setup == nullptr || target == nullptr) throw std::runtime_error("The AI has no target.");
        const Engine::Transform* root = setup->transform();
        const Engine::Vector3 toTarget = target->position() - root->position();
        const Engine::Vector3 forward = root->forward();
        // Without a usable direction, such as when standing on the target, the angle counts as 0.
        const float angle = toTarget.sqrMagnitude() < 1e-10f || forward.sqrMagnitude() < 1e-10f
                                ? 0.0f
                                : Engine::Vector3::Angle(forward, toTarget);
        // The angle is unsigned, so 45 allows 45 degrees to either side: 30 passes, 60 fails.
        return angle <= AngleRange;
    } catch (const std::exception& error) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Error,
                                 "An error has occured while AI is check if can attack", error.what(), "",
                                 gameObject()->name);
        return false;
    }
}
