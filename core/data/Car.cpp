/*
 * Builds a car record by loading its template by name.
 */
#include "core/data/Car.h"

#include "engine/core/Resources.h"

#include <utility>

Car::Car(std::string name) : CarName(std::move(name))
{
    Prefab = Engine::Resources::Load<Engine::GameObject>("CarPrefab/" + CarName);
}
