#pragma once

#include "engine/core/Ref.h"
#include "save/StorageItemsWrapper.h"

#include <memory>
#include <vector>

// The registry shared by the storage-building and car-trunk savers: each registered storage
// with the record whose list it uses.
template <class TStorage>
class StorageSaverRegistry {
public:
    struct Container {
        Engine::Ref<TStorage> StorageDatabase;
        std::shared_ptr<::StorageItemsWrapper> StorageItemsWrapper;
        // Made from a loaded record alone, waiting for its storage.
        bool FromLoad = false;
    };

    // A new, empty registry.
    void ClearRegistry() { _storageItemContainers.clear(); }

    // Registers the storage and answers the slot list it must use: the loaded one when a record
    // with its id exists, otherwise a new empty list.
    ItemListHandle WhiteList(TStorage& storage)
    {
        int index = -1;
        if (IsStorageWhitelisted(storage, index))
            return _storageItemContainers[static_cast<std::size_t>(index)].StorageItemsWrapper->DeserializedItems;
        auto record = std::make_shared<::StorageItemsWrapper>();
        record->StorageInstanceID = storage.StorageInstanceID();
        _storageItemContainers.push_back(Container{Engine::Ref<TStorage>(&storage), record});
        return record->DeserializedItems;
    }

    void BlackList(TStorage& storage)
    {
        for (auto it = _storageItemContainers.begin(); it != _storageItemContainers.end(); ++it) {
            if (it->StorageDatabase.Get() == &storage) {
                _storageItemContainers.erase(it);
                return;
            }
        }
    }

    // The first entry holding the storage, or else the first loaded record of its id still
    // waiting for its storage (that entry is then bound to the storage). Only a real id (0 or
    // more) binds, and never to the entry of a destroyed storage: a new crate that reuses a gone
    // crate's id starts empty, and two storages never share one list.
    bool IsStorageWhitelisted(TStorage& storage, int& Index)
    {
        Index = -1;
        const int id = storage.StorageInstanceID();
        for (std::size_t i = 0; i < _storageItemContainers.size(); ++i) {
            Container& entry = _storageItemContainers[i];
            if (entry.StorageDatabase.Get() == &storage) return Bind(i, Index);
        }
        if (id < 0) return false;
        for (std::size_t i = 0; i < _storageItemContainers.size(); ++i) {
            Container& entry = _storageItemContainers[i];
            const bool unclaimed = entry.FromLoad && !entry.StorageDatabase && entry.StorageItemsWrapper;
            if (!unclaimed || entry.StorageItemsWrapper->StorageInstanceID != id) continue;
            entry.StorageDatabase = &storage;
            entry.FromLoad = false;
            return Bind(i, Index);
        }
        return false;
    }

    // The first entry holding this record, or a record of the same real id (which it then
    // replaces).
    bool IsStorageWhitelisted(const std::shared_ptr<::StorageItemsWrapper>& StorageWrapper, int& Index)
    {
        Index = -1;
        if (!StorageWrapper) return false;
        for (std::size_t i = 0; i < _storageItemContainers.size(); ++i) {
            Container& entry = _storageItemContainers[i];
            const bool sameId = StorageWrapper->StorageInstanceID >= 0 && entry.StorageItemsWrapper &&
                                entry.StorageItemsWrapper->StorageInstanceID == StorageWrapper->StorageInstanceID;
            if (entry.StorageItemsWrapper != StorageWrapper && !sameId) continue;
            entry.StorageItemsWrapper = StorageWrapper;
            Index = static_cast<int>(i);
            return true;
        }
        return false;
    }

    const std::vector<Container>& Containers() const { return _storageItemContainers; }

protected:
    std::vector<Container>& MutableContainers() { return _storageItemContainers; }

private:
    bool Bind(std::size_t i, int& Index)
    {
        Container& entry = _storageItemContainers[i];
        if (!entry.StorageItemsWrapper) entry.StorageItemsWrapper = std::make_shared<::StorageItemsWrapper>();
        Index = static_cast<int>(i);
        return true;
    }

    std::vector<Container> _storageItemContainers;
};
