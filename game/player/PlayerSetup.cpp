/*
 * Ties the separate player components to one hub object and handles the moments that concern
 * several of them at once: start-up, placement, death and respawn. Initialize has to run first,
 * because it publishes Instance, hands the hub to the parts and moves the weapon nodes onto the
 * model's bones. Placement goes through Spawn, which tries the given position, then a bed, then a
 * random point. Died and Respawn form a pair: the first cleans up and saves, the second restores
 * health, movement and the default item in hand.
 */
#include "game/player/PlayerSetup.h"

#include "core/common/Debugging.h"
#include "combat/status/CharStatusEffectsHandler.h"
#include "combat/status/CharStatusHandler.h"
#include "combat/status/UiCharStatusDisplay.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/Lifetime.h"
#include "game/interaction/PlayerInteract.h"
#include "game/sleeping/PlayerAction.h"
#include "game/startup/GameplayManager.h"
#include "save/GameSavingManager.h"
#include "world/building/PlayerBuilding.h"
#include "world/building/PlayerItemPlacing.h"
#include "ui/canvas/CanvasUIManager.h"
#include "world/building/Interactable_Bed.h"
#include "world/cooking/PlayerCooking.h"
#include "world/spawn/PlayerSpawner.h"

#include <cmath>

using Global::Debugging;

Engine::Ref<PlayerSetup> PlayerSetup::Instance;

