/*
 * Rebinds the grids of one kind on a screen to a given storage, looking the grids up itself when
 * none are listed.
 */
#include "ui/storage/StorageManagerSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cstddef>
#include <vector>
#include "ui/storage/StorageManagerBase.h"

namespace {

// Depth first, a parent before its children; this is the order in which found grids are later
// bound.
void Collect(Engine::Transform* t, std::vector<Engine::Ref<StorageManagerBase>>& out)
{
    if (StorageManagerBase* grid = t->gameObject()->GetComponent<StorageManagerBase>()) out.emplace_back(grid);
    for (std::size_t i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i), out);
}

} // namespace

void StorageManagerSetup::InitializeManager(CanvasItemSlotType StorageType, StorageDatabaseBase* Database)
{
    // A search that finds nothing is repeated on the next call; a filled list is kept.
    if (StorageManagers.empty()) Collect(transform(), StorageManagers);
    for (const auto& listed : StorageManagers) {
        StorageManagerBase* grid = listed.Get();
        if (grid != nullptr && grid->StorageType() == StorageType) grid->SetUpStorage(Database);
    }
}
