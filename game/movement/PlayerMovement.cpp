/*
 * Takes the player's rigidbody and the permission to move through start-up, death and respawn. The
 * early Initialize stores the setup, where Body looks first for the rigidbody, so it belongs
 * before the late one. Died makes the body kinematic, and Respawn undoes that by running the late
 * Initialize again before it allows movement.
 */
#include "game/movement/PlayerMovement.h"

#include "engine/core/GameObject.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerSetup.h"

Engine::Rigidbody* PlayerMovement::Body() const
{
    const PlayerSetup* setup = m_Setup.Get();
    if (setup != nullptr && setup->CharacterRigidbody) return setup->CharacterRigidbody.Get();
    return gameObject()->GetComponent<Engine::Rigidbody>();
}

void PlayerMovement::Initialize(PlayerSetup* setup) { m_Setup = setup; }

void PlayerMovement::Initialize()
{
    m_LateInitialized = true;
    if (Engine::Rigidbody* body = Body()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    }
    const PlayerSetup* setup = m_Setup.Get();
    if (setup != nullptr && setup->CharacterCam) setup->CharacterCam->SetCameraParent();
}

void PlayerMovement::ActivateMovement() { SetCanMove(true); }

void PlayerMovement::SetCanMove(bool Value)
{
    m_CanMove = Value;
    if (Value) return;
    // Keeps the vertical speed, so a player stopped in mid-air goes on falling; a kinematic body
    // is left alone.
    if (Engine::Rigidbody* body = Body(); body != nullptr && !body->isKinematic()) {
        const Engine::Vector3 v = body->velocity();
        body->SetVelocity({0.0f, v.y, 0.0f});
    }
}

void PlayerMovement::Died()
{
    SetCanMove(false);
    if (Engine::Rigidbody* body = Body()) {
        body->SetVelocity({0.0f, 0.0f, 0.0f});
        body->SetIsKinematic(true);
    }
}

void PlayerMovement::Respawn(bool withSpawn)
{
    (void)withSpawn;
    if (PlayerSetup* setup = m_Setup.Get()) setup->Spawn();
    Initialize();
    ActivateMovement();
}
