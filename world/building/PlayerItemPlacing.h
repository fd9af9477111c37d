#pragma once

#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class Material;
class Renderer;
class Rigidbody;
class Transform;
} // namespace Engine

class PlayerBuilding;
class PlayerItemsDatabase;
class PlayerSetup;

// Free placing on the player: a preview of an inventory item's world object follows the aim on
// surfaces flat enough, and the attack button puts one unit there as a placed item.
class PlayerItemPlacing : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerItemPlacing)

public:
    static constexpr float AimDistance = 5.0f;
    static constexpr float Lift = 0.05f;
    static constexpr float MinNormalY = 0.5f;

    bool isBuilding = false;
    bool canBuild = false;
    bool previewColliding = false;
    std::shared_ptr<IItem> currentItem;
    Engine::Ref<Engine::GameObject> parentObject;
    Engine::Ref<PlayerSetup> playerManager;
    Engine::Ref<PlayerBuilding> playerBuilding;
    std::shared_ptr<Engine::Material> validMat;
    std::shared_ptr<Engine::Material> invalidMat;
    Engine::Ref<Engine::Transform> currBuildingTarget;
    Engine::Ref<PlayerItemsDatabase> playerItems;
    std::vector<Engine::Ref<Engine::Renderer>> itemRenderers;
    Engine::Ref<Engine::Transform> cam;
    Engine::Ref<Engine::Transform> myTrfm;
    Engine::Ref<Engine::Rigidbody> myRb;
    Engine::RaycastHit hit;
    int storageMask_Binary = 0;
    Engine::Ray ray;
    Engine::Vector3 currentPos;
    Engine::Vector3 currentRot;
    Engine::Ref<Engine::Transform> currPreviewTrfm;
    Engine::Ref<Engine::GameObject> currPrefab;

    void Start() override;

    void StartBuilding(std::shared_ptr<IItem> item);
    // Never throws; placing is off afterwards.
    void StopBuilding();
    void BuildNow();
    Engine::Routine Building();
    void ShowPreview();
    bool CheckRequirements();
    void EnableBuild();
    void DisableBuild();

private:
    Engine::Coroutine eBuilding;
};
