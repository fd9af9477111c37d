/*
 * Carries out an explosion in a fixed order: gather the colliders, hurt each damageable one by its
 * distance, spawn the effect, and finally kill the AI itself. The centre is taken once at the
 * start and used for the distances and the effect alike. A missing health or a bad radius is
 * reported once per component.
 */
#include "combat/ai/AIExplosionDamage.h"

#include "combat/ai/AISetup.h"
#include "combat/health/AIHealth.h"
#include "core/common/Debugging.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"

#include <algorithm>

// Falls off linearly from full damage at the centre to 0 at the radius, rounded down. With radius
// 4 and damage 50, a distance of 1 gives 37.5, so 37.
int AIExplosionDamage::DamageAt(float distance) const
{
    if (DamageRadius <= 0.0f) return 0;
    // A collider reaching in from beyond the radius would get a negative amount, which heals.
    return std::max(0, Engine::Mathf::FloorToInt((DamageRadius - distance) / DamageRadius * static_cast<float>(Damage)));
}

void AIExplosionDamage::StartDamage()
{
    Engine::Transform* centreTransform = HitCentre();
    if (centreTransform == nullptr) return;
    const Engine::Vector3 centre = centreTransform->position();
    if (DamageRadius <= 0.0f) {
        if (!m_RadiusReported) {
            m_RadiusReported = true;
            Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "AI explosion radius",
                                     "The explosion's damage radius is 0 or less; it deals nothing.", "",
                                     gameObject()->name + " | StartDamage");
        }
        // Drops the hits of an earlier call so the loop below finds nothing; the effect and the
        // AI's own death still follow.
        _attackedCols.clear();
    } else {
        CollectHits(centre);
    }
    // Works on a copy, so the loop stays valid even if handling the damage changes _attackedCols.
    const auto hits = _attackedCols;
    for (const auto& ref : hits) {
        Engine::Collider* c = ref.Get();
        if (c == nullptr || !IsDamageableTag(c->gameObject())) continue;
        IHealth* health = c->gameObject()->GetComponent<IHealth>();
        if (health == nullptr) continue;
        // Measured to the collider's transform, not its nearest surface, so a wide body can touch
        // the sphere and still receive 0.
        inputDamage = DamageAt(Engine::Vector3::Distance(centre, c->transform()->position()));
        health->ReceiveDamage(inputDamage, KnockBackPower, DamageEffect::Explosion);
    }
    if (const Engine::GameObject* effect = ExplosionPrefab.Get())
        Engine::Instantiate(effect, centre, Engine::Quaternion::identity());
    ::AIHealth* own = aiHealth.Get();
    if (own == nullptr) {
        const AISetup* setup = _aiSetup.Get();
        own = setup != nullptr ? setup->AIHealth.Get() : nullptr;
        if (!m_HealthReported) {
            m_HealthReported = true;
            Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "AI explosion health missing",
                                     "No health is set on the explosion; the AI's own is used.", "",
                                     gameObject()->name + " | StartDamage");
        }
    }
    // Deals exactly the health that is left, and skips an AI that is already dead, for example
    // from its own blast.
    if (own != nullptr && !own->isDead) own->ReceiveDamage(own->CurrentHealth(), KnockBack::Hard, DamageEffect::Explosion);
}
