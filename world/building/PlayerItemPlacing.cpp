/*
 * Lets the player set an inventory item down in the world by moving a preview of its prefab to the
 * point the camera looks at. StartBuilding spawns and prepares the preview, then starts the
 * Building coroutine, which has ShowPreview aim, move and judge it once a frame. The verdict is
 * kept in canBuild, which also records the tint currently shown and which BuildNow requires before
 * it places the real object and takes one unit from the player's items. StopBuilding ends the loop
 * and destroys the preview, and failures while aiming or placing lead there too. Start has to run
 * first, because StartBuilding does nothing without the PlayerBuilding found there.
 */
#include "world/building/PlayerItemPlacing.h"

#include "combat/equipment/PlayerEquipment.h"
#include "core/common/Debugging.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "core/types/Common.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerSetup.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/building/ItemPlacingCollisionCaller.h"
#include "world/building/PlayerBuilding.h"
#include "world/spawn/LootDropManager.h"

#include <stdexcept>
#include <string>

using Global::Debugging;
using Level = Global::Debugging::MessageLevel;
using Engine::Vector3;

void PlayerItemPlacing::Start()
{
    storageMask_Binary = static_cast<int>(Engine::LayerMask::GetMask({"Storage"}));
    myTrfm = transform();
    playerItems = PlayerItemsDatabase::Instance;
    auto* setup = GetComponent<PlayerSetup>();
    playerManager = setup;
    // Without a PlayerSetup both cam and playerBuilding stay as they were. An empty playerBuilding
    // makes StartBuilding return at once, and an empty cam makes ShowPreview throw and leave
    // placing mode.
    if (setup != nullptr) {
        if (const PlayerCamera* camera = setup->CharacterCam.Get()) cam = camera->camModeTrfm;
        playerBuilding = setup->CharacterBuilding;
    }
}

void PlayerItemPlacing::StartBuilding(std::shared_ptr<IItem> item)
{
    PlayerBuilding* building = playerBuilding.Get();
    if (building == nullptr) return;
    // Part building and item placing exclude each other, so a running building mode is ended
    // before this one begins.
    if (building->isBuilding) building->StopBuilding();
    // Switching items while placing drops the old preview here, before the new prefab is checked.
    // The old coroutine is replaced further down, or stopped by StopBuilding if the new item has
    // no prefab.
    if (isBuilding) {
        if (Engine::Transform* old = currPreviewTrfm.Get()) Engine::Destroy(old->gameObject());
        currPreviewTrfm = nullptr;
    }
    const Engine::GameObject* prefab = item ? item->itemPrefab.Get() : nullptr;
    if (prefab == nullptr) {
        StopBuilding();
        Debugging::Print(Level::Error, "Cannot place this item.",
                         "This item cannot be placed: '" + (item ? item->itemName : std::string("MISSING ITEM")) + "'",
                         "The item has no world object.", "StartBuilding");
        return;
    }
    currentItem = std::move(item);
    Engine::GameObject* preview = Engine::Instantiate(prefab);
    currPreviewTrfm = preview->transform();
    auto* body = preview->GetComponent<Engine::Rigidbody>();
    if (body == nullptr) {
        body = preview->AddComponent<Engine::Rigidbody>();
        myRb = body;
    }
    // Kinematic, so gravity and contacts don't move the body away from where ShowPreview puts it.
    body->SetIsKinematic(true);
    // A kinematic preview would shove the player, zombies and cars: it only feels overlaps.
    for (Engine::Collider* collider : preview->GetComponentsInChildren<Engine::Collider>(true)) collider->SetIsTrigger(true);

    Engine::Transform* root = preview->transform();
    // The collision tracker goes on the first child if that child has a collider, otherwise on the
    // root as soon as one direct child has one. ShowPreview searches the whole preview for it, so
    // either spot works, and a preview without a tracker is accepted.
    Engine::GameObject* first = root->childCount() > 0 ? root->GetChild(0)->gameObject() : nullptr;
    if (first != nullptr && first->GetComponent<Engine::Collider>() != nullptr) {
        first->AddComponent<ItemPlacingCollisionCaller>()->playerItemPlacing = this;
    } else {
        for (std::size_t i = 0; i < root->childCount(); ++i) {
            if (root->GetChild(i)->gameObject()->GetComponent<Engine::Collider>() != nullptr) {
                preview->AddComponent<ItemPlacingCollisionCaller>()->playerItemPlacing = this;
                break;
            }
        }
    }
    preview->layer = PlayerBuilding::PreviewLayer;
    for (std::size_t i = 0; i < root->childCount(); ++i) root->GetChild(i)->gameObject()->layer = PlayerBuilding::PreviewLayer;

    itemRenderers.clear();
    if (auto* renderer = preview->GetComponent<Engine::MeshRenderer>()) {
        itemRenderers.emplace_back(renderer);
        if (root->childCount() > 0) {
            for (Engine::MeshRenderer* each : preview->GetComponentsInChildren<Engine::MeshRenderer>()) itemRenderers.emplace_back(each);
        }
    }
    currPrefab = const_cast<Engine::GameObject*>(prefab);
    // Set to true only so that the DisableBuild call below doesn't return early: a new preview
    // then starts with the invalid material and stays unbuildable until ShowPreview has judged it.
    canBuild = true;
    previewColliding = false;
    DisableBuild();
    if (ToolTipManager* tips = ToolTipManager::Instance.Get())
        tips->ShowToolTip("Entered  Item Organizing", "I could put my items anywhere and organize them!", 5.0f,
                          ToolTipManager::UiClickType::None);
    // Must be set before the coroutine starts, since Building tests it before its first pass.
    isBuilding = true;
    // Stops the loop of an earlier item, otherwise two loops would drive the same preview.
    if (eBuilding) StopCoroutine(eBuilding);
    eBuilding = StartCoroutine(Building());
}

