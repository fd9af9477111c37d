#pragma once

#include "engine/core/Behaviour.h"

// The player's interaction with what is in reach. So far the request from the interact button;
// the reach test and the listeners come with interaction's own work.
class PlayerInteract : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerInteract)

public:
    void Interact() { ++m_Requests; }
    int InteractRequests() const { return m_Requests; }

private:
    int m_Requests = 0;
};
