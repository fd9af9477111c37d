#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

class BuildingDescription;

// The list of built parts to save. So far the list itself; writing and rebuilding the file come
// with the save system's own work.
class BuildingsSaver : public Engine::MonoBehaviour {
    QV_COMPONENT(BuildingsSaver)

public:
    static Engine::Ref<BuildingsSaver> Instance;

    std::vector<Engine::Ref<BuildingDescription>> Buildings;

    void Awake() override;
    void OnDestroy() override;

    // Listed once.
    void Whitelist(BuildingDescription* BuildingDesc);
    // No longer saved; nothing when not listed.
    void Blacklist(BuildingDescription* BuildingDesc);
    bool IsListed(const BuildingDescription* BuildingDesc) const;
};
