#pragma once

#include "core/items/ClothingItem.h"
#include "core/storage/StorageDatabaseBase.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

// The player's inventory: its slot count follows the bags of the worn clothes, and its changes
// redraw the inventory screen, the hotkey bar and the weight line.
class PlayerItemsDatabase : public StorageDatabaseBase {
    QV_COMPONENT(PlayerItemsDatabase)

public:
    // The first live inventory.
    static Engine::Ref<PlayerItemsDatabase> Instance;

    // Set once the inventory has started (or its space was updated).
    bool DoneLoading = false;

    void Awake() override;
    void Initialize();

    bool IsPlayer() const override { return true; }
    bool RaiseOverEncumberedEvent() override;
    void ExecuteUpdateUI() override;

    // Applies the worn garments' bags; the screen is redrawn whatever updateInventoryScreen says.
    void UpdateInventorySpace(const std::vector<std::shared_ptr<ClothingItem>>& ClothingItems,
                              bool updateInventoryScreen);
    // Grows with placeholders, or shrinks from the end dropping what the cut slots hold in front
    // of the player.
    void CorrectItemSlot(int _onIndex, int currentAmount, int mustAmount);
    // Puts a garment that was taken off back into the inventory.
    void RetrieveRemovedClothing(int ItemID);

private:
    Engine::Vector3 InFrontOfPlayer() const;
};
