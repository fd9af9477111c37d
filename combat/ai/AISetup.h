#pragma once

#include "engine/core/Ref.h"
#include "game/player/CharacterSetupBase.h"

class AIHealth;
class AIMovement;

// The root of a zombie or animal. So far it registers its health and brain when it first runs;
// sight, attacks and the agent come with the AI's own work.
class AISetup : public CharacterSetupBase {
    QV_COMPONENT(AISetup)

public:
    Engine::Ref<::AIHealth> AIHealth;
    Engine::Ref<::AIMovement> AIMovement;

    void Start() override;
    void RegisterAI();

private:
    bool m_Registered = false;
};
