#pragma once

#include "core/items/BuildingItem.h"
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class MeshRenderer;
}

// On the root of a built part: the building item it was made from. The part is saved while it
// stands: it registers with the buildings saver when initialised and leaves it when destroyed.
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
    bool multipleMeshes = false;
    std::vector<Engine::Ref<Engine::MeshRenderer>> meshes;
    // Set in the template; only parts in None are saved.
    BuildingState buildingState = BuildingState::None;

    // Keeps the record, registers the part for saving (a new id when it has none), then binds a
    // storage part's contents, which are filed under that id.
    virtual void Initialize(std::shared_ptr<BuildingItem> Building);

    void OnDestroy() override;
};
