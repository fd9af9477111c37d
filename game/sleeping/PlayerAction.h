#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Rigidbody;
}
class PlayerSetup;

// Sleeping through the night in a bed: refused by day or when too hungry or thirsty; otherwise
// the player lies on the bed's sleep point, the sleep screen plays, the clock jumps to the
// morning and the player wakes where it stood.
class PlayerAction : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerAction)

public:
    // Hunger and thirst below this refuse sleep.
    static constexpr int MinimumVital = 20;

    Engine::Ref<Engine::GameObject> SleepAnimUI;
    Engine::Ref<PlayerSetup> _setup;
    Engine::Vector3 _initpos;
    Engine::Quaternion _initrot = Engine::Quaternion::identity();
    Engine::Ref<Engine::Rigidbody> _rigidBody;

    void Initialize(PlayerSetup* playerManager);
    void Sleep(Engine::Transform* BedTrfm);
    Engine::Routine SetDaytime();
    bool IsSleeping() const { return m_Sleeping; }

private:
    Engine::Rigidbody* Body() const;
    Engine::Ref<Engine::GameObject> m_SleepScreen;
    bool m_Sleeping = false;
};
