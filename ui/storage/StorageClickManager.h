#pragma once

#include "engine/core/Behaviour.h"

// On a storage object: opens its container screen beside the inventory.
class StorageClickManager : public Engine::MonoBehaviour {
    QV_COMPONENT(StorageClickManager)

public:
    // Opens the container screen, or closes it when it is open.
    void InstantiateScreenPrefab();
    bool IsScreenOpen() const { return m_Open; }

private:
    bool m_Open = false;
};
