#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The building-part preview. So far whether it is active, how it stops and how it builds.
class PlayerBuilding : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerBuilding)

public:
    static Engine::Ref<PlayerBuilding> Instance;

    bool isBuilding = false;
    bool canBuild = false;

    void Awake() override;
    void BuildNow();
    void StopBuilding();
    int BuildCount() const { return m_Built; }

private:
    int m_Built = 0;
};
