#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

class CarControlListener;

// A car that belongs to the map itself. It is set up once per world: in a new world when the
// start-up has applied the (empty) save, and never again in a world whose saved cars came back,
// so a reload cannot register the map's car a second time beside its saved copy.
class MapCarPoint : public Engine::MonoBehaviour {
    QV_COMPONENT(MapCarPoint)

public:
    // The car's template path and catalogue id.
    std::string CarTemplate;
    int CarID = 0;

    void Start() override;
    void OnDestroy() override;

    // Sets the car up at the point unless the world's save already holds its cars.
    void SpawnUnlessSaved();
    // Sets the car up at the point, full of fuel and health.
    CarControlListener* SpawnNow();

    CarControlListener* SpawnedCar() const { return _spawned.Get(); }

private:
    Engine::Ref<CarControlListener> _spawned;
    bool _done = false;
};
