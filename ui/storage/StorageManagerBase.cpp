#include "ui/storage/StorageManagerBase.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Text.h"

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
    if (StorageDatabaseBase* storage = StorageDatabase.Get()) BagSpace = storage->GetTotalBagSpace();
}

void StorageManagerBase::SetItemWeightDisplay(float Weight, float MaxWeight, bool Overloaded)
{
    std::string text = Engine::Text::Format("{0:n2} / {1:n2}", Weight, MaxWeight);
    StorageWeight = Overloaded ? "<color=red>" + text + "</color>" : text;
}
