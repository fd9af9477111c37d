/*
 * Common ground for the AI attacks: it scales the damage by difficulty, finds the centre of a hit,
 * gathers the colliders around it and tells which tags may be hurt. A clip event enters through
 * InvokeAnimationEvent and reaches the StartDamage of the concrete attack, which calls HitCentre,
 * then CollectHits, and then walks _attackedCols. Initialize should come first, as it supplies the
 * setup that HitCentre falls back on.
 */
#include "combat/ai/AIDamage.h"

#include "combat/ai/AISetup.h"
#include "combat/health/AIHealth.h"
#include "core/common/Debugging.h"
#include "core/types/Common.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/startup/GameplayManager.h"

#include <algorithm>

// Overwrites Damage in place, so call it once per instance: with a multiplier of 2, a damage of 10
// becomes 20, and a second call would make it 40.
void AIDamage::Initialize(AISetup* aiSetup)
{
    _aiSetup = aiSetup;
    const ::AIHealth* health = aiSetup != nullptr ? aiSetup->AIHealth.Get() : nullptr;
    const GameplayManager* game = GameplayManager::Instance.Get();
    // Without a health or a manager the setup is still stored, but Damage keeps its unscaled
    // value.
    if (health == nullptr || game == nullptr) return;
    Damage = Engine::Mathf::RoundToInt(static_cast<float>(Damage)
                                       * game->GameDifficulty.GetDamageMultiplier(health->subHealthType));
}

bool AIDamage::CheckIfCanAttack(float DistanceToTarget, float AttackTriggerDistance)
{
    return DistanceToTarget <= AttackTriggerDistance;
}

Engine::Transform* AIDamage::HitCentre()
{
    if (Engine::Transform* point = DamagePoint.Get()) return point;
    const AISetup* setup = _aiSetup.Get();
    Engine::Transform* fallback = setup != nullptr ? setup->transform() : transform()->root();
    // The warning is given once per component, not on each swing.
    if (!m_PointReported) {
        m_PointReported = true;
        Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "AI damage point missing",
                                 "No damage point is set; the AI's own position is used.", "",
                                 gameObject()->name + " | StartDamage");
    }
    return fallback;
}

void AIDamage::CollectHits(const Engine::Vector3& centre)
{
    _attackedCols.clear();
    // Triggers are not bodies (the player's spawn checker, sight volumes).
    for (Engine::Collider* c : Engine::Physics::OverlapSphere(centre, DamageRadius, Engine::Physics::AllLayers,
                                                              Engine::QueryTriggerInteraction::Ignore))
        _attackedCols.emplace_back(c);
}

bool AIDamage::IsDamageableTag(const Engine::GameObject* go)
{
    const auto& tags = Global::Constants::Common::Tags::DamageableTags;
    return go != nullptr && std::find(tags.begin(), tags.end(), go->tag) != tags.end();
}

bool AIDamage::InvokeAnimationEvent(const Engine::AnimationEvent& event)
{
    // Built on the first call and shared by all instances, which is why the instance is passed to
    // Invoke each time.
    static const Engine::AnimationEventTable<AIDamage> table{{"StartDamage", &AIDamage::StartDamage}};
    return table.Invoke(*this, event);
}
