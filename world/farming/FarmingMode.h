/*
 * Holds the state of planting mode and the calls that drive it. StartFarming has to come first: it
 * sets the plant, the preview and isPlanting, after which Update keeps the preview on the aim and
 * PlantNow can plant. StopFarming drops the plant and the preview again.
 */
#pragma once

#include "core/data/FarmingDatabase.h"
#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <optional>

class PlayerSetup;

// Planting mode: a preview of the plant follows the aim, tinted over "Terrain" as plantable,
// and the plant button plants a copy there for one seed.
class FarmingMode : public Engine::MonoBehaviour {
    QV_COMPONENT(FarmingMode)

public:
    // Length of the aim ray; terrain farther away counts as a miss.
    static constexpr float AimDistance = 10.0f;

    Engine::Ref<PlayerSetup> playerManager;
    // Empty while no plant is chosen, which the planting steps test before they work.
    std::optional<Farming> CurrPlant;
    std::shared_ptr<IItem> itemDescription;
    bool canPlant = false;
    bool isPlanting = false;
    std::shared_ptr<Engine::Material> plantableMat;
    std::shared_ptr<Engine::Material> nonplantableMat;
    // This and the next two refer to the same preview and are cleared together by StopFarming.
    Engine::Ref<Engine::GameObject> currPlantGo;
    Engine::Ref<Engine::Transform> currPlantTrfm;
    Engine::Ref<Engine::Renderer> currPlantMesh;
    Engine::Ref<Engine::Transform> playerTrfm;
    Engine::Ref<Engine::Transform> currTarget;
    // Keeps its value when the ray misses, so planting also asks for _aimOnTerrain.
    bool targetIsBuildable = false;
    Engine::Ray ray;
    Engine::RaycastHit hit;
    Engine::Vector3 currentPos;
    // With plantRot, the pose PlantNow takes from the preview and hands to PlantGranted.
    Engine::Vector3 plantPos;
    Engine::Quaternion plantRot = Engine::Quaternion::identity();

    void Initialize(PlayerSetup* PlayerManager) { playerManager = PlayerManager; }
    void StartFarming(const Farming& PlantDescription, std::shared_ptr<IItem> plantItem);
    void Update() override;
    void SnapPlant();
    void PositionPlantOnTarget(const Engine::Vector3& pos);
    void PlantNow();
    void PlantGranted();
    void StopFarming();

    // The aim found terrain on the last aim test.
    bool AimsAtTerrain() const { return _aimOnTerrain; }

private:
    bool _aimOnTerrain = false;
};
