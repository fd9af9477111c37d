#pragma once

#include "ui/storage/StorageManagerBase.h"

// The grid of the player's inventory. The first live one is Instance.
class InventoryManager : public StorageManagerBase {
    QV_COMPONENT(InventoryManager)

public:
    static Engine::Ref<InventoryManager> Instance;

    void Awake() override;
};
