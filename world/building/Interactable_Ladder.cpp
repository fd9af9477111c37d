/*
 * Starts a climb when a player collides with the ladder from its front half, comparing the
 * player's distance to one point before and one behind it.
 */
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
    if (setup == nullptr) return;
    m_colPos = other->transform()->position();
    m_pos = transform()->position();
    // With the ladder at the origin facing +z the points lie at z 0.5 and -0.5. A player at z 1 is
    // 0.5 from the front and 1.5 from the back, so the climb starts.
    m_forward = transform()->forward() * 0.5f;
    const Engine::Vector3 front = m_pos + m_forward;
    const Engine::Vector3 back = m_pos - m_forward;
    // Climbed from the front only.
    if (Engine::Vector3::Distance(m_colPos, back) < Engine::Vector3::Distance(m_colPos, front)) return;
    m_inputTargPos = {front.x, 0.0f, front.z};
    m_inputLookPos = back;
    if (PlayerMovement* movement = setup->CharacterMovement.Get())
        movement->ClimbLadder(true, transform()->position(), m_inputTargPos);
}
