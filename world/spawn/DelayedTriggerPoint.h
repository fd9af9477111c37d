#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

// A trigger volume that acts on an entry or a leave only after the end of the frame and half a
// second of game time; an entry or leave that comes meanwhile replaces the pending one, and a
// replacing entry does nothing.
class DelayedTriggerPoint : public Engine::MonoBehaviour {
public:
    static constexpr float TriggerDelay = 0.5f;

    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

    bool HasPendingTrigger() const { return _delayedTriggerEnum.IsRunning(); }

protected:
    virtual void HandleEntry() = 0;
    virtual void HandleLeave() = 0;

private:
    void RunDelayedTrigger(bool Enter);
    Engine::Routine DelayedTrigger(bool Enter, bool DetectedFalseTrigger);

    Engine::Coroutine _delayedTriggerEnum;
};
