#pragma once

#include "combat/equipment/IGadget.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

// A map in the hand whose marker follows the player.
class GadgetMap : public IGadget {
    QV_COMPONENT(GadgetMap)

public:
    void InitializeAsEquipped(PlayerSetup* caller) override;

    // World metres per map unit for a world map.
    static float MapToWorldRatio(int mapIndex) { return mapIndex == 0 ? 4000.0f : 2000.0f; }
    // The marker's local position for a player at worldPosition; z stays as given.
    static Engine::Vector3 MarkerPosition(const Engine::Vector3& worldPosition, float ratio, float markerZ);

    Engine::Ref<Engine::Transform> playerPositionCursor;
    float mapToWorldRatio = 4000.0f;
    std::vector<std::shared_ptr<Engine::Material>> worldMapMaterials;
    Engine::Ref<Engine::Transform> playerTrfm;
    Engine::Vector3 playerPos;
    float posUpdateDelay = 1.0f;

private:
    Engine::Routine UpdatePlayerPosition();
    Engine::Coroutine eUpdatePlayerPosition;
};