void PlayerItemPlacing::StopBuilding()
{
    try {
        if (eBuilding) StopCoroutine(eBuilding);
        eBuilding.Reset();
        if (Engine::Transform* preview = currPreviewTrfm.Get()) Engine::Destroy(preview->gameObject());
        currPreviewTrfm = nullptr;
    } catch (const std::exception& error) {
        Debugging::Print(Level::Warning, "Stop ItemPlacing Error", "An error has occured while stopping build.",
                         error.what(), gameObject()->name);
    }
    // Outside the try block, so the Building loop still ends when stopping the coroutine or
    // destroying the preview has thrown.
    isBuilding = false;
}

Engine::Routine PlayerItemPlacing::Building()
{
    while (isBuilding) {
        ShowPreview();
        co_await Engine::WaitForEndOfFrame();
    }
}

void PlayerItemPlacing::ShowPreview()
{
    Engine::Transform* preview = currPreviewTrfm.Get();
    try {
        if (preview == nullptr) throw std::runtime_error("The preview is gone.");
        const Engine::Transform* view = cam.Get();
        if (view == nullptr) throw std::runtime_error("There is no camera to aim with.");
        ray = Engine::Ray(view->position(), view->forward());
        // Cleared so that last frame's target can't satisfy CheckRequirements after a miss.
        // currentPos is kept, so the preview then waits at its last spot, marked invalid.
        hit = {};
        if (Engine::Physics::Raycast(ray, hit, AimDistance, Global::Constants::Common::BuildingPlacingMask.value,
                                     Engine::QueryTriggerInteraction::Ignore)) {
            Engine::GameObject* hitObject = hit.gameObject.Get();
            // Parts of the player's own hierarchy never become the target; the previous target
            // stays in that case.
            if (hitObject != nullptr && hitObject->transform() != currBuildingTarget.Get() &&
                hitObject->transform()->root() != transform()->root())
                currBuildingTarget = hitObject->transform();
            float lift = Lift;
            // Raises the root so that the bottom of the first child's box rests Lift above the hit
            // point, assuming an unscaled, unrotated child. With size 2, centre 0.5 and child
            // offset 0.25, the root goes up 1 - 0.5 - 0.25 = 0.25 plus Lift, and the box bottom
            // lands at 0.25 + 0.25 + 0.5 - 1 = 0 plus Lift.
            if (preview->childCount() > 0) {
                const Engine::Transform* first = preview->GetChild(0);
                if (const auto* box = first->gameObject()->GetComponent<Engine::BoxCollider>())
                    lift = box->size().y * 0.5f - box->center().y - first->localPosition().y + Lift;
            }
            currentPos = hit.point + Vector3::up() * lift;
        }
        preview->SetPosition(currentPos);
        const Vector3 self = myTrfm ? myTrfm->position() : transform()->position();
        // The player's position at the preview's own height, so LookAt turns the preview sideways
        // without tilting it. The distance test skips the turn when both points coincide and there
        // is no direction to face.
        const Vector3 flat(self.x, currentPos.y, self.z);
        if ((flat - currentPos).sqrMagnitude() > 1e-10f) preview->LookAt(flat);
        // Comes before CheckRequirements, which reads previewColliding.
        if (ItemPlacingCollisionCaller* tracker = preview->GetComponentInChildren<ItemPlacingCollisionCaller>(true)) tracker->Prune();
        if (CheckRequirements())
            EnableBuild();
        else
            DisableBuild();
    } catch (const std::exception& error) {
        // Leaving placing mode on the first failure means the error is reported once, not again
        // every frame.
        StopBuilding();
        const std::string name = preview != nullptr ? preview->gameObject()->name : std::string("MISSING ITEM");
        Debugging::Print(Level::Error, "Cannot place this item.", "This item cannot be placed: ' " + name + "'",
                         error.what(), "ShowPreview");
    }
}

