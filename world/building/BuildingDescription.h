#pragma once

#include "core/items/BuildingItem.h"
#include "engine/core/Behaviour.h"

#include <memory>

// A built part in the world. So far the record it was built from; its state, meshes and saving
// come with the building work.
class BuildingDescription : public Engine::MonoBehaviour {
    QV_COMPONENT(BuildingDescription)

public:
    // buildingInstanceID names the part's storage file.
    std::shared_ptr<BuildingItem> itemDescription;
};
