#pragma once

#include "combat/equipment/PlayerEquipment.h"
#include "combat/health/PlayerHealth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/camera/PlayerCamera.h"
#include "game/clothing/PlayerClothing.h"
#include "game/player/PlayerMovement.h"
#include "game/player/CharacterInfo.h"
#include "game/player/AnimEventsCaller.h"
#include "game/player/CharacterSetupBase.h"
#include "game/riding/PlayerDrive.h"
#include "game/interaction/PlayerInteract.h"
#include "game/progression/PlayerStats.h"
#include "game/sleeping/PlayerAction.h"

#include <optional>
#include <vector>

class FarmingMode;
class PlayerCooking;
class PlayerBuilding;
class PlayerItemPlacing;
class PlayerItemsDatabase;

// The local player's hub: everything reaches the player through Instance and its Character...
// fields. It wires the parts in a fixed order at start-up, places the player, and owns death
// and respawn. Parts that are not on the object are skipped.
class PlayerSetup : public CharacterSetupBase {
    QV_COMPONENT(PlayerSetup)

public:
    // The last initialised player.
    static Engine::Ref<PlayerSetup> Instance;
    // A stored position with x or z at or below this counts as missing.
    static constexpr float MissingCoordinateLimit = 10.0f;
    // A player this near the world origin after loading is moved to a spawn point.
    static constexpr float OriginFixDistance = 50.0f;

    bool isLocalPlayer = false;
    Engine::Ref<PlayerHealth> CharacterHealth;
    Engine::Ref<PlayerMovement> CharacterMovement;
    Engine::Ref<AnimEventsCaller> CharacterAnimEventsCaller;
    Engine::Ref<PlayerCamera> CharacterCam;
    Engine::Ref<PlayerClothing> CharacterClothing;
    Engine::Ref<PlayerDrive> CharacterDrive;
    Engine::Ref<PlayerCooking> CharacterCooking;
    Engine::Ref<FarmingMode> CharacterFarmingMode;
    Engine::Ref<PlayerEquipment> CharacterEquipment;
    Engine::Ref<PlayerInteract> CharacterInteract;
    Engine::Ref<PlayerAction> CharacterAction;
    Engine::Ref<PlayerStats> CharacterStats;
    Engine::Ref<PlayerBuilding> CharacterBuilding;
    Engine::Ref<PlayerItemPlacing> CharacterItemPlacing;
    Engine::Ref<Engine::Transform> CharacterTransform;
    Engine::Ref<Engine::Transform> CharacterUpperBody;
    Engine::Ref<Engine::Transform> CharacterHead;
    Engine::Ref<Engine::Transform> CharacterWeaponHolder_R;
    Engine::Ref<Engine::Transform> CharacterWeaponHolder_L;
    Engine::Ref<Engine::Transform> CharacterWeaponHolsterHolder1;
    Engine::Ref<Engine::Transform> CharacterWeaponHolsterHolder2;
    std::vector<Engine::Ref<Engine::Transform>> CharacterPrimaryWeaponHolster;
    std::vector<Engine::Ref<Engine::Transform>> CharacterSecondaryWeaponHolster;
    Engine::Ref<Engine::Transform> CharacterRoot;
    Engine::Ref<Engine::Transform> CharacterAimNoScope;
    Engine::Ref<Engine::SkinnedMeshRenderer> CharacterHeadMesh;
    Engine::Ref<Engine::SkinnedMeshRenderer> CharacterUpperBodyMesh;
    Engine::Ref<Engine::SkinnedMeshRenderer> CharacterLowerBodyMesh;
    Engine::Ref<Engine::SkinnedMeshRenderer> CharacterClothingUpperBodyMesh;
    Engine::Ref<Engine::SkinnedMeshRenderer> CharacterClothingLowerBodyMesh;
    Engine::Ref<Engine::SphereCollider> CharacterSpawnChecker;
    Engine::Ref<Engine::GameObject> RespawnWindow;
    Engine::Ref<Engine::GameObject> _respawnWindow;

    // Created empty on first read; setting it dresses the character.
    CharacterInfo& GetCharacterInfo();
    void SetCharacterInfo(const CharacterInfo& value);
    PlayerItemsDatabase* itemDatabase() const;

    void Initialize();
    void Spawn(const Engine::Vector3& Position, const Engine::Vector3& Rotation);
    void Spawn();
    void RandomSpawn();
    void FixLocation();
    bool StopAnyBuildingActivity();
    void StopAllActivities();
    void Died();
    void Respawn();

    // Bone paths by child index from the hub's own node.
    static constexpr std::array<int, 4> SpinePath{0, 0, 0, 2};
    static constexpr std::array<int, 3> RightHandPath{2, 0, 0};
    static constexpr std::array<int, 3> LeftHandPath{1, 0, 0};
    Engine::Transform* SpineBone() const;

private:
    Engine::Transform* Follow(Engine::Transform* from, const int* path, std::size_t length, const char* what) const;

    std::optional<CharacterInfo> _characterInfo;
    mutable bool m_ReportedRig = false;
};
