/*
 * Base fixture for building tests, with helpers that take a test from an item name to a standing
 * part. Built instantiates the prefab directly and bypasses the player and the bag, while
 * StartBuilding followed by AimAndBuild goes through preview, aim and attack. Both depend on the
 * databases made in SetUp, and the view is steered through a plain transform in place of the
 * camera.
 */
#pragma once

#include "content/Content.h"
#include "content/DatabaseContent.h"
#include "content/PlayerContent.h"
#include "core/data/ItemBuildingDatabase.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerSetup.h"
#include "save/BuildingsSaver.h"
#include "save/GameSavingManager.h"
#include "support/EngineFixture.h"
#include "support/GameMessages.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/building/BuildingDescription.h"
#include "world/building/PlayerBuilding.h"
#include "world/building/PlayerItemPlacing.h"
#include "world/spawn/LootDropManager.h"

#include <memory>
#include <string>
#include <string_view>

namespace BuildingTests {

using Engine::GameObject;
using Engine::Vector3;
using Type = BuildingItem::BuildingType;

// The game's content, catalogues, save hub and player on a flat "Terrain" ground whose top is y = 0.
class BuildingWorld : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Content::RegisterAll();
        Content::AddGameDatabases(GameObject::Create("Databases"));
        GameObject::Create("Loot")->AddComponent<LootDropManager>();
        tips = GameObject::Create("Tips")->AddComponent<ToolTipManager>();
        hub = GameObject::Create("GameSavingManager")->AddComponent<GameSavingManager>();
        ground = GameObject::Create("Terrain");
        ground->tag = "Terrain";
        // The builder's own constant is used, so the ground stays buildable if the layer number
        // changes.
        ground->layer = PlayerBuilding::BuildableLayer;
        // The box is 1 m high and centred at -0.5, which puts its top at 0; it reaches from -40 to
        // 40 in x and z.
        ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<Engine::BoxCollider>()->SetSize({80.0f, 1.0f, 80.0f});
        player = Engine::Instantiate(Engine::Resources::Load<GameObject>(Content::PlayerTemplatePath))->GetComponent<PlayerSetup>();
        player->transform()->SetPosition({0.0f, 0.1f, -12.0f});
        player->Initialize();
        aim = GameObject::Create("Aim")->transform();
        player->CharacterCam->camModeTrfm = aim;
        // The view is aimed by hand here: the camera must not move it.
        player->CharacterCam->StopAllCoroutines();
        player->CharacterCam->SetEnabled(false);
        building = player->CharacterBuilding.Get();
        placing = player->CharacterItemPlacing.Get();
        Frames(2);
    }

    // Null when the entry is not a BuildingItem. Built uses the result without a check, so it must
    // be given the name of a building part.
    std::shared_ptr<BuildingItem> Item(std::string_view name) const
    {
        return std::dynamic_pointer_cast<BuildingItem>(ItemDatabase::Instance->GetItem(name));
    }
    PlayerItemsDatabase& Inventory() const { return *player->itemDatabase(); }
    void Give(std::string_view name, int amount) const
    {
        Inventory().AddItem(ItemDatabase::Instance->GetItemID(name), amount);
    }

    // A built part of the game's catalogue standing at a pose, initialised as a commit does.
    GameObject* Built(std::string_view name, const Vector3& at, float yaw = 0.0f) const
    {
        // The yaw is in degrees about the vertical axis. No frame is run here, so a test that
        // needs the physics to see the part calls Frames afterwards.
        const auto item = Item(name);
        GameObject* part = Engine::Instantiate(item->buildingPrefab.Get(), at, Engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        part->GetComponent<BuildingDescription>()->Initialize(item);
        return part;
    }

    // Sets the view and runs no frame, so the builder has not reacted to it yet on return. The
    // points must differ to give a direction.
    void AimAt(const Vector3& from, const Vector3& to) const
    {
        aim->SetPosition(from);
        aim->SetRotation(Engine::Quaternion::LookRotation(to - from));
    }

    // Equipping a building item puts its part in preview.
    void StartBuilding(std::string_view name)
    {
        // A running preview is ended first, so switching from one part to another leaves no
        // preview behind.
        if (building->isBuilding) building->StopBuilding();
        building->StartBuilding(Item(name));
        Frames(1);
    }

    // Aims, lets the physics and the end-of-frame step see it, then presses attack.
    void AimAndBuild(const Vector3& from, const Vector3& to)
    {
        AimAt(from, to);
        Frames(3);
        // Pressed and released without a frame between, so one call makes one attack; the frame
        // after it carries the build through.
        player->CharacterEquipment->StartAttack();
        player->CharacterEquipment->StopAttack();
        Frames(1);
    }

    // Counts the parts registered with the saver; comparing it before and after an attack tells a
    // build from a refusal.
    int Parts() const { return GameSavingManager::BuildingsSaver()->RegisteredCount(); }

    ToolTipManager* tips = nullptr;
    GameSavingManager* hub = nullptr;
    GameObject* ground = nullptr;
    PlayerSetup* player = nullptr;
    Engine::Transform* aim = nullptr;
    PlayerBuilding* building = nullptr;
    PlayerItemPlacing* placing = nullptr;
};

} // namespace BuildingTests
