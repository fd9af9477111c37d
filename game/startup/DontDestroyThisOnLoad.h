#pragma once

#include "engine/core/Behaviour.h"

// Keeps its object across scene changes.
class DontDestroyThisOnLoad : public Engine::MonoBehaviour {
    QV_COMPONENT(DontDestroyThisOnLoad)

public:
    void OnEnable() override;

private:
    bool m_Done = false;
};
