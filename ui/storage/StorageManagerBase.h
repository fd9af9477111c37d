#pragma once

#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/canvas/ItemSlotType.h"
#include "ui/items/UiLabel.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// A grid view of one storage: a slot per storage slot, an icon with its stack count per
// occupied slot, the selection with its action buttons, the description and the weight line.
// Every content change of the storage rebuilds it whole.
class StorageDatabaseBase;
// As the storage model names it; declared here so screens can be built beside UI text.
using ItemListHandle = std::shared_ptr<std::vector<std::shared_ptr<IItem>>>;

class StorageManagerBase : public Engine::MonoBehaviour {
    QV_COMPONENT(StorageManagerBase)

public:
    // At most this many slots are drawn; a longer storage keeps the rest stored.
    static constexpr int MaxSlots = 102;

    int BagSpace = 0;
    Engine::Ref<StorageDatabaseBase> StorageDatabase;
    Engine::Ref<Engine::GameObject> itemSlot;
    Engine::Ref<Engine::GameObject> itemIcon;
    Engine::Ref<Engine::RectTransform> itemsHolder;
    Engine::Ref<Engine::Transform> tempItemSlot;
    // The storage's own slot list, shared.
    ItemListHandle items;
    // The weight line as drawn; written into StorageWeightLabel when there is one.
    std::string StorageWeight;
    Engine::Ref<Engine::Text> StorageWeightLabel;
    Engine::Ref<Engine::Text> DescriptionText;
    Engine::Ref<Engine::Image> DescriptionIcon;
    int currentSelected = -1;
    // The record selected; actions act only while the player's inventory slot still holds it.
    std::shared_ptr<IItem> selectedItem;
    std::vector<Engine::Ref<Engine::Button>> buttonsForSelected;
    std::vector<Engine::Ref<Engine::Text>> textForSelected;
    bool isStorageAndInventory = false;
    float vPos = 0.0f;

    virtual CanvasItemSlotType StorageType() const { return CanvasItemSlotType::None; }

    // Rebinds the grid to the storage and rebuilds it; a failure is reported and leaves the
    // grid as far as it got.
    void SetUpStorage(StorageDatabaseBase* Storage);
    // The storage's bag space, stretched to the last slot past it that still holds an item.
    virtual void LoadStorageSpace();
    virtual void ShowItemDescription(const std::shared_ptr<IItem>& ItemDesc);
    // "12.50 / 30.00", wrapped in red when overloaded.
    void SetItemWeightDisplay(float Weight, float MaxWeight, bool Overloaded);

    void SelectItem(int indexOnInventory, const std::shared_ptr<IItem>& description);
    void DeselectItem();
    void ToggleItemActionButtons(int ButtonID, bool Toggle);
    void DisableAllItemActionButtons();
    void EnableItemActionButtons(const std::vector<int>& ButtonsToEnable);
    void EnableAllItemActionButtons();

    bool initializeDone() const { return _isInitializeDone; }
    // The slot objects under itemsHolder, in order.
    Engine::Transform* Slot(int index) const;
    int SlotCount() const;

protected:
    // Reports a template part missing only once per grid.
    void ReportMissingOnce(const std::string& part);
    // Makes an icon of `item` in `slot` from itemIcon; none when the template is unusable.
    Engine::GameObject* MakeIcon(Engine::Transform* slot, const std::shared_ptr<IItem>& item, bool withAmount,
                                 CanvasItemSlotType kind);

    int _currSlot_ID = 0;
    bool _isInitializeDone = false;
    std::set<std::string> _reported;
};
