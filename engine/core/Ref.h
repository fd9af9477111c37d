#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <type_traits>

namespace Engine {

namespace detail {

// While a template tree is being copied, every handle copied into the new objects is
// recorded so it can be pointed at the copy of its target afterwards.
struct RefFixups {
    static bool Active();
    static void Track(struct RefBase* ref);
    static void Untrack(struct RefBase* ref);
};

struct RefBase {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
};

} // namespace detail

// Generation-checked handle to a scene object or component. A handle to a destroyed
// object reads as null; it never owns.
template <class T>
class Ref : public detail::RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Assign(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Assign(static_cast<T*>(other.Get())); TrackIfCloning(); }

    Ref(const Ref& other) : detail::RefBase(other) { TrackIfCloning(); }
    Ref& operator=(const Ref& other)
    {
        index = other.index;
        generation = other.generation;
        return *this;
    }
    ~Ref() { if (m_Tracked) detail::RefFixups::Untrack(static_cast<detail::RefBase*>(this)); }

    T* Get() const
    {
        if (index == UINT32_MAX) return nullptr;
        return static_cast<T*>(detail::HandleTable::Lookup(index, generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    template <class U>
    U* As() const { return dynamic_cast<U*>(Get()); }

    void Reset() { index = UINT32_MAX; generation = 0; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    void Assign(T* object)
    {
        if (object == nullptr) { Reset(); return; }
        const Object* base = object;
        index = base->HandleIndex();
        generation = base->HandleGeneration();
    }
    void TrackIfCloning()
    {
        if (detail::RefFixups::Active() && index != UINT32_MAX) {
            detail::RefFixups::Track(static_cast<detail::RefBase*>(this));
            m_Tracked = true;
        }
    }

    bool m_Tracked = false;
};

} // namespace Engine
