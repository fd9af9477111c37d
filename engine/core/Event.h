/*
 * Keeps listeners in the order they were added and calls them in that order. Raise walks a
 * snapshot of shared entries, so the list may change during a raise, and the alive flag, seen by
 * both list and snapshot, silences a listener removed halfway.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

using ListenerId = std::uint64_t;

// Typed multicast event. A listener may remove itself (or others) while the event is raised;
// a listener added while raising runs from the next raise on.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener, const void* owner = nullptr)
    {
        // Counting starts at 1, so 0 is free to mean "no listener".
        const ListenerId id = ++m_NextId;
        m_Entries.push_back(std::make_shared<Entry>(Entry{id, owner, std::move(listener), true}));
        return id;
    }

    void RemoveListener(ListenerId id)
    {
        for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->alive = false;
                m_Entries.erase(it);
                return;
            }
        }
    }

    // Removes every listener added with this owner.
    void RemoveListeners(const void* owner)
    {
        // The owner is only compared, never followed; null matches the listeners added without an
        // owner.
        std::erase_if(m_Entries, [owner](const std::shared_ptr<Entry>& e) {
            if (e->owner != owner) return false;
            e->alive = false;
            return true;
        });
    }

    void RemoveAllListeners()
    {
        for (auto& e : m_Entries) e->alive = false;
        m_Entries.clear();
    }

    void Raise(Args... args) const
    {
        if (m_Entries.empty()) return;
        // Holding the entries also keeps a listener's function alive while it removes itself.
        const auto snapshot = m_Entries;
        for (const auto& e : snapshot) {
            // Arguments are passed on without forwarding, so one listener can't move a value away
            // from the next.
            if (e->alive) e->listener(args...);
        }
    }

    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    std::size_t ListenerCount() const { return m_Entries.size(); }
    bool HasListeners() const { return !m_Entries.empty(); }

private:
    struct Entry {
        ListenerId id;
        const void* owner;
        Listener listener;
        bool alive;
    };

    std::vector<std::shared_ptr<Entry>> m_Entries;
    ListenerId m_NextId = 0;
};

} // namespace Engine
