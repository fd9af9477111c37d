#pragma once

#include "core/common/GameEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <memory>

// Binds an event asset to a response: registered while enabled. Without an event asset it
// does nothing.
class GameEventListener : public Engine::MonoBehaviour {
    QV_COMPONENT(GameEventListener)
public:
    std::shared_ptr<GameEvent> gameEvent;
    Engine::Event<> response;

    void OnEnable() override;
    void OnDisable() override;
    void OnEventRaised();
};
