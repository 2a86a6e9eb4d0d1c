// Timed routines: launching, the four waits, nesting, and ending with the owner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"

using namespace engine;

namespace {

// Carries the routines of a test: they are started and stopped through it, and they end when its
// object is deactivated or destroyed.
struct Owner : ComponentT<Owner> {};

// Counts how many of its instances are alive, to see frames released.
struct Tracker {
    // Shared by the whole process, so a test that expects an exact number relies on every earlier
    // test having released its frames.
    static inline int alive = 0;
    Tracker() { ++alive; }
    ~Tracker() { --alive; }
    // A copy would not pass through the counting constructor but would still be counted down at
    // its end, so the count would drift below the truth.
    Tracker(const Tracker&) = delete;
};

// The mark is taken by value because a coroutine keeps its parameters in its frame, while a
// reference to the caller's temporary would dangle after the first wait. The log is only
// referenced and must outlive the frame. The tracker lives in the frame too, so it counts from the
// first run until the frame is released.
Routine waitSecondsThenMark(double seconds, std::vector<std::string>& log, std::string mark) {
    Tracker tracker;
    log.push_back(mark + ".begin");
    co_await waitSeconds(seconds);
    log.push_back(mark + ".end");
}

// Counts before it waits, so the launch itself adds 1 ahead of any frame.
Routine countFrames(int& frames) {
    while (true) {
        ++frames;
        co_await nextFrame();
    }
}

// Waits before it counts, so the launch adds nothing and the total equals the physics steps taken.
Routine countFixedSteps(int& steps) {
    while (true) {
        co_await nextFixedStep();
        ++steps;
    }
}

// Awaits the inner routine directly, without a handle: it runs nested inside this one, whose
// second entry can only follow the inner end.
Routine outer(std::vector<std::string>& log) {
    log.push_back("outer.begin");
    co_await waitSecondsThenMark(0.1, log, "inner");
    log.push_back("outer.end");
}

// Waits for a routine that was launched on its own and advances by itself; this one only learns of
// its end.
Routine awaitHandle(RoutineHandle other, std::vector<std::string>& log) {
    co_await other;
    log.push_back("waiter.end");
}

class RoutineTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // outlives the world and its routines
    World world;
    // Initializers run in the order of declaration, so the world must stand above the object and
    // the object above its component.
    GameObject* object = world.createObject("owner");
    Owner* owner = object->addComponent<Owner>();

    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
};

}  // namespace

TEST_F(RoutineTest, AStartedRoutineRunsAtOnceToItsFirstWait) {
    RoutineHandle h = owner->startRoutine(waitSecondsThenMark(1.0, log, "r"));
    EXPECT_EQ(log, (std::vector<std::string>{"r.begin"}));
    EXPECT_TRUE(h.running());
    // 59 frames make about 0.983 s, just short of the 1 s wait; the next frame completes it.
    frames(59);
    EXPECT_EQ(log.size(), 1u);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"r.begin", "r.end"}));
    EXPECT_FALSE(h.running());
    EXPECT_EQ(world.routines().liveCount(), 0u);
    // The handle h is still in scope here, so holding a handle must not keep the frame alive.
    EXPECT_EQ(Tracker::alive, 0);
}

TEST_F(RoutineTest, AWaitOfOneFrameDurationEndsAfterExactlyOneFrame) {
    const double dt = 1.0 / 60;
    frames(7, dt);  // let time reach a value that is not a round number
    owner->startRoutine(waitSecondsThenMark(dt, log, "r"));
    // The clock is a sum of rounded frame times, so the moment the wait ends may differ from the
    // clock in its last bits. That difference must not cost a second frame.
    frames(1, dt);
    EXPECT_EQ(log.back(), "r.end");
}

TEST_F(RoutineTest, NoWaitOfSecondsEndsInItsOwnFrameOrWhileTimeIsStopped) {
    owner->startRoutine(waitSecondsThenMark(0.0, log, "zero"));
    EXPECT_EQ(log.back(), "zero.begin") << "not even a wait of 0 ends in the frame it began";
    world.setTimeScale(0);
    owner->startRoutine(waitSecondsThenMark(0.5, log, "paused"));
    frames(600);
    EXPECT_EQ(std::count(log.begin(), log.end(), "paused.end"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "zero.end"), 0);
    world.setTimeScale(1);
    frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "zero.end"), 1);
    // With the frame before, 31 frames give about 0.517 s of running time, enough for the wait of
    // 0.5 s; the 600 stopped frames counted for nothing.
    frames(30);
    EXPECT_EQ(std::count(log.begin(), log.end(), "paused.end"), 1);
}

