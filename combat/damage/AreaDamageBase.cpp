/*
 * Deals one round of sphere damage per InflictDamage call, using the values stored by Initialize.
 * It collects the solid colliders around the object, hurts those with a health, then may shake the
 * player's camera.
 */
#include "combat/damage/AreaDamageBase.h"

#include "combat/health/IHealth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerSetup.h"

#include <vector>

void AreaDamageBase::Initialize(int damage, float radius, KnockBack knockBack, DamageEffect damageEffect)
{
    Damage = damage;
    _areaRadius = radius;
    _knockback = knockBack;
    _damageEffect = damageEffect;
}

void AreaDamageBase::InflictDamage()
{
    const Engine::Vector3 centre = transform()->position();
    // Triggers are skipped: the player's spawn checker and the sight volumes are not bodies.
    std::vector<Engine::Ref<Engine::Collider>> hits;
    for (Engine::Collider* c : Engine::Physics::OverlapSphere(centre, _areaRadius, Engine::Physics::AllLayers,
                                                              Engine::QueryTriggerInteraction::Ignore))
        hits.emplace_back(c);
    // Damage can destroy objects later in the list, so each reference is checked again just before
    // use.
    for (const auto& ref : hits) {
        Engine::Collider* c = ref.Get();
        if (c == nullptr) continue;
        // Health is looked up on the collider's own object, so two solid colliders there mean two
        // hits.
        if (IHealth* health = c->gameObject()->GetComponent<IHealth>())
            health->ReceiveDamage(Damage, _knockback, _damageEffect);
    }
    if (!CameraShakeOnTrigger) return;
    // The shake reaches twice the damage radius: with radius 5, a player 10 units away feels it,
    // one at 11 does not.
    const PlayerSetup* player = PlayerSetup::Instance.Get();
    if (player == nullptr) return;
    // A far cloud (smoke drifting at the edge of sight) does not shake the view.
    if (Engine::Vector3::Distance(player->transform()->position(), centre) > 2.0f * _areaRadius) return;
    if (PlayerCamera* cam = player->CharacterCam.Get()) cam->CameraShake(CamControlExtension::CamShakeType::Explosion);
}
