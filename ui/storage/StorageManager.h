#pragma once

#include "ui/storage/StorageManagerBase.h"

// The grid of an open storage building or car trunk. The newest one is Instance.
class StorageManager : public StorageManagerBase {
    QV_COMPONENT(StorageManager)

public:
    static Engine::Ref<StorageManager> Instance;

    CanvasItemSlotType StorageType() const override { return CanvasItemSlotType::Storage; }
    void Awake() override;
};
