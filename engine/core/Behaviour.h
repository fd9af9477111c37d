#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace Engine {

// A component that can be switched off and that owns routines.
class Behaviour : public Component {
public:
    Behaviour();
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool value);
    bool IsEnabledSelf() const override { return m_Enabled; }

    // Runs the routine at once up to its first wait. Refused (empty handle) on an
    // inactive object.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();
    std::size_t RunningCoroutineCount() const;

private:
    friend class RoutineScheduler;
    friend class GameObject;
    bool m_Enabled = true;
    std::vector<std::shared_ptr<detail::RoutineTask>> m_Routines;
};

// The common base of game components.
class MonoBehaviour : public Behaviour {
public:
    using Behaviour::Behaviour;
};

} // namespace Engine
