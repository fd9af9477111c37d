#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/AnimatorEventSubscriptionHandler.h"

class IHealth;
class MovementBase;
class CharStatusHandler;
class CharStatusEffectsHandler;
class AISightArea;
class AISightTrigger;

// The root of every character, the player and each creature: references to its parts.
// The parts that later work adds (health, statuses, sight) join here as they land.
class CharacterSetupBase : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Rigidbody> CharacterRigidbody;
    Engine::Ref<Engine::CapsuleCollider> CharacterCollider;
    Engine::Ref<Engine::AudioSource> CharacterAudioSource;
    Engine::Ref<Engine::Animator> CharacterAnimator;
    Engine::Ref<AnimatorEventSubscriptionHandler> CharacterAnimatorEventHandler;
    // The statuses switch sprinting and slow-down through the movement and hurt the health.
    Engine::Ref<MovementBase> CharacterMovementBase;
    Engine::Ref<IHealth> CharacterHealthBase;
    Engine::Ref<::CharStatusHandler> CharacterStatusHandler;
    Engine::Ref<::CharStatusEffectsHandler> CharacterEffectsHandler;
    // The sight sphere (creatures only) and the marker collider sight and noises look for.
    Engine::Ref<::AISightArea> SightArea;
    Engine::Ref<::AISightTrigger> SightTrigger;
};
