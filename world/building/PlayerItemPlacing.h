#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The free item-placing preview. So far whether it is active, how it stops and how it builds.
class PlayerItemPlacing : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerItemPlacing)

public:
    static Engine::Ref<PlayerItemPlacing> Instance;

    bool isBuilding = false;
    bool canBuild = false;

    void Awake() override;
    void BuildNow();
    void StopBuilding();
    int BuildCount() const { return m_Built; }

private:
    int m_Built = 0;
};
