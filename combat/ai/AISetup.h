#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/player/CharacterSetupBase.h"

class AIHealth;
class AIMovement;
class AIDamage;

// The root of a zombie or animal: its parts, its agent and the target it chases. It registers
// the parts when it first runs.
class AISetup : public CharacterSetupBase {
    QV_COMPONENT(AISetup)

public:
    // Counts every AI registered since the program started; never reset.
    static int NextID;

    Engine::Ref<Engine::Transform> TargetLocked;
    int _ID = -1;
    Engine::Ref<::AIHealth> AIHealth;
    Engine::Ref<::AIMovement> AIMovement;
    Engine::Ref<::AIDamage> AIDamage;
    Engine::Ref<Engine::NavMeshAgent> AIAgent;

    void Start() override;
    void RegisterAI();
    bool IsRegistered() const { return m_Registered; }

private:
    bool m_Registered = false;
};
