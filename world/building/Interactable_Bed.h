#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

// A bed in the world; the player respawns beside the one built last.
class Interactable_Bed : public Engine::MonoBehaviour {
    QV_COMPONENT(Interactable_Bed)

public:
    // The beds in the order they registered; entries of destroyed beds read as none.
    static std::vector<Engine::Ref<Interactable_Bed>> AllBeds;

    void Awake() override;
    void OnDestroy() override;
};