TEST_F(RoutineTest, FrameAndPhysicsStepWaits) {
    int frameCount = 0, stepCount = 0;
    owner->startRoutine(countFrames(frameCount));
    owner->startRoutine(countFixedSteps(stepCount));
    EXPECT_EQ(frameCount, 1);
    // One second of frames: 1 from the launch plus 60 makes 61, and steps of 0.02 s make 50.
    frames(60);
    EXPECT_EQ(frameCount, 61);
    EXPECT_EQ(stepCount, 50);
}

TEST_F(RoutineTest, RunningAnotherToItsEndAndWaitingForALaunchedOne) {
    owner->startRoutine(outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer.begin", "inner.begin"}));
    RoutineHandle launched = owner->startRoutine(waitSecondsThenMark(0.5, log, "launched"));
    owner->startRoutine(awaitHandle(launched, log));
    // Six frames make the inner 0.1 s. The entry at index 2 is launched.begin, so the two ends
    // follow at 3 and 4.
    frames(6);
    EXPECT_EQ(log[3], "inner.end");
    EXPECT_EQ(log[4], "outer.end") << "the outer routine resumes as soon as the inner one ends";
    frames(30);
    EXPECT_EQ(log[5], "launched.end");
    frames(1);
    EXPECT_EQ(log.back(), "waiter.end");
    EXPECT_EQ(Tracker::alive, 0);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnersObject) {
    owner->startRoutine(outer(log));
    owner->startRoutine(waitSecondsThenMark(0.2, log, "b"));
    // One tracker belongs to the routine nested in outer, the other to b; outer itself has none.
    // Ending outer must therefore release the nested frame as well.
    EXPECT_EQ(Tracker::alive, 2);
    object->setActive(false);
    EXPECT_EQ(Tracker::alive, 0) << "the frames and their locals are released";
    EXPECT_EQ(owner->routineCount(), 0u);
    EXPECT_FALSE(owner->startRoutine(waitSecondsThenMark(0.1, log, "c")))
        << "an inactive object starts no routine";
    object->setActive(true);
    // One second is well past b's 0.2 s: activating the object again does not bring back routines
    // ended by its deactivation.
    frames(60);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.end"), 0);

    owner->startRoutine(waitSecondsThenMark(0.2, log, "d"));
    world.destroy(object);
    // Destruction waits for the end of a frame, so the tracker count is checked only after this
    // step.
    frames(1);
    EXPECT_EQ(Tracker::alive, 0);
    frames(60);
    EXPECT_EQ(std::count(log.begin(), log.end(), "d.end"), 0);
}

namespace {
Routine deactivateOwnObject(GameObject* self, std::vector<std::string>& log) {
    Tracker tracker;
    co_await nextFrame();
    // Ends the routine while it is running. Its frame has to stay valid up to the next wait,
    // because the line after this still uses the log reference kept in it.
    self->setActive(false);
    log.push_back("after deactivation");  // runs on to the next wait, which never resumes
    co_await nextFrame();
    log.push_back("never");
}

// Stops another routine from inside a running one, so the set of live routines changes while the
// world is advancing it.
Routine stopAfter(RoutineHandle other, Component* owner) {
    co_await waitSeconds(0.1);
    owner->stopRoutine(other);
}
}  // namespace

TEST_F(RoutineTest, ARoutineMayEndItselfOrAnother) {
    owner->startRoutine(deactivateOwnObject(object, log));
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"after deactivation"}));
    EXPECT_EQ(Tracker::alive, 0);

    // Needed before the next launches, since an inactive object starts no routine.
    object->setActive(true);
    RoutineHandle victim = owner->startRoutine(waitSecondsThenMark(1.0, log, "victim"));
    owner->startRoutine(stopAfter(victim, owner));
    frames(10);
    EXPECT_FALSE(victim.running());
    // Brings the total to 70 frames, about 1.17 s, past the moment at which the victim would have
    // written its end.
    frames(60);
    EXPECT_EQ(std::count(log.begin(), log.end(), "victim.end"), 0);
}

TEST_F(RoutineTest, ThousandsStartAndEndWithoutLeaving) {
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 2000; ++i) owner->startRoutine(waitSecondsThenMark(0.05, log, "x"));
        // Two frames are about 0.033 s, so the 2000 waits of 0.05 s are still pending when the
        // 1000 nested pairs join them. The ten frames that follow outlast both kinds, and each
        // round ends with none left.
        frames(2);
        for (int i = 0; i < 1000; ++i) owner->startRoutine(outer(log));
        frames(10);
    }
    EXPECT_EQ(world.routines().liveCount(), 0u);
    EXPECT_EQ(Tracker::alive, 0);
    for (int i = 0; i < 500; ++i) owner->startRoutine(waitSecondsThenMark(5.0, log, "y"));
    EXPECT_EQ(Tracker::alive, 500);
}  // the world's end releases the 500 still waiting; ASan runs report any leak
