/*
 * Calls listeners by position while letting them register or unregister during the call. Each
 * raise puts its index in m_RaiseCursors, and UnregisterListener corrects those indices.
 */
#include "core/common/GameEvent.h"

#include "core/common/GameEventListener.h"

#include <algorithm>

GameEvent::GameEvent(const GameEvent& other) : Engine::ScriptableObject(other) {}

void GameEvent::Raise()
{
    // Signed because a listener at 0 that removes itself moves the index to -1, and the loop's
    // step then brings it back to 0, the next listener.
    std::ptrdiff_t index = 0;
    m_RaiseCursors.push_back(&index);
    struct CursorGuard {
        std::vector<std::ptrdiff_t*>& cursors;
        std::ptrdiff_t* cursor;
        // Runs also when a listener throws, so no pointer to a dead index stays behind.
        ~CursorGuard() { std::erase(cursors, cursor); }
    } guard{m_RaiseCursors, &index};

    for (; index < static_cast<std::ptrdiff_t>(listeners.size()); ++index) {
        if (GameEventListener* listener = listeners[static_cast<std::size_t>(index)].Get())
            listener->OnEventRaised();
    }
}

void GameEvent::RegisterListener(GameEventListener* listener) { listeners.emplace_back(listener); }

void GameEvent::UnregisterListener(GameEventListener* listener)
{
    const auto it = std::find_if(listeners.begin(), listeners.end(),
                                 [listener](const Engine::Ref<GameEventListener>& l) { return l.Get() == listener; });
    if (it == listeners.end()) return;
    const std::ptrdiff_t removed = it - listeners.begin();
    listeners.erase(it);
    // The entries after the removed one moved down by one; so must every raise at or past it.
    for (std::ptrdiff_t* cursor : m_RaiseCursors) {
        if (removed <= *cursor) --*cursor;
    }
}