namespace {

// Needed because comparisons with NaN are false: a NaN coordinate would otherwise slip past the
// limit tests in Spawn and become the player's position.
bool IsFinite(const Engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Moves a node under a new parent keeping the local values it had under the old one.
void ReparentKeepingLocal(Engine::Transform* node, Engine::Transform* parent)
{
    if (node == nullptr || parent == nullptr) return;
    // Both values are read before the parent changes and written back afterwards, so the node
    // keeps its offset relative to whichever parent it has.
    const Engine::Vector3 position = node->localPosition();
    const Engine::Quaternion rotation = node->localRotation();
    node->SetParent(parent, false);
    node->SetLocalPosition(position);
    node->SetLocalRotation(rotation);
}

void ReparentAtZero(Engine::Transform* node, Engine::Transform* parent)
{
    if (node == nullptr || parent == nullptr) return;
    node->SetParent(parent, false);
    node->SetLocalPosition({0.0f, 0.0f, 0.0f});
    node->SetLocalRotation(Engine::Quaternion::identity());
}

} // namespace

CharacterInfo& PlayerSetup::GetCharacterInfo()
{
    // The reference points into the hub's own storage, so edits made through it are kept but do
    // not reach PlayerClothing; SetCharacterInfo is the call that passes them on.
    if (!_characterInfo) _characterInfo.emplace();
    return *_characterInfo;
}

void PlayerSetup::SetCharacterInfo(const CharacterInfo& value)
{
    _characterInfo = value;
    if (PlayerClothing* clothing = CharacterClothing.Get()) clothing->SetClothing(*_characterInfo);
}

PlayerItemsDatabase* PlayerSetup::itemDatabase() const { return PlayerItemsDatabase::Instance.Get(); }

Engine::Transform* PlayerSetup::Follow(Engine::Transform* from, const int* path, std::size_t length,
                                       const char* what) const
{
    // Walks down one child index at a time: {0, 0, 0, 2} takes the first child three times and
    // then the third. The walk ends with null at the first index the node has no child for. A
    // negative index turns into a huge unsigned value and fails the same bounds check.
    Engine::Transform* node = from;
    for (std::size_t i = 0; node != nullptr && i < length; ++i) {
        const auto index = static_cast<std::size_t>(path[i]);
        node = index < node->childCount() ? node->GetChild(index) : nullptr;
    }
    // One flag serves all the paths, so a hub reports its first broken path and stays silent about
    // later ones.
    if (node == nullptr && !m_ReportedRig) {
        m_ReportedRig = true;
        Debugging::Print(Debugging::MessageLevel::Error, "Player rig",
                         std::string("The player model has no bone at the path of the ") + what +
                             "; holders stay where they are",
                         {}, gameObject()->name);
    }
    return node;
}

Engine::Transform* PlayerSetup::SpineBone() const
{
    return Follow(const_cast<PlayerSetup*>(this)->transform(), SpinePath.data(), SpinePath.size(), "spine");
}

void PlayerSetup::Initialize()
{
    Instance = this;
    isLocalPlayer = true;
    if (PlayerHealth* health = CharacterHealth.Get()) health->Initialize(this);
    if (CharStatusHandler* statuses = CharacterStatusHandler.Get())
        statuses->Initialize(this, UiCharStatusDisplay::Instance.Get());
    if (CharStatusEffectsHandler* effects = CharacterEffectsHandler.Get()) effects->Initialize(this, 3.0f);
    if (PlayerMovement* movement = CharacterMovement.Get()) movement->Initialize(this);
    if (PlayerCamera* camera = CharacterCam.Get()) camera->Initialize(this);
    if (PlayerEquipment* equipment = CharacterEquipment.Get()) equipment->Initialize(this);
    if (PlayerClothing* clothing = CharacterClothing.Get()) clothing->_setup = this;
    if (PlayerDrive* drive = CharacterDrive.Get()) drive->_playerSetup = this;
    // A reference assigned beforehand wins. PlayerStats fills its Instance in Awake, so this field
    // stays empty if that has not happened yet.
    if (!CharacterStats) CharacterStats = PlayerStats::Instance;
    if (PlayerInteract* interact = CharacterInteract.Get()) interact->Initialize(this);
    if (PlayerAction* action = CharacterAction.Get()) action->Initialize(this);
    if (PlayerCooking* cooking = CharacterCooking.Get()) cooking->Initialize(this);

    // Only a hub with nodes to move needs the rig.
    const bool movesNodes = CharacterWeaponHolder_R || CharacterWeaponHolder_L || CharacterAimNoScope;
    // With no spine the hand holders are left alone below, and the aim node stays put too, because
    // ReparentKeepingLocal ignores a null parent.
    Engine::Transform* spine = movesNodes ? SpineBone() : nullptr;
    if (spine != nullptr) {
        // The hand paths start at the spine, not at the hub: counted from the hub, the right hand
        // is 0, 0, 0, 2 and then 2, 0, 0.
        ReparentKeepingLocal(CharacterWeaponHolder_R.Get(),
                             Follow(spine, RightHandPath.data(), RightHandPath.size(), "right hand"));
        ReparentKeepingLocal(CharacterWeaponHolder_L.Get(),
                             Follow(spine, LeftHandPath.data(), LeftHandPath.size(), "left hand"));
    }
    // The holster holders hang on nodes held in fields, not on bone paths, so a broken rig does
    // not stop them from being placed.
    ReparentAtZero(CharacterWeaponHolsterHolder1.Get(), CharacterUpperBody.Get());
    ReparentAtZero(CharacterWeaponHolsterHolder2.Get(), CharacterRoot.Get());
    ReparentKeepingLocal(CharacterAimNoScope.Get(), spine);
    if (Engine::SphereCollider* checker = CharacterSpawnChecker.Get()) checker->SetEnabled(true);
    if (PlayerHealth* health = CharacterHealth.Get()) health->TimedInvincibility();
}

void PlayerSetup::Spawn(const Engine::Vector3& Position, const Engine::Vector3& Rotation)
{
    // Height is not limited, just x and z: (10, 5, 200) counts as missing because x is at the
    // limit, while (10.5, -3, 11) is used.
    const bool missing = !IsFinite(Position) || Position.x <= MissingCoordinateLimit || Position.z <= MissingCoordinateLimit;
    if (!missing) {
        transform()->SetPosition(Position);
        transform()->SetEulerAngles(IsFinite(Rotation) ? Rotation : Engine::Vector3{});
        return;
    }
    // Just the last bed in the list is tried, and an empty reference there leads on to the random
    // spawn. A bed at (50, 2, 60) puts the player at (51, 3, 61).
    if (!Interactable_Bed::AllBeds.empty()) {
        if (const Interactable_Bed* bed = Interactable_Bed::AllBeds.back().Get()) {
            transform()->SetPosition(bed->transform()->position() + Engine::Vector3(1.0f, 1.0f, 1.0f));
            transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});
            return;
        }
    }
    RandomSpawn();
}

