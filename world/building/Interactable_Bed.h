#pragma once

#include "engine/core/Ref.h"
#include "world/building/InteractListener.h"

#include <vector>

// A bed in the world; the player respawns beside the last bed that started.
class Interactable_Bed : public InteractListener {
    QV_COMPONENT(Interactable_Bed)

public:
    // Kept for the life of the process. A destroyed bed stays listed (and reads as none) until
    // the next bed starts.
    static std::vector<Engine::Ref<Interactable_Bed>> AllBeds;

    // Listed as soon as it exists, so a spawn in the same frame finds it.
    void Awake() override;
    void Start() override;
};
