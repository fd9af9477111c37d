/*
 * Switches components on and off and ties routines to the behaviour that started them. SetEnabled
 * leaves the callbacks to Lifecycle, and routines run through RoutineScheduler, with m_Routines as
 * the list that bulk stops and the count work from.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace Engine {

Behaviour::Behaviour() { m_IsBehaviour = true; }

// Component's copy constructor leaves m_IsBehaviour false, so it is set again here; m_Routines
// isn't copied, so running routines stay with the original.
Behaviour::Behaviour(const Behaviour& other) : Component(other), m_Enabled(other.m_Enabled) { m_IsBehaviour = true; }

Behaviour::~Behaviour()
{
    // Frames of routines still owned must not outlive their owner.
    auto routines = std::move(m_Routines);
    for (auto& task : routines) {
        task->owner = nullptr;
        RoutineScheduler::Stop(task);
    }
}

void Behaviour::SetEnabled(bool value)
{
    if (m_Enabled == value) return;
    m_Enabled = value;
    if (gameObject() == nullptr || gameObject()->IsTemplate()) return;
    if (value) detail::Lifecycle::Activate(this);
    else detail::Lifecycle::Deactivate(this);
}

Coroutine Behaviour::StartCoroutine(Routine routine)
{
    if (!routine.Valid()) return {};
    if (gameObject() == nullptr || gameObject()->IsTemplate() || !gameObject()->activeInHierarchy()) {
        Log::Warning(std::string("Coroutine couldn't be started because the game object '")
                     + (gameObject() ? gameObject()->name : std::string("?")) + "' is inactive");
        return {};
    }
    return RoutineScheduler::Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& routine)
{
    auto task = routine.Task().lock();
    // A handle whose task is gone, or one that belongs to another behaviour, is ignored.
    if (!task || task->owner != this) return;
    RoutineScheduler::Stop(task);
}

void Behaviour::StopAllCoroutines()
{
    // The copy keeps the tasks alive and the loop valid even if Stop changes m_Routines.
    auto routines = m_Routines;
    for (auto& task : routines) RoutineScheduler::Stop(task);
}

std::size_t Behaviour::RunningCoroutineCount() const
{
    return static_cast<std::size_t>(std::count_if(m_Routines.begin(), m_Routines.end(), [](const auto& t) {
        return !t->finished && !t->stopRequested;
    }));
}

} // namespace Engine
