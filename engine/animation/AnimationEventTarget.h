#pragma once

#include "engine/animation/AnimationClip.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// A component that answers clip events. The animator offers every event to each component
// of its object that implements this, in component order; a component answers true when it
// has an operation of that name (and then has run it).
//
//   bool InvokeAnimationEvent(const AnimationEvent& e) override
//   {
//       static const AnimationEventTable<Footsteps> table{{"FootStep", &Footsteps::FootStep},
//                                                         {"Land", &Footsteps::Land}};
//       return table.Invoke(*this, e);
//   }
class AnimationEventTarget {
public:
    virtual ~AnimationEventTarget() = default;
    virtual bool InvokeAnimationEvent(const AnimationEvent& event) = 0;
};

// Operation names of one class mapped to its member functions. An operation takes nothing,
// the event's int, float or string parameter, or the whole event.
template <class T>
class AnimationEventTable {
public:
    struct Entry {
        Entry(std::string n, void (T::*fn)()) : name(std::move(n)), call([fn](T& t, const AnimationEvent&) { (t.*fn)(); }) {}
        Entry(std::string n, void (T::*fn)(int))
            : name(std::move(n)), call([fn](T& t, const AnimationEvent& e) { (t.*fn)(e.intParameter); })
        {
        }
        Entry(std::string n, void (T::*fn)(float))
            : name(std::move(n)), call([fn](T& t, const AnimationEvent& e) { (t.*fn)(e.floatParameter); })
        {
        }
        Entry(std::string n, void (T::*fn)(const std::string&))
            : name(std::move(n)), call([fn](T& t, const AnimationEvent& e) { (t.*fn)(e.stringParameter); })
        {
        }
        Entry(std::string n, void (T::*fn)(const AnimationEvent&))
            : name(std::move(n)), call([fn](T& t, const AnimationEvent& e) { (t.*fn)(e); })
        {
        }

        std::string name;
        std::function<void(T&, const AnimationEvent&)> call;
    };

    AnimationEventTable(std::initializer_list<Entry> entries) : m_Entries(entries) {}

    bool Invoke(T& target, const AnimationEvent& event) const
    {
        for (const auto& e : m_Entries) {
            if (e.name == event.functionName) {
                e.call(target, event);
                return true;
            }
        }
        return false;
    }

private:
    std::vector<Entry> m_Entries;
};

} // namespace Engine
