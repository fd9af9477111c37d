#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

class PlayerSetup;

// The player's movement. So far the start-up, death and respawn steps; walking, jumping,
// climbing and swimming come with the movement's own work.
class PlayerMovement : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerMovement)

public:
    // The early start-up with the hub.
    void Initialize(PlayerSetup* setup);
    // The late start-up, once the world stands.
    void Initialize();
    void ActivateMovement();
    void SetCanMove(bool Value);
    // Parks the body: kinematic, no velocity.
    void Died();
    void Respawn(bool withSpawn);

    bool CanMove() const { return m_CanMove; }
    bool IsLateInitialized() const { return m_LateInitialized; }

private:
    Engine::Rigidbody* Body() const;

    Engine::Ref<PlayerSetup> m_Setup;
    bool m_CanMove = false;
    bool m_LateInitialized = false;
};