// Zero lies under MissingCoordinateLimit, so this call passes over the position and goes on to the
// bed or the random point.
void PlayerSetup::Spawn() { Spawn(Engine::Vector3{}, Engine::Vector3{}); }

void PlayerSetup::RandomSpawn()
{
    const PlayerSpawner* spawner = PlayerSpawner::Instance.Get();
    const Engine::Vector3 position = spawner ? spawner->RandomRespawnPoint() : transform()->position();
    if (spawner == nullptr)
        Debugging::Print(Debugging::MessageLevel::Warning, "Player spawn", "No player spawner; the player stays put", {},
                         gameObject()->name);
    transform()->SetPosition(position);
    transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});
}

void PlayerSetup::FixLocation()
{
    // The distance counts height too: (30, 0, 40) is exactly 50 away and is moved, while (30, 10,
    // 40) is about 51 away and stays.
    if (transform()->position().magnitude() <= OriginFixDistance) Spawn();
}

bool PlayerSetup::StopAnyBuildingActivity()
{
    const PlayerBuilding* building = CharacterBuilding.Get();
    const PlayerItemPlacing* placing = CharacterItemPlacing.Get();
    const bool active = (building != nullptr && building->isBuilding) || (placing != nullptr && placing->isBuilding);
    if (!active) return false;
    // The bare hands in hand end every mode.
    if (PlayerEquipment* equipment = CharacterEquipment.Get()) equipment->UnequipItem();
    return true;
}

void PlayerSetup::StopAllActivities()
{
    StopAnyBuildingActivity();
    if (PlayerDrive* drive = CharacterDrive.Get()) drive->RideCar(nullptr);
}

void PlayerSetup::Died()
{
    if (Engine::GameObject* window = _respawnWindow.Get()) Engine::Destroy(window);
    if (const PlayerCamera* camera = CharacterCam.Get()) {
        // The camera is taken out of the player's hierarchy, so whatever moves the body after
        // death no longer drags the view along.
        if (const Engine::Camera* cam = camera->playerCamera.Get()) cam->transform()->SetParent(nullptr, true);
    }
    if (const Engine::GameObject* prefab = RespawnWindow.Get()) {
        Engine::GameObject* window = Engine::Instantiate(prefab);
        // Remembered so that the next death can find this window and destroy it before opening
        // another.
        _respawnWindow = window;
        if (const CanvasUIManager* canvas = CanvasUIManager::Instance.Get(); canvas && canvas->SceneCanvas)
            window->transform()->SetParent(canvas->SceneCanvas.Get(), false);
        else
            Debugging::Print(Debugging::MessageLevel::Warning, "Player died", "No game canvas for the respawn window", {},
                             gameObject()->name);
    }
    if (const GameplayManager* game = GameplayManager::Instance.Get(); game && game->GameDifficulty.GetDropItemWhenDied()) {
        if (PlayerItemsDatabase* inventory = itemDatabase()) inventory->DropAllItems();
    }
    if (PlayerDrive* drive = CharacterDrive.Get(); drive && drive->IsRiding) drive->RideCar(nullptr);
    if (PlayerMovement* movement = CharacterMovement.Get()) movement->Died();
    if (CharStatusHandler* statuses = CharacterStatusHandler.Get()) statuses->ClearStatus();
    // Runs last, so the save is taken after the items were dropped, the ride ended and the
    // statuses cleared.
    if (GameSavingManager* hub = GameSavingManager::Instance.Get()) hub->SaveAll();
    else
        Debugging::Print(Debugging::MessageLevel::Error, "Player died", "No save hub; the death is not saved", {},
                         gameObject()->name);
}

void PlayerSetup::Respawn()
{
    // Health goes through its whole start-up again, and the invincibility below has to follow it,
    // in the same order as in Initialize.
    if (PlayerHealth* health = CharacterHealth.Get()) health->Initialize(this);
    if (PlayerMovement* movement = CharacterMovement.Get()) movement->Respawn(false);
    if (PlayerEquipment* equipment = CharacterEquipment.Get()) equipment->EquipItem(equipment->PunchItem);
    if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->HideAmmoIndicator();
    if (PlayerHealth* health = CharacterHealth.Get()) health->TimedInvincibility();
}
