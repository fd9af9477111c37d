#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The skills screen. So far how it closes.
class PlayerSkillsManager : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerSkillsManager)

public:
    static Engine::Ref<PlayerSkillsManager> Instance;

    void Awake() override;
    // Destroys the screen: the parent of this component's object (the object itself at the root).
    void Close();
};
