#include "world/building/Interactable_Ladder.h"

#include "core/types/Common.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSetup.h"

void Interactable_Ladder::OnCollisionEnter(const Engine::Collision& collision)
{
    Engine::GameObject* other = collision.gameObject.Get();
    if (other == nullptr || other->tag != Global::Constants::Common::Tags::PlayerTag) return;
    const PlayerSetup* setup = other->GetComponent<PlayerSetup>();
    PlayerMovement* movement = setup != nullptr ? setup->CharacterMovement.Get() : nullptr;
    if (movement == nullptr) return;
    const Engine::Vector3 position = transform()->position();
    const Engine::Vector3 forward = transform()->forward();
    const Engine::Vector3 front = position + forward * 0.5f;
    const Engine::Vector3 back = position - forward * 0.5f;
    const Engine::Vector3 at = other->transform()->position();
    if (Engine::Vector3::Distance(at, front) >= Engine::Vector3::Distance(at, back)) return;
    movement->ClimbLadder(true, position, {front.x, 0.0f, front.z});
}
