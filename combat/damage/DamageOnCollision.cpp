/*
 * Turns a physics contact into a single hit on its target. Entering checks the speed, finds the
 * target's health, skips a target already listed, then lists and damages it. Leaving takes the
 * target off the list, so that the next impact counts again.
 */
#include "combat/damage/DamageOnCollision.h"

#include "combat/health/IHealth.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

#include <algorithm>

namespace {

IHealth* HealthOf(const Engine::Collision& collision)
{
    // Health on the collider's own object wins over health on the object as a whole.
    if (Engine::Collider* c = collision.collider.Get()) {
        if (IHealth* h = c->gameObject()->GetComponent<IHealth>()) return h;
    }
    if (Engine::GameObject* go = collision.gameObject.Get()) return go->GetComponent<IHealth>();
    return nullptr;
}

} // namespace

int DamageOnCollision::DamageFor(const IHealth& health, float speed) const
{
    using Types = Global::Types::HealthType::HealthTypes;
    float base = static_cast<float>(Damage);
    if (health.healthType == Types::Zombie) base *= DamageToAIMultiplier;
    else if (health.healthType == Types::Player) base *= DamageToPlayerMultiplier;
    // Rounding happens twice: Damage 11 at a multiplier of 0.3 is 3.3, rounded to 3, so a speed of
    // 10 gives 30 and not 33.
    const int rounded = Engine::Mathf::RoundToInt(base);
    return Engine::Mathf::RoundToInt(speed * static_cast<float>(rounded));
}

void DamageOnCollision::OnCollisionEnter(const Engine::Collision& collision)
{
    const float speed = collision.relativeVelocity.magnitude();
    if (DamageAtSpeed > 0.0f && speed < DamageAtSpeed) return;
    IHealth* health = HealthOf(collision);
    if (health == nullptr) return;
    std::erase_if(ignoreHealthList, [](const Engine::Ref<IHealth>& h) { return h.Get() == nullptr; });
    if (std::any_of(ignoreHealthList.begin(), ignoreHealthList.end(),
                    [health](const Engine::Ref<IHealth>& h) { return h.Get() == health; }))
        return;
    const int amount = DamageFor(*health, speed);
    // Listed before the damage, so a contact reported while ReceiveDamage runs cannot hurt the
    // target again.
    ignoreHealthList.emplace_back(health);
    health->ReceiveDamage(amount, KnockBackPower, DamageEffect::Crash);
}

void DamageOnCollision::OnCollisionExit(const Engine::Collision& collision)
{
    const IHealth* health = HealthOf(collision);
    std::erase_if(ignoreHealthList,
                  [health](const Engine::Ref<IHealth>& h) { return h.Get() == nullptr || h.Get() == health; });
}