bool PlayerItemPlacing::CheckRequirements()
{
    if (!hit.gameObject || !currBuildingTarget) return false;
    // The normal's y is 1 on a level floor, about 0.87 on a 30 degree slope and 0 on a wall, so
    // MinNormalY limits how steep the ground may be.
    return hit.normal.y >= MinNormalY && !previewColliding;
}

void PlayerItemPlacing::DisableBuild()
{
    // ShowPreview calls this on each invalid frame, but the materials are swapped only when
    // canBuild changes. With no invalidMat the flag still changes and the look stays.
    if (!canBuild) return;
    canBuild = false;
    for (const auto& ref : itemRenderers)
        if (Engine::Renderer* renderer = ref.Get(); renderer && invalidMat) renderer->SetSharedMaterial(invalidMat);
}

void PlayerItemPlacing::EnableBuild()
{
    if (previewColliding) DisableBuild();
    if (canBuild) return;
    canBuild = true;
    for (const auto& ref : itemRenderers)
        if (Engine::Renderer* renderer = ref.Get(); renderer && validMat) renderer->SetSharedMaterial(validMat);
}

void PlayerItemPlacing::BuildNow()
{
    if (!canBuild) return;
    try {
        const Engine::Transform* preview = currPreviewTrfm.Get();
        if (preview == nullptr || !currentItem) throw std::runtime_error("Nothing is being placed.");
        const ItemDatabase* catalogue = ItemDatabase::Instance.Get();
        std::shared_ptr<IItem> item = catalogue != nullptr ? catalogue->GetItem(currentItem.get()) : nullptr;
        if (!item || !item->itemPrefab) throw std::runtime_error("The catalogue cannot copy [" + currentItem->itemName + "].");
        // One unit is placed per call, matching the 1 handed to RemoveItem below.
        item->currentAmount = 1;
        LootDropManager* drops = LootDropManager::Instance.Get();
        if (drops == nullptr) throw std::runtime_error("There is no loot drop manager in the scene.");
        // Nothing is taken unless the object stands.
        if (drops->PlaceItem(item, preview->position(), preview->rotation(), true) == nullptr)
            throw std::runtime_error("[" + currentItem->itemName + "] could not be placed.");
        // Falls back to the current Instance when the reference stored in Start is empty.
        if (PlayerItemsDatabase* items = playerItems.Get() ? playerItems.Get() : PlayerItemsDatabase::Instance.Get())
            items->RemoveItem(currentItem, 1, true);
        // Checked after the removal, so placing goes on while units remain. A stack of 3 losing
        // one per call survives two calls and ends the mode on the third.
        if (currentItem->currentAmount <= 0) {
            StopBuilding();
            if (const PlayerSetup* setup = playerManager.Get()) {
                if (PlayerEquipment* equipment = setup->CharacterEquipment.Get()) equipment->EquipItem(nullptr);
            }
        }
    } catch (const std::exception& error) {
        // The checks above throw before RemoveItem is reached, so a failed placement costs no item
        // but does close placing mode.
        StopBuilding();
        Debugging::Print(Level::Error, "An error has occured while placing item", error.what(), {}, gameObject()->name);
    }
}
