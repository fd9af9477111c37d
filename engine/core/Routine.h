/*
 * Lets gameplay code be written as C++20 coroutines that pause until a later point of the frame, a
 * time, a condition or the end of another routine. A Routine owns a body that has not begun to
 * run; handing it to RoutineScheduler::Start yields a Coroutine, which refers to the started task
 * only weakly. Inside a body, co_await on another Routine nests it in the same task, while
 * co_await on a Coroutine waits for a separate task. Each promise points to its task, which is how
 * awaiting a Coroutine finds the task to suspend.
 */
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

class Behaviour;
class Routine;

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, FixedUpdate, Until, Task };

// One started routine: the outermost coroutine frame (owned) and the chain of routines it
// is awaiting, innermost last.
struct RoutineTask : std::enable_shared_from_this<RoutineTask> {
    Behaviour* owner = nullptr;
    std::coroutine_handle<> top;
    std::vector<std::coroutine_handle<>> stack;
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    std::uint64_t frame = 0;
    std::function<bool()> predicate;
    // Weak, so waiting on a task does not keep it alive, and two tasks that wait on each other
    // form no ownership cycle.
    std::weak_ptr<RoutineTask> awaited;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;

    ~RoutineTask();
};

void SuspendOn(RoutineTask* task, WaitKind kind, double until = 0.0);

} // namespace detail

// Handle to a started routine; awaiting it waits until that routine ends.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<detail::RoutineTask> task) : m_Task(std::move(task)) {}

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Reset() { m_Task.reset(); }

    // A routine that has already ended does not suspend the awaiting one; it carries on in the
    // same step.
    bool await_ready() const noexcept { return !IsRunning(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> h)
    {
        detail::RoutineTask* task = h.promise().task;
        // SuspendOn receives only the kind of wait, so the target has to be stored in the task
        // first. The promise's task pointer is used unchecked and must be set before the body gets
        // here.
        task->awaited = m_Task;
        detail::SuspendOn(task, detail::WaitKind::Task);
    }
    void await_resume() const noexcept {}

    std::weak_ptr<detail::RoutineTask> Task() const { return m_Task; }

private:
    std::weak_ptr<detail::RoutineTask> m_Task;
};

// The return type of a routine body: `Routine Fade() { co_await WaitForSeconds(1); }`.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Not being ready keeps the finished frame suspended instead of letting it free itself, so its
    // promise, with any stored exception, can still be read until the handle is destroyed. Control
    // then passes straight to the handle that await_suspend returns.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // Calling a routine function runs none of its body until the handle is resumed, so
        // arguments taken by reference must outlive the routine.
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // The exception is kept in the promise rather than thrown out of resume(), and the body
        // then goes on to its final suspend.
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // The caller takes over the frame. This object is left empty, so Valid() is false and awaiting
    // it completes at once.
    Handle Release() { return std::exchange(m_Handle, {}); }
    bool Valid() const { return static_cast<bool>(m_Handle); }

    // Awaiting a routine runs it inside the current one, at once, until it ends.
    bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const;

private:
    Handle m_Handle;
};

// Suspends even for zero seconds, because await_ready is false whatever the value.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes on the next frame (the classic "yield return null").
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Checked once per frame from the next frame on.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Steps routines at their points of the frame.
class RoutineScheduler {
public:
    static Coroutine Start(Behaviour* owner, Routine routine);
    static void Stop(const std::shared_ptr<detail::RoutineTask>& task);
    static void Enqueue(detail::RoutineTask* task);

    // Runtime::Step calls this between Update and LateUpdate, and RunEndOfFrame after rendering;
    // RunFixedUpdate comes once per physics step, after the simulation.
    static void RunFrame();
    static void RunFixedUpdate();
    static void RunEndOfFrame();

    static std::size_t WaitingCount();
    static void Reset();

private:
    static void Resume(const std::shared_ptr<detail::RoutineTask>& task);
    static void Finalize(const std::shared_ptr<detail::RoutineTask>& task);
    static bool IsReady(const detail::RoutineTask& task);
    static void RunList(std::vector<std::shared_ptr<detail::RoutineTask>>& list, bool always);
};

} // namespace Engine
