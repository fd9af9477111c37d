#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

// An animal that belongs to the map itself, there on every visit: an animal point's roll may
// give nothing. Animals are never saved, so each load of the world places it afresh, once the
// start-up has applied the save (and with it the navigation mesh's update).
class MapAnimalPoint : public Engine::MonoBehaviour {
    QV_COMPONENT(MapAnimalPoint)

public:
    // The animal's template path.
    std::string AnimalTemplate;

    void Start() override;
    void OnDestroy() override;

    // Places the animal at the point, once per scene.
    Engine::GameObject* SpawnNow();

    Engine::GameObject* SpawnedAnimal() const { return _spawned.Get(); }

private:
    Engine::Ref<Engine::GameObject> _spawned;
    bool _done = false;
};
