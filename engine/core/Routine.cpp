/*
 * Runs coroutines on behalf of behaviours, with one RoutineTask for each started routine. Start
 * runs the routine up to its first wait; the wait's await_suspend then calls SuspendOn, which
 * notes the condition and queues the task in one of three lists. The RunFrame, RunFixedUpdate and
 * RunEndOfFrame passes take their list and resume the tasks that are due. Nested routines share
 * the task's stack, whose last handle is the one to resume. Finalize ends a task and destroys its
 * coroutine frame.
 */
#include "engine/core/Routine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace Engine {

namespace {

std::vector<std::shared_ptr<detail::RoutineTask>> g_FrameWaiters;
std::vector<std::shared_ptr<detail::RoutineTask>> g_FixedWaiters;
std::vector<std::shared_ptr<detail::RoutineTask>> g_EndOfFrameWaiters;

std::string OwnerName(const detail::RoutineTask& task)
{
    if (task.owner && task.owner->gameObject()) return task.owner->gameObject()->name;
    return "?";
}

} // namespace

namespace detail {

RoutineTask::~RoutineTask()
{
    // Finalize empties top, so this only frees the frame of a task that was dropped without being
    // finalized.
    if (top) top.destroy();
}

// The kind must be set before Enqueue, which picks the list by it. The stored frame number lets
// IsReady hold frame-based waits until a later frame.
void SuspendOn(RoutineTask* task, WaitKind kind, double until)
{
    task->kind = kind;
    task->until = until;
    task->frame = Time::frameCount();
    RoutineScheduler::Enqueue(task);
}

} // namespace detail

