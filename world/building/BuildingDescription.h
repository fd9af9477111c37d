#pragma once

#include "core/items/BuildingItem.h"
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <memory>

// A built part in the world. So far the record it was built from and how it came into the
// world; its meshes and saving come with the building work.
class BuildingDescription : public Engine::MonoBehaviour {
    QV_COMPONENT(BuildingDescription)

public:
    enum class BuildingState : std::int32_t {
        None = 0,
        Preview = 1,
        Generated = 2,
        Loaded = 3,
    };

    // buildingInstanceID names the part's storage file.
    std::shared_ptr<BuildingItem> itemDescription;
    // Set in the template; only parts in None are saved.
    BuildingState buildingState = BuildingState::None;

    // Keeps the record the part stands for; a storage part takes its saved contents.
    virtual void Initialize(std::shared_ptr<BuildingItem> Building);
};
