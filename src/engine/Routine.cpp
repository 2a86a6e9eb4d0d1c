/*
 * Drives coroutines as tasks that the frame loop resumes. A launched routine gets one task, which
 * keeps the outermost frame as root and the frame that waits as leaf; awaiting a nested routine
 * moves leaf inwards, and that routine's end moves it back out. An awaiter records the wait
 * through beginWait(), control returns to resume(), and a later runFixedStep() or runFrame() finds
 * the wait due and resumes the leaf. Tasks that end leave a null in the scheduler's list until
 * compact(), so indices hold while the list is walked.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <exception>

#include "engine/Component.h"
#include "engine/Log.h"

namespace engine {

// --- Routine frames ---

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.parent) {
        // A routine run to its end: hand control straight back to the one waiting for it.
        if (promise.task != nullptr) promise.task->leaf = promise.parent;
        return promise.parent;
    }
    // The outermost frame has no one to return to. It stays suspended here, and the no-op handle
    // returns control to resume(), which sees the flag and destroys the frame.
    if (promise.task != nullptr) promise.task->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() const noexcept {
    // Routines must not throw: an exception across the frame loop is a programmer error.
    std::fputs("Routine - unhandled exception in a timed routine\n", stderr);
    std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

// A launched routine's handle was emptied by release(), so only frames still owned here are
// destroyed, such as a nested routine held by the frame awaiting it.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// The child joins the awaiting frame's task instead of getting its own, so a wait inside it
// suspends the whole chain and later resumes at the child.
Routine::Handle Routine::await_suspend(Handle awaiting) noexcept {
    promise_type& child = handle_.promise();
    child.parent = awaiting;
    child.task = awaiting.promise().task;
    if (child.task != nullptr) child.task->leaf = handle_;
    return handle_;  // start the child at once
}

// --- Waits ---

void RoutineHandle::await_suspend(Routine::Handle awaiting) const noexcept {
    RoutineTask* task = awaiting.promise().task;
    // The shared status outlives the awaited task, so runFrame() can still read done after that
    // task has been deleted.
    task->awaited = status_;
    task->scheduler->beginWait(*task, RoutineTask::Wait::ROUTINE);
}

void NextFrameWait::await_suspend(Routine::Handle awaiting) const noexcept {
    RoutineTask* task = awaiting.promise().task;
    task->scheduler->beginWait(*task, RoutineTask::Wait::FRAME);
}

void NextFixedStepWait::await_suspend(Routine::Handle awaiting) const noexcept {
    RoutineTask* task = awaiting.promise().task;
    task->scheduler->beginWait(*task, RoutineTask::Wait::FIXED_STEP);
}

void SecondsWait::await_suspend(Routine::Handle awaiting) const noexcept {
    RoutineTask* task = awaiting.promise().task;
    task->until = task->scheduler->now() + seconds;
    task->scheduler->beginWait(*task, RoutineTask::Wait::SECONDS);
}

// --- Scheduler ---

RoutineScheduler::~RoutineScheduler() {
    for (RoutineTask* task : tasks_) {
        if (task != nullptr) {
            task->cancelled = true;
            task->onStack = 0;
            release(task);
        }
    }
}

double RoutineScheduler::now() const { return time_; }

// The frame number keeps runFrame() from ending a wait in the frame that began it; the sequence
// number does the same for runFixedStep() within one step.
void RoutineScheduler::beginWait(RoutineTask& task, RoutineTask::Wait wait) {
    task.wait = wait;
    task.waitFrame = frame_;
    task.waitSequence = ++sequence_;
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    auto* task = new RoutineTask();
    task->scheduler = this;
    task->owner = &owner;
    task->root = routine.release();
    task->leaf = task->root;
    task->root.promise().task = task;
    task->status = std::make_shared<RoutineStatus>();
    task->status->task = task;
    task->waitSequence = ++sequence_;
    owner.routines_.push_back(task);
    task->index = tasks_.size();
    tasks_.push_back(task);
    ++live_;
    // The handle takes its share of the status first, because resume() deletes the task if the
    // routine ends before its first wait.
    RoutineHandle handle(task->status);
    resume(task);
    return handle;
}

void RoutineScheduler::resume(RoutineTask* task) {
    task->wait = RoutineTask::Wait::NONE;
    ++task->onStack;
    task->leaf.resume();
    --task->onStack;
    // A routine stopped by its own code is only flagged while it runs; its frame can be destroyed
    // here, once it has suspended.
    if ((task->finished || task->cancelled) && task->onStack == 0) release(task);
}

void RoutineScheduler::stop(const RoutineHandle& handle) {
    if (handle.status_ && handle.status_->task != nullptr) cancel(handle.status_->task);
}

void RoutineScheduler::stopAll(Component& owner) {
    // cancel() may shrink the owner's list; work on a copy.
    const std::vector<RoutineTask*> tasks = owner.routines_;
    for (RoutineTask* task : tasks) cancel(task);
}

void RoutineScheduler::cancel(RoutineTask* task) {
    if (task->cancelled) return;
    task->cancelled = true;
    task->wait = RoutineTask::Wait::NONE;
    if (task->onStack == 0) release(task);
}

void RoutineScheduler::release(RoutineTask* task) {
    // Leave the lists first: destroying the frame runs destructors that may call back in.
    if (task->index < tasks_.size() && tasks_[task->index] == task) tasks_[task->index] = nullptr;
    if (task->owner != nullptr) {
        auto& list = task->owner->routines_;
        const auto it = std::find(list.begin(), list.end(), task);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    }
    // Handles may outlive the task: done ends their waits, and the null pointer makes a later
    // stop() do nothing.
    task->status->done = true;
    task->status->task = nullptr;
    --live_;
    // Nested frames go with the root, since the Routine objects that own them live in the frames
    // awaiting them.
    task->root.destroy();
    delete task;
}

void RoutineScheduler::compact() {
    size_t kept = 0;
    for (RoutineTask* task : tasks_) {
        if (task != nullptr) {
            task->index = kept;
            tasks_[kept++] = task;
        }
    }
    tasks_.resize(kept);
}

void RoutineScheduler::runFixedStep() {
    // Waits begun during this pass get higher numbers and stay for the next step: if sequence_ is
    // 7 here, a routine that resumes and waits again gets at least 8.
    const uint64_t phaseStart = sequence_;
    const size_t count = tasks_.size();  // routines launched now wait for the next step
    for (size_t i = 0; i < count; ++i) {
        RoutineTask* task = tasks_[i];
        if (task != nullptr && task->wait == RoutineTask::Wait::FIXED_STEP &&
            task->waitSequence <= phaseStart) {
            resume(task);
        }
    }
    compact();
}

void RoutineScheduler::runFrame(double time, uint64_t frame, bool timeRunning) {
    time_ = time;
    frame_ = frame;
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask* task = tasks_[i];
        // A wait begun in frame 10 is passed over until frame 11, even if its time has already
        // come.
        if (task == nullptr || task->waitFrame >= frame) continue;
        bool due = false;
        switch (task->wait) {
            case RoutineTask::Wait::FRAME:
                due = true;
                break;
            case RoutineTask::Wait::SECONDS:
                // The tolerance absorbs rounding, so a wait of one frame's duration ends after
                // exactly one frame.
                due = timeRunning && time + 1e-9 >= task->until;
                break;
            case RoutineTask::Wait::ROUTINE:
                // If the awaited routine stands earlier in the list and ends in this pass, its
                // waiter resumes in the same frame; otherwise it resumes a frame later.
                due = !task->awaited || task->awaited->done;
                break;
            case RoutineTask::Wait::NONE:
            case RoutineTask::Wait::FIXED_STEP:
                break;
        }
        if (due) {
            // Cleared before resuming, because the resumed code may set a new awaited status or
            // end the task altogether.
            task->awaited.reset();
            resume(task);
        }
    }
    compact();
}

}  // namespace engine
