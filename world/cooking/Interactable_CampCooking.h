#pragma once

#include "engine/core/Behaviour.h"

class PlayerSetup;

// A camp fire the player can cook at.
class Interactable_CampCooking : public Engine::MonoBehaviour {
    QV_COMPONENT(Interactable_CampCooking)

public:
    // Opens or closes the cooking screen for this fire.
    void Interact(PlayerSetup* playerManager);
    int Interactions() const { return m_Interactions; }

private:
    int m_Interactions = 0;
};
