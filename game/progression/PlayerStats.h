#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

// The character's skill levels, as far as the footstep noise reads them.
class PlayerStats : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerStats)

public:
    static Engine::Ref<PlayerStats> Instance;

    int Level_Sneak = 0;
    int maxLevel_Sneak = 20;
    bool initialized = false;
    // Called once when initialisation completes.
    std::vector<std::function<void()>> playerStatsInitialized;

    void Awake() override;
    void OnDestroy() override;
    void FinishInitialization();
};
