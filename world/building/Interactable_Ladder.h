#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

// A ladder: a player that walks into it from its front side (or level with both sides) starts
// climbing.
class Interactable_Ladder : public Engine::MonoBehaviour {
    QV_COMPONENT(Interactable_Ladder)

public:
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    Engine::Vector3 m_inputTargPos;
    Engine::Vector3 m_inputLookPos;
    Engine::Vector3 m_colPos;
    Engine::Vector3 m_pos;
    Engine::Vector3 m_forward;
};
