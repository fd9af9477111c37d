#pragma once

#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

#include <memory>
#include <vector>

// The cooking screen: a grid of the raw foods in the inventory and the start and done buttons.
class ItemsDisplayManager : public Engine::MonoBehaviour {
    QV_COMPONENT(ItemsDisplayManager)

public:
    static constexpr int MaxCells = 102;
    static Engine::Ref<ItemsDisplayManager> Instance;

    Engine::Ref<Engine::GameObject> itemSlot;
    Engine::Ref<Engine::GameObject> itemIcon;
    Engine::Ref<Engine::Transform> itemsParent;
    bool rawMeat = true;
    std::vector<std::shared_ptr<IItem>> filteredItems;
    Engine::Ref<Engine::GameObject> startCookingBtn;
    Engine::Ref<Engine::GameObject> doneCookingBtn;

    void Awake() override;
    void Start() override;
    void RefreshItems();
    void GetFilteredItems();
    void AddSlots(int slotsCount);
    void AddItemsToSlots();
    void DisableStartCooking();
    void EnableStartCooking();
    void EnableDoneCooking();
    void StartCooking();
    void DoneCooking();
    void CancelCooking();

private:
    // Apart, because the user-interface text cannot share a source with the storage headers.
    static void ShowAmount(Engine::GameObject* label, int amount);
    Engine::Routine RefreshRoutine();
    Engine::Coroutine _refreshItemsEnum;
};
