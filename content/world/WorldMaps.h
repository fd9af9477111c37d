#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <filesystem>
#include <functional>

namespace Engine {
class NavMeshSurface;
}

namespace Content {

// Registers a scene for every map of the list at 3 + its index: the maps with a file are built
// from it, the others (the flat test ground) by testGround.
void RegisterWorldMaps(std::function<void()> testGround);

namespace World {

// Builds the map of a file into the scene being built. A file that cannot be used gives flat
// ground at 20 m with a report.
void BuildMapScene(const std::filesystem::path& file);

// On the map's root: switches the vegetation on and updates the navigation mesh once the save
// has loaded, so no tree grows inside a rebuilt part and saved walls block paths.
class MapStartup : public Engine::MonoBehaviour {
    QV_COMPONENT(MapStartup)
public:
    Engine::Ref<Engine::GameObject> Vegetation;
    Engine::Ref<Engine::NavMeshSurface> Navigation;

    void Awake() override;
    void OnDestroy() override;
    // Once only; later calls do nothing.
    void SaveApplied();
    bool Done() const { return m_Done; }

private:
    bool m_Done = false;
};

} // namespace World
} // namespace Content
