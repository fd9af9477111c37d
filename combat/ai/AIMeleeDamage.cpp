/*
 * Hurts every damageable collider in the hit sphere with the full, unscaled-by-distance damage,
 * sparing the AI itself and health of its own type.
 */
#include "combat/ai/AIMeleeDamage.h"

#include "combat/ai/AISetup.h"
#include "combat/health/AIHealth.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void AIMeleeDamage::StartDamage()
{
    Engine::Transform* centre = HitCentre();
    if (centre == nullptr) return;
    CollectHits(centre->position());
    const AISetup* setup = _aiSetup.Get();
    const IHealth* own = setup != nullptr ? static_cast<const IHealth*>(setup->AIHealth.Get()) : nullptr;
    // Without an own health the type is None, so only targets of type None are spared.
    const auto ownType = own != nullptr ? own->healthType : IHealth::HealthTypes::None;
    // A copy keeps the loop valid if damage handling changes the member list.
    const auto hits = _attackedCols;
    for (const auto& ref : hits) {
        Engine::Collider* c = ref.Get();
        if (c == nullptr || !IsDamageableTag(c->gameObject())) continue;
        IHealth* health = c->gameObject()->GetComponent<IHealth>();
        if (health == nullptr || health == own || health->healthType == ownType) continue;
        health->ReceiveDamage(Damage, KnockBackPower, DamageEffect::Slice);
    }
}