bool Coroutine::IsRunning() const
{
    auto task = m_Task.lock();
    return task && !task->finished && !task->stopRequested;
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (m_Handle) m_Handle.destroy();
        m_Handle = std::exchange(other.m_Handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (m_Handle) m_Handle.destroy();
}

// Runs when a routine ends and pops it from the stack. With a stack of A, B, the end of B returns
// A's handle, so A continues at once; the end of A leaves the stack empty and finishes the task.
// Only then is an exception logged, as no parent is left to receive it; a nested one is rethrown
// by await_resume.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept
{
    detail::RoutineTask* task = h.promise().task;
    if (task == nullptr) return std::noop_coroutine();
    if (!task->stack.empty()) task->stack.pop_back();
    if (!task->stack.empty()) return task->stack.back();
    task->finished = true;
    if (h.promise().exception) {
        try {
            std::rethrow_exception(h.promise().exception);
        } catch (const std::exception& e) {
            Log::Error("Routine on '" + OwnerName(*task) + "' failed: " + e.what());
        } catch (...) {
            Log::Error("Routine on '" + OwnerName(*task) + "' failed with an unknown exception");
        }
    }
    return std::noop_coroutine();
}

// The child joins the parent's task and starts immediately, without waiting for a frame. Being
// last on the stack, it is what Resume continues until it ends.
std::coroutine_handle<> Routine::await_suspend(Handle parent)
{
    detail::RoutineTask* task = parent.promise().task;
    m_Handle.promise().task = task;
    task->stack.push_back(m_Handle);
    task->kind = detail::WaitKind::None;
    return m_Handle;
}

void Routine::await_resume() const
{
    if (m_Handle && m_Handle.promise().exception) std::rethrow_exception(m_Handle.promise().exception);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const
{
    // Stored as a deadline, not a remaining time: a wait of 2.5 begun at 10.0 gives until = 12.5.
    detail::SuspendOn(h.promise().task, detail::WaitKind::Seconds, Time::timeAsDouble() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const
{
    detail::SuspendOn(h.promise().task, detail::WaitKind::SecondsRealtime,
                      Time::realtimeSinceStartupAsDouble() + seconds);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const
{
    detail::SuspendOn(h.promise().task, detail::WaitKind::EndOfFrame);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const
{
    detail::SuspendOn(h.promise().task, detail::WaitKind::FixedUpdate);
}

void NextFrame::await_suspend(Routine::Handle h) const
{
    detail::SuspendOn(h.promise().task, detail::WaitKind::NextFrame);
}

void WaitUntil::await_suspend(Routine::Handle h)
{
    h.promise().task->predicate = std::move(predicate);
    detail::SuspendOn(h.promise().task, detail::WaitKind::Until);
}

void WaitWhile::await_suspend(Routine::Handle h)
{
    auto p = std::move(predicate);
    // Inverts the condition so that both predicate waits can share WaitKind::Until.
    h.promise().task->predicate = [p = std::move(p)] { return !p(); };
    detail::SuspendOn(h.promise().task, detail::WaitKind::Until);
}

Coroutine RoutineScheduler::Start(Behaviour* owner, Routine routine)
{
    auto task = std::make_shared<detail::RoutineTask>();
    task->owner = owner;
    Routine::Handle h = routine.Release();
    h.promise().task = task.get();
    task->top = h;
    task->stack.push_back(h);
    owner->m_Routines.push_back(task);
    Coroutine handle{task};
    // Runs the routine before Start returns, so the returned handle may already be finished. The
    // task must be in the owner's list by now, because Finalize removes it from there.
    Resume(task);
    return handle;
}

// Does nothing for a null or finished task. A waiting task ends at once, but its queue entry stays
// until RunList skips it.
void RoutineScheduler::Stop(const std::shared_ptr<detail::RoutineTask>& task)
{
    if (!task || task->finished) return;
    if (task->running) {
        // Its frame is on the call stack: end it once it suspends.
        task->stopRequested = true;
        return;
    }
    task->stopRequested = true;
    Finalize(task);
}

void RoutineScheduler::Enqueue(detail::RoutineTask* task)
{
    // Needs a task owned by a shared_ptr, as Start creates it. The queue's share keeps the task
    // alive while it waits.
    auto shared = task->shared_from_this();
    switch (task->kind) {
    case detail::WaitKind::FixedUpdate: g_FixedWaiters.push_back(std::move(shared)); break;
    case detail::WaitKind::EndOfFrame: g_EndOfFrameWaiters.push_back(std::move(shared)); break;
    case detail::WaitKind::None: break;
    default: g_FrameWaiters.push_back(std::move(shared)); break;
    }
}

void RoutineScheduler::Resume(const std::shared_ptr<detail::RoutineTask>& task)
{
    if (task->finished || task->stopRequested || task->stack.empty()) return;
    // Cleared before resuming, because the routine sets new values if it waits again during the
    // call.
    task->kind = detail::WaitKind::None;
    task->predicate = nullptr;
    task->running = true;
    task->stack.back().resume();
    task->running = false;
    // Carries out a stop requested while the routine was running, now that its frame is suspended
    // and may be destroyed.
    if (task->finished || task->stopRequested) Finalize(task);
}

void RoutineScheduler::Finalize(const std::shared_ptr<detail::RoutineTask>& task)
{
    // Set first, so a Stop on this task from a destructor in the frame returns at once.
    task->finished = true;
    if (task->owner) {
        auto& list = task->owner->m_Routines;
        std::erase(list, task);
        task->owner = nullptr;
    }
    task->stack.clear();
    if (task->top) {
        // Emptied before the destroy, so ~RoutineTask cannot destroy the same frame again. Nested
        // Routine objects held in the frame free their own frames in ~Routine.
        auto top = std::exchange(task->top, {});
        top.destroy();
    }
}

// The laterFrame test means that even a zero-second wait lasts until the next frame, and that a
// predicate is not called in the frame where its wait began.
bool RoutineScheduler::IsReady(const detail::RoutineTask& task)
{
    const bool laterFrame = Time::frameCount() > task.frame;
    switch (task.kind) {
    case detail::WaitKind::NextFrame: return laterFrame;
    case detail::WaitKind::Seconds: return laterFrame && Time::timeAsDouble() >= task.until;
    case detail::WaitKind::SecondsRealtime:
        return laterFrame && Time::realtimeSinceStartupAsDouble() >= task.until;
    case detail::WaitKind::Until: return laterFrame && task.predicate && task.predicate();
    case detail::WaitKind::Task: {
        auto awaited = task.awaited.lock();
        // A freed, finished or stopped task counts as done, so waiting on it cannot hang.
        return !awaited || awaited->finished || awaited->stopRequested;
    }
    default: return true;
    }
}

void RoutineScheduler::RunList(std::vector<std::shared_ptr<detail::RoutineTask>>& list, bool always)
{
    if (list.empty()) return;
    // Takes the tasks out first: a resumed routine may queue itself in list again, which would
    // invalidate a loop over it.
    auto current = std::move(list);
    list.clear();
    std::vector<std::shared_ptr<detail::RoutineTask>> keep;
    keep.reserve(current.size());
    for (auto& task : current) {
        if (task->finished || task->stopRequested) continue;
        bool ready = false;
        try {
            ready = always || IsReady(*task);
        } catch (const std::exception& e) {
            Log::Error("Routine wait condition on '" + OwnerName(*task) + "' failed: " + e.what());
            // A throwing predicate ends its own routine only; the rest of the list still runs.
            Stop(task);
            continue;
        }
        // A resumed task is not kept here, since Enqueue adds it again if it waits once more.
        if (ready) Resume(task);
        else keep.push_back(std::move(task));
    }
    // Routines that waited again while this list ran were queued into `list`.
    keep.insert(keep.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    // Tasks still waiting come before those queued during the run: from A, B, C, if only B resumes
    // and waits again, the order becomes A, C, B.
    list = std::move(keep);
}

void RoutineScheduler::RunFrame() { RunList(g_FrameWaiters, false); }
// Fixed-update and end-of-frame waits are due whenever their pass runs, so IsReady is not asked.
void RoutineScheduler::RunFixedUpdate() { RunList(g_FixedWaiters, true); }
void RoutineScheduler::RunEndOfFrame() { RunList(g_EndOfFrameWaiters, true); }

std::size_t RoutineScheduler::WaitingCount()
{
    auto live = [](const auto& v) {
        // Stopped tasks can remain queued until the next pass, so finished ones are not counted.
        return static_cast<std::size_t>(std::count_if(v.begin(), v.end(), [](const auto& t) { return !t->finished; }));
    };
    return live(g_FrameWaiters) + live(g_FixedWaiters) + live(g_EndOfFrameWaiters);
}

void RoutineScheduler::Reset()
{
    for (auto* list : {&g_FrameWaiters, &g_FixedWaiters, &g_EndOfFrameWaiters}) {
        // Emptied before stopping, because destroying a frame runs destructors that may change
        // these lists.
        auto tasks = std::move(*list);
        list->clear();
        for (auto& t : tasks) Stop(t);
    }
}

} // namespace Engine
