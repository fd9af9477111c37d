#pragma once

#include "engine/core/Ref.h"
#include "engine/core/ScriptableObject.h"

#include <cstddef>
#include <vector>

class GameEventListener;

// An event channel asset: raising it calls every registered listener in order.
class GameEvent : public Engine::ScriptableObject {
    QV_ASSET(GameEvent)
public:
    GameEvent() = default;
    // A clone starts without listeners: they register with the asset they were bound to.
    GameEvent(const GameEvent& other);
    GameEvent& operator=(const GameEvent&) = delete;

    // Every listener registered when the raise begins is called once, also when one of them
    // unregisters itself on the way; one registered during the raise is called in it too.
    void Raise();
    // No duplicate check: a listener registered twice is called twice.
    void RegisterListener(GameEventListener* listener);
    // Removes the first occurrence; nothing when absent.
    void UnregisterListener(GameEventListener* listener);

    std::size_t ListenerCount() const { return listeners.size(); }

private:
    std::vector<Engine::Ref<GameEventListener>> listeners;
    // The position of each raise in progress (raises may nest), kept pointing at the
    // listener being called when earlier entries are removed.
    std::vector<std::ptrdiff_t*> m_RaiseCursors;
};
