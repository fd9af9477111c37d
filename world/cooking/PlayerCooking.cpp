/*
 * Links the player to the cooking spot in use. InitializeCooking stores the spot and stops
 * movement, the screen's buttons then reach the spot through this component, and StopCooking moves
 * the finished food into the inventory or onto the ground. ExitCooking gives back movement and
 * camera. Initialize has to come first, since movement and camera are found through playerManager.
 */
#include "world/cooking/PlayerCooking.h"

#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSetup.h"
#include "ui/canvas/CanvasUIManager.h"
#include "world/cooking/Interactable_CampCooking.h"
#include "world/spawn/LootDropManager.h"

#include <vector>

void PlayerCooking::Initialize(PlayerSetup* Setup) { playerManager = Setup; }

void PlayerCooking::InitializeCooking(Interactable_CampCooking* cookingDevice)
{
    currCookingDevice = cookingDevice;
    if (PlayerSetup* player = playerManager.Get()) {
        if (PlayerMovement* movement = player->CharacterMovement.Get()) movement->SetCanMove(false);
    }
}

void PlayerCooking::InitializeCookingView(Engine::Transform* firePos, Engine::Transform* /*cameraPos*/)
{
    const PlayerSetup* player = playerManager.Get();
    PlayerCamera* camera = player ? player->CharacterCam.Get() : nullptr;
    const Interactable_CampCooking* spot = currCookingDevice.Get();
    if (!camera || !spot || !firePos) return;
    const Engine::Transform* at = spot->transform();
    // Both points are offsets in world units: a spot at (10, 2, 5) whose right is (1, 0, 0) gives
    // a first point of (10.7, 2.8, 5). The second lies 0.6 above the fire.
    camera->ChangeCameraViewTemp(at->position() + at->right() * 0.7f + Engine::Vector3(0.0f, 0.8f, 0.0f),
                                 firePos->position() + Engine::Vector3(0.0f, 0.6f, 0.0f));
}

void PlayerCooking::ChooseFood(const std::shared_ptr<IItem>& item)
{
    if (Interactable_CampCooking* spot = currCookingDevice.Get()) spot->ReadyFood(item);
}

void PlayerCooking::CookNow()
{
    if (Interactable_CampCooking* spot = currCookingDevice.Get()) spot->StartCooking();
}

// Collects the food but leaves the player at the spot, still unable to move until ExitCooking, so
// another food can be cooked.
void PlayerCooking::StopCooking()
{
    Interactable_CampCooking* spot = currCookingDevice.Get();
    if (!spot) return;
    const int id = spot->StopCooking_GetItemID();
    if (id != -1) {
        PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
        const ItemDatabase* items = ItemDatabase::Instance.Get();
        // Starts as Full so that, with no inventory to ask, the food takes the drop branch.
        StorageDatabaseBase::StorageFullType full = StorageDatabaseBase::StorageFullType::Full;
        std::vector<int> indices;
        int slots = 0;
        if (inventory) inventory->CheckIfBagFull(id, full, indices, slots);
        if (inventory && full == StorageDatabaseBase::StorageFullType::Available) {
            inventory->AddItem(id);
        } else if (LootDropManager* loot = LootDropManager::Instance.Get(); loot && items) {
            // A full bag must not eat the food: it lands beside the fire.
            if (auto food = items->GetItem(id)) loot->DropItem(food, spot->transform()->position(), true);
        }
    }
    // Runs even when no food came back, so the grid matches the inventory either way.
    spot->UpdateItemsDisplay();
}

// The spot is not told, and currCookingDevice keeps pointing at it.
void PlayerCooking::ExitCooking()
{
    PlayerSetup* player = playerManager.Get();
    if (player) {
        if (PlayerMovement* movement = player->CharacterMovement.Get()) movement->SetCanMove(true);
        if (PlayerCamera* camera = player->CharacterCam.Get()) camera->ChangeCameraViewTemp_Revert();
    }
    if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->CloseCookingScreen();
}
