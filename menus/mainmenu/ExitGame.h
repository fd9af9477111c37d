#pragma once

#include "engine/core/Behaviour.h"

// The quit button of the exit question.
class ExitGame : public Engine::MonoBehaviour {
    QV_COMPONENT(ExitGame)

public:
    void ExitGameNow();
};
