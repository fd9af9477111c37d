#pragma once

#include "engine/core/Behaviour.h"

// A ladder: a player that touches it from its front side starts climbing.
class Interactable_Ladder : public Engine::MonoBehaviour {
    QV_COMPONENT(Interactable_Ladder)

public:
    void OnCollisionEnter(const Engine::Collision& collision) override;
};
