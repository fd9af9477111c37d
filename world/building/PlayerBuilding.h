#pragma once

#include "core/items/BuildingItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
class Collider;
class GameObject;
class Material;
class NavMeshSurface;
class Renderer;
class Transform;
} // namespace Engine

class BuildingDescription;
class PlayerItemsDatabase;
class SetUpBuilding;

// Building mode on the player: a tinted preview of the chosen part follows the aim, is checked
// against what it is aimed at, snaps onto the aimed part's 4 m grid, and the attack button
// builds it there.
class PlayerBuilding : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerBuilding)

public:
    using BuildingType = BuildingItem::BuildingType;

    // Layer of buildable ground and built parts.
    static constexpr int BuildableLayer = 10;
    // Layer of previews, which the aim rays ignore.
    static constexpr int PreviewLayer = 2;
    static constexpr float AimDistance = 10.0f;
    static constexpr float NavMeshRebuildDelay = 5.0f;

    bool isBuilding = false;
    bool isSnapping = false;
    bool canBuild = false;
    bool previewColliding = false;
    std::shared_ptr<Engine::Material> validMat;
    std::shared_ptr<Engine::Material> invalidMat;
    Engine::Ref<Engine::Transform> currBuildingTarget;
    Engine::Ref<Engine::GameObject> parentObject;
    Engine::Ref<BuildingDescription> currBuildingTargetInfo;
    std::shared_ptr<Engine::AudioClip> buildClip;
    Engine::Ref<SetUpBuilding> currSetupBuilding;
    Engine::Ref<Engine::Transform> currPreviewTrfm;
    Engine::Ref<PlayerItemsDatabase> playerItems;
    std::vector<Engine::Ref<Engine::Renderer>> buildingRenderers;

    Engine::RaycastHit _hit;
    int _buildableMask = BuildableLayer;
    Engine::Ray _ray;
    Engine::Vector3 _currentPos;
    Engine::Vector3 _currentRot;
    std::shared_ptr<BuildingItem> _currBuildingInfo;
    Engine::Ref<Engine::AudioSource> _audioSource;
    Engine::Vector3 _snapDir;
    bool layerIsBuildable = false;
    float hitNormalY = 0.0f;
    Engine::Vector3 m_currPreviewPos;
    Engine::Quaternion m_currPreviewRot;

    void Start() override;

    void StartBuilding(std::shared_ptr<BuildingItem> BuildingInfo);
    // Never throws; building mode is off afterwards.
    void StopBuilding();
    Engine::Routine Building();
    void ShowPreview();
    bool CheckRequirements();
    void EnableBuild();
    void DisableBuild();

    void SnapPreview();
    bool CheckAttackmentRequired();
    static Engine::Vector3 GridSnap(const Engine::Vector3& value, int decimalPlaces);

    void BuildNow();
    void BuildGranted();
    void UpdateNavMesh(std::vector<Engine::Ref<Engine::NavMeshSurface>> NavMeshSurfaces);
    Engine::Routine UpdateNavMeshEnum(std::vector<Engine::Ref<Engine::NavMeshSurface>> NavMeshSurfaces);
    // The surfaces of the loaded scenes, rebuilt after a part is built or removed.
    static std::vector<Engine::Ref<Engine::NavMeshSurface>> SceneSurfaces();

    // Whether one of these colliders is a part of the previewed kind in the slot at `at`.
    static bool IsSlotTaken(BuildingType previewed, const std::vector<Engine::Collider*>& colliders,
                            const Engine::Vector3& at);
    // Whether a part of this kind may stand where others of its kind stand already.
    static bool UsesDuplicateTest(BuildingType type);
    // The parts built so far by this component, and the navigation rebuilds started.
    int NavMeshRebuilds() const { return m_NavMeshRebuilds; }

private:
    Engine::Transform* AimTransform() const;
    Engine::Vector3 PlayerPosition() const;
    void FacePoint(const Engine::Vector3& point);
    void ApplyDuplicateTest();
    void ShowHint(std::string_view hint);
    bool IsTakenNow() const;

    Engine::Coroutine _buildingEnum;
    Engine::Coroutine _updateNavMeshEnum;
    int m_NavMeshRebuilds = 0;
};
