#pragma once

#include "ui/storage/StorageManagerBase.h"

// The grid of an open storage building or car trunk. The first live one is Instance.
class StorageManager : public StorageManagerBase {
    QV_COMPONENT(StorageManager)

public:
    static Engine::Ref<StorageManager> Instance;

    void Awake() override;
};
