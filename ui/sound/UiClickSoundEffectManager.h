#pragma once

#include "engine/core/Behaviour.h"

#include <cstdint>

// The interface's click sounds. Only the sound kinds exist so far: every notification names one.
class UiClickSoundEffectManager : public Engine::MonoBehaviour {
    QV_COMPONENT(UiClickSoundEffectManager)

public:
    enum class UiClickType : std::int32_t {
        None = 0,
        Custom = 1,
        Click = 2,
        Open = 3,
        Close = 4,
        Info = 5,
        Error = 6,
    };
};
