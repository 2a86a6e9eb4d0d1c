#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Routine blink(Light* light) {
//       while (true) {
//           light->toggle();
//           co_await waitSeconds(0.5);   // seconds of scaled game time
//       }
//   }
//   startRoutine(blink(light));          // runs at once up to the first wait
//
// Waits: `co_await nextFrame()`, `co_await nextFixedStep()`, `co_await waitSeconds(s)`,
// `co_await otherRoutine(...)` (runs it to its end inside this one, starting it at once) and
// `co_await handle` for a routine launched with startRoutine (waits until it has ended).
// A routine ends when its owner's scene object is destroyed or deactivated: it is never
// resumed again and its frame is destroyed, so locals are released cleanly. Code after a wait
// must check anything it holds that may have been destroyed meanwhile (isDestroyed()).

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineTask;

// Shared between a launched routine and the handles to it.
struct RoutineStatus {
    bool done = false;
    RoutineTask* task = nullptr;  // null once done
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;  // the launched routine this frame runs under
        Handle parent;                // the routine waiting for this one to end, if any

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it to its end inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    Handle await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    Handle handle_;
};

// A launched routine, as startRoutine returns it. Empty when nothing was launched.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineStatus> status) : status_(std::move(status)) {}

    bool running() const { return status_ && !status_->done; }
    explicit operator bool() const { return static_cast<bool>(status_); }

    // Awaiting a handle waits until that routine has ended (checked once a frame).
    bool await_ready() const noexcept { return !running(); }
    void await_suspend(Routine::Handle awaiting) const noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    std::shared_ptr<RoutineStatus> status_;
};

struct NextFrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFixedStepWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) const noexcept;
    void await_resume() const noexcept {}
};

struct SecondsWait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes at the next frame.
inline NextFrameWait nextFrame() { return {}; }
// Resumes right after the next physics step.
inline NextFixedStepWait nextFixedStep() { return {}; }
// Resumes at the first frame at which scaled time has advanced by `seconds` or more: never in
// the frame the wait began, and never while the time scale is 0.
inline SecondsWait waitSeconds(double seconds) { return {seconds}; }

// Internal: one launched routine and its current wait.
struct RoutineTask {
    enum class Wait : uint8_t { NONE, FRAME, FIXED_STEP, SECONDS, ROUTINE };

    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    Routine::Handle root;  // the launched frame, destroyed with the task
    Routine::Handle leaf;  // the innermost frame, the one that waits
    std::shared_ptr<RoutineStatus> status;
    std::shared_ptr<RoutineStatus> awaited;  // for Wait::ROUTINE
    double until = 0.0;                      // for Wait::SECONDS, scaled time
    uint64_t waitFrame = 0;                  // frame at which the wait began
    uint64_t waitSequence = 0;               // order of the wait among all waits begun
    Wait wait = Wait::NONE;
    size_t index = 0;  // place in the scheduler's list
    int onStack = 0;  // > 0 while its code runs: destruction waits until it suspends
    bool finished = false;
    bool cancelled = false;
};

// Runs the routines of one world. The frame loop calls runFixedStep after each physics step and
// runFrame once a frame after the components' update.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Launches `routine` for `owner` and runs it at once up to its first wait.
    RoutineHandle start(Component& owner, Routine routine);
    // Ends one routine or every routine of an owner; safe from inside any routine.
    void stop(const RoutineHandle& handle);
    void stopAll(Component& owner);

    void runFixedStep();
    void runFrame(double time, uint64_t frame, bool timeRunning);

    size_t liveCount() const { return live_; }

    // Used by the awaiters.
    void beginWait(RoutineTask& task, RoutineTask::Wait wait);
    double now() const;

private:
    void resume(RoutineTask* task);
    void cancel(RoutineTask* task);
    void release(RoutineTask* task);
    void compact();

    std::vector<RoutineTask*> tasks_;  // launch order; null where one has ended
    size_t live_ = 0;
    uint64_t sequence_ = 0;
    uint64_t frame_ = 0;
    double time_ = 0.0;
    friend class World;
};

}  // namespace engine
