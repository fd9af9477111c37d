#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

// The gameplay manager of the game scene. So far the loaded names the head-up display shows.
class GameplayManager : public Engine::MonoBehaviour {
    QV_COMPONENT(GameplayManager)

public:
    static Engine::Ref<GameplayManager> Instance;

    std::string CharacterNameLoaded;
    std::string WorldNameLoaded;
    int WorldMapLoaded = 0;

    void Awake() override;
};
