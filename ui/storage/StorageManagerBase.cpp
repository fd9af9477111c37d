#include "ui/storage/StorageManagerBase.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Text.h"

#include <algorithm>
#include <cstddef>
#include <exception>

void StorageManagerBase::SetUpStorage(StorageDatabaseBase* Storage)
{
    StorageDatabase = Storage;
    try {
        if (Storage == nullptr) throw std::runtime_error("There is no storage to show.");
        items = Storage->CurrentItemsHandle();
        LoadStorageSpace();
        currentSelected = -1;
        SetItemWeightDisplay(Storage->GetTotalContentWeight(), Storage->WeightCap, Storage->IsOverEncumbered());
    } catch (const std::exception& e) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Cannot update storage",
                                 std::string("An error has occurred while loading storage.\n") + e.what(), {},
                                 gameObject() ? std::string_view(gameObject()->name) : std::string_view{});
    }
}

void StorageManagerBase::LoadStorageSpace()
{
    StorageDatabaseBase* storage = StorageDatabase.Get();
    if (storage == nullptr) return;
    BagSpace = storage->GetTotalBagSpace();
    // A storage keeps slots past its space while what they hold could not be dropped; they stay
    // on screen, so the player can still reach those items, until they are emptied.
    const ItemList& slots = storage->CurrentItemsView();
    for (std::size_t i = slots.size(); i > static_cast<std::size_t>(std::max(0, BagSpace)); --i) {
        const auto& record = slots[i - 1];
        if (record && !record->IsNull()) {
            BagSpace = static_cast<int>(i);
            break;
        }
    }
}

void StorageManagerBase::SetItemWeightDisplay(float Weight, float MaxWeight, bool Overloaded)
{
    std::string text = Engine::Text::Format("{0:n2} / {1:n2}", Weight, MaxWeight);
    StorageWeight = Overloaded ? "<color=red>" + text + "</color>" : text;
}
