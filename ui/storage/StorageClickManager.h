#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class CanvasUIManager;
class StorageDatabaseBase;

// On a container in the world: the player's interaction opens its screen and, again, closes it.
class StorageClickManager : public Engine::MonoBehaviour {
    QV_COMPONENT(StorageClickManager)

public:
    Engine::Ref<Engine::GameObject> StorageScreenPrefab;
    Engine::Ref<Engine::Transform> UiPrefabParent;
    Engine::Ref<Engine::GameObject> _instantiatedObject;
    Engine::Ref<CanvasUIManager> canvasUIManager;
    Engine::Ref<StorageDatabaseBase> _storage;

    void Start() override;
    void InstantiateScreenPrefab();
    bool IsScreenOpen() const { return static_cast<bool>(_instantiatedObject); }
};
