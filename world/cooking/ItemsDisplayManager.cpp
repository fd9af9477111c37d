/*
 * Fills the cooking screen's grid with raw foods from the inventory and passes its button presses
 * on to the player's PlayerCooking. A refresh removes the old cells, filters the inventory, waits
 * for the end of the frame, then builds cells and puts an icon in each. The cooking spot calls
 * back here to switch the buttons and to redraw the grid after the inventory changes.
 */
#include "world/cooking/ItemsDisplayManager.h"

#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/player/PlayerSetup.h"
#include "world/cooking/CookingItemDesc.h"
#include "world/cooking/PlayerCooking.h"

#include <algorithm>
#include <functional>
#include <string>

Engine::Ref<ItemsDisplayManager> ItemsDisplayManager::Instance;

namespace {

PlayerCooking* LocalCooking()
{
    PlayerSetup* player = PlayerSetup::Instance.Get();
    return player ? player->CharacterCooking.Get() : nullptr;
}

// A reference that is unset, or an object without a Button, is passed over.
void Bind(const Engine::Ref<Engine::GameObject>& target, std::function<void()> action, const void* owner)
{
    if (Engine::GameObject* go = target.Get()) {
        if (Engine::Button* button = go->GetComponent<Engine::Button>()) button->onClick.AddListener(std::move(action), owner);
    }
}

void Show(const Engine::Ref<Engine::GameObject>& target, bool visible)
{
    if (Engine::GameObject* go = target.Get()) go->SetActive(visible);
}

} // namespace

void ItemsDisplayManager::Awake()
{
    Instance = this;
    Bind(startCookingBtn, [this] { StartCooking(); }, this);
    Bind(doneCookingBtn, [this] { DoneCooking(); }, this);
}

void ItemsDisplayManager::Start() { RefreshItems(); }

void ItemsDisplayManager::RefreshItems()
{
    // A refresh still waiting for the end of the frame is dropped, or both would add their own
    // cells.
    if (_refreshItemsEnum.IsRunning()) StopCoroutine(_refreshItemsEnum);
    _refreshItemsEnum = StartCoroutine(RefreshRoutine());
}

Engine::Routine ItemsDisplayManager::RefreshRoutine()
{
    if (Engine::Transform* grid = itemsParent.Get()) {
        for (std::size_t i = 0; i < grid->childCount(); ++i) Engine::Destroy(grid->GetChild(i)->gameObject());
    }
    // The list is taken before the wait, and both the cell count and the icons come from it, so
    // they agree.
    GetFilteredItems();
    // The old cells go at the end of the frame; the new ones come after them.
    co_await Engine::WaitForEndOfFrame();
    AddSlots(static_cast<int>(filteredItems.size()));
    AddItemsToSlots();
}

void ItemsDisplayManager::GetFilteredItems()
{
    filteredItems.clear();
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    // With rawMeat off the list stays empty, and so does the grid.
    if (!rawMeat || !inventory) return;
    for (const auto& item : inventory->CurrentItems()) {
        if (!item) continue;
        const std::size_t cut = item->itemName.rfind('_');
        if (cut != std::string::npos && item->itemName.substr(cut + 1) == "Raw") filteredItems.push_back(item);
    }
}

void ItemsDisplayManager::AddSlots(int slotsCount)
{
    Engine::Transform* grid = itemsParent.Get();
    if (!grid || !itemSlot) return;
    // With 110 raw foods only 102 cells are made, and the last 8 foods are not shown.
    const int cells = std::min(slotsCount, MaxCells);
    for (int i = 0; i < cells; ++i) Engine::Instantiate(itemSlot.Get(), grid, false);
}

void ItemsDisplayManager::AddItemsToSlots()
{
    Engine::Transform* grid = itemsParent.Get();
    if (!grid || !itemIcon) return;
    // Live cells only: the ones destroyed by the refresh may still be listed this frame.
    std::vector<Engine::Transform*> cells;
    for (std::size_t i = 0; i < grid->childCount(); ++i) {
        Engine::Transform* cell = grid->GetChild(i);
        if (!cell->gameObject()->IsMarkedForDestroy()) cells.push_back(cell);
    }
    // Food i goes into live cell i; the second bound covers a list longer than the cell limit.
    for (std::size_t i = 0; i < filteredItems.size() && i < cells.size(); ++i) {
        const auto& item = filteredItems[i];
        // A skipped entry leaves its cell empty, without moving the later foods forward.
        if (!item || item->itemName == "Null") continue;
        Engine::GameObject* icon = Engine::Instantiate(itemIcon.Get(), cells[i], false);
        if (Engine::Image* image = icon->GetComponent<Engine::Image>()) image->sprite = item->itemIcon;
        // An icon template may already carry the component; one is added only if it does not, so a
        // click reaches a single handler object.
        CookingItemDesc* desc = icon->GetComponent<CookingItemDesc>();
        if (!desc) desc = icon->AddComponent<CookingItemDesc>();
        desc->foodItem = item;
        if (icon->transform()->childCount() > 0) ShowAmount(icon->transform()->GetChild(0)->gameObject(), item->currentAmount);
    }
}

// Hides both buttons, not just the start button.
void ItemsDisplayManager::DisableStartCooking()
{
    Show(startCookingBtn, false);
    Show(doneCookingBtn, false);
}

void ItemsDisplayManager::EnableStartCooking()
{
    Show(startCookingBtn, true);
    Show(doneCookingBtn, false);
}

void ItemsDisplayManager::EnableDoneCooking()
{
    Show(startCookingBtn, false);
    Show(doneCookingBtn, true);
}

void ItemsDisplayManager::StartCooking()
{
    // The buttons are not switched here: the spot shows the done button itself once a raw unit has
    // been taken, so a refused start leaves the start button in place.
    if (PlayerCooking* cooking = LocalCooking()) cooking->CookNow();
}

void ItemsDisplayManager::DoneCooking()
{
    // Hidden before the food is collected, so a second press cannot follow the first.
    DisableStartCooking();
    if (PlayerCooking* cooking = LocalCooking()) cooking->StopCooking();
}

// Leaves the screen without stopping the spot, so a food on the fire goes on cooking and can be
// collected at a later visit.
void ItemsDisplayManager::CancelCooking()
{
    DisableStartCooking();
    if (PlayerCooking* cooking = LocalCooking()) cooking->ExitCooking();
}
