// Animation state machines: events at clip moments, transitions on parameters, triggers, exit
// times, and which animators advance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/World.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"

using namespace engine;

namespace {

// Writes every event it receives as "<tag>:<name>".
struct Recorder : ComponentT<Recorder>, AnimationEventReceiver {
    // Written out because the constructor below would otherwise suppress the implicit one.
    Recorder() = default;
    Recorder(std::vector<std::string>* out, std::string label) : log(out), tag(std::move(label)) {}
    void onAnimationEvent(std::string_view name) override {
        log->push_back(tag + ":" + std::string(name));
    }
    // Must be set before the first event arrives, as the handler writes through it without a test.
    std::vector<std::string>* log = nullptr;
    std::string tag;
};

// Builds a controller with a single state of 1 second, so the seconds stepped are also the number
// of runs of the clip. Events are named by their place in the list, not by time: {0.7, 0.2} gives
// e0 at 0.7 and e1 at 0.2.
std::shared_ptr<AnimatorController> oneState(bool loop, std::vector<double> eventTimes) {
    auto c = std::make_shared<AnimatorController>();
    c->addState({.name = "clip", .clip = "clip", .length = 1.0, .loop = loop});
    for (size_t i = 0; i < eventTimes.size(); ++i) {
        c->addEvent("clip", eventTimes[i], "e" + std::to_string(i));
    }
    return c;
}

class AnimatorTest : public ::testing::Test {
  protected:
    // Declared before the world so that it is destroyed after it, as the recorders point to it.
    std::vector<std::string> log;
    World world;
    GameObject* object = world.createObject("model");

    // Puts a recorder tagged r beside the animator, on the same object, where the events are
    // delivered. The controller is taken as const: it describes the states, while the progress
    // belongs to each animator.
    Animator* animate(std::shared_ptr<const AnimatorController> controller) {
        object->addComponent<Recorder>(&log, "r");
        return object->addComponent<Animator>(std::move(controller));
    }
    void frames(int n, double dt) {
        for (int i = 0; i < n; ++i)
            world.step(dt);
    }
};

}  // namespace

struct EventCase {
    const char* name;
    bool loop;
    double eventTime;
    double dt;  // seconds per frame; the clip lasts 1 second
    int frames;
    size_t expected;
};

TEST_F(AnimatorTest, AnEventFiresOncePerPassOfItsMoment) {
    // The counts follow from the time stepped. 200 frames of 1/64 s make 3.125 s and pass 0.5, 1.5
    // and 2.5. Ten frames of 0.25 s make 2.5 s: an event at the start fires at 0, 1 and 2, one at
    // the end only at 1 and 2. Three such frames stop at 0.75, before 0.9. A clip played once
    // stays at its end, so 5 s in one frame still fire a single event.
    const EventCase cases[] = {
        {"small frames over one run", true, 0.5, 1.0 / 60, 60, 1},
        {"one frame jumping over it", true, 0.5, 0.8, 1, 1},
        {"small frames over three loops", true, 0.5, 1.0 / 64, 200, 3},
        {"one frame over three loops", true, 0.5, 3.2, 1, 3},
        {"at the start, once per loop", true, 0.0, 0.25, 10, 3},
        {"at the end, once per loop", true, 1.0, 0.25, 10, 2},
        {"a clip played once, small frames", false, 0.5, 1.0 / 60, 300, 1},
        {"a clip played once, one long frame", false, 0.5, 5.0, 1, 1},
        {"a clip played once, at its end", false, 1.0, 0.25, 20, 1},
        {"not reached yet", true, 0.9, 0.25, 3, 0},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> events;
        // Each case gets a world of its own, so the clock and the animators start afresh.
        World w;
        GameObject* o = w.createObject("model");
        o->addComponent<Recorder>(&events, "r");
        o->addComponent<Animator>(oneState(c.loop, {c.eventTime}));
        for (int i = 0; i < c.frames; ++i)
            w.step(c.dt);
        EXPECT_EQ(events.size(), c.expected);
    }
}

TEST_F(AnimatorTest, EventsOfALongFrameComeInTimeOrderAndReachEveryEnabledReceiver) {
    // The later event is listed first, so the order seen must come from the times and not from the
    // order of adding.
    animate(oneState(true, {0.7, 0.2}));
    Recorder* second = object->addComponent<Recorder>(&log, "s");
    // Disabled, so it must receive nothing, although it sits on the animator's object.
    object->addComponent<Recorder>(&log, "off")->setEnabled(false);
    GameObject* child = world.createObject("child", object);
    // Events go to receivers on the animator's own object; one on a child stays silent.
    child->addComponent<Recorder>(&log, "child");

    // One frame covers two loops and passes 0.2, 0.7, 1.2 and 1.7. At each moment all the enabled
    // receivers are called, in the order they were added, before the next moment comes.
    world.step(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"r:e1", "s:e1", "r:e0", "s:e0", "r:e1", "s:e1", "r:e0",
                                             "s:e0"}));
    log.clear();
    second->setEnabled(false);
    world.step(0.25);  // to 2.25: passes 2.2
    EXPECT_EQ(log, (std::vector<std::string>{"r:e1"}));
}

TEST_F(AnimatorTest, ConditionsOnBoolsAndFloats) {
    struct Case {
        const char* name;
        AnimatorConditionMode mode;
        bool isFloat;
        float value;
        bool expectTaken;
    };
    const Case cases[] = {
        {"bool set, if", AnimatorConditionMode::IF, false, 1, true},
        {"bool clear, if", AnimatorConditionMode::IF, false, 0, false},
        {"bool clear, if not", AnimatorConditionMode::IF_NOT, false, 0, true},
        {"bool set, if not", AnimatorConditionMode::IF_NOT, false, 1, false},
        {"float above", AnimatorConditionMode::GREATER, true, 0.7f, true},
        {"float equal is not above", AnimatorConditionMode::GREATER, true, 0.5f, false},
        {"float below", AnimatorConditionMode::LESS, true, 0.3f, true},
        {"float equal is not below", AnimatorConditionMode::LESS, true, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto controller = std::make_shared<AnimatorController>();
        if (c.isFloat) {
            // The default equals the threshold of 0.5, where neither GREATER nor LESS holds, so
            // only the value set later can open the transition.
            controller->addFloat("p", 0.5f);
        } else {
            // The default is the opposite of the value set, so the setter is what counts.
            controller->addBool("p", c.value == 0);
        }
        controller->addState({.name = "a"});
        controller->addState({.name = "b"});
        // Confirms that the transition was accepted. Without it the animator would stay in a, and
        // the cases that expect a would pass for the wrong reason.
        ASSERT_GE(controller->addTransition(
                      {.from = "a", .to = "b", .conditions = {{"p", c.mode, 0.5f}}}),
                  0);
        World w;
        Animator* animator = w.createObject("model")->addComponent<Animator>(controller);
        if (c.isFloat) {
            animator->setFloat("p", c.value);
        } else {
            animator->setBool("p", c.value != 0);
        }
        w.step(0.1);
        EXPECT_EQ(animator->currentStateName(), c.expectTaken ? "b" : "a");
    }
}

// Sets the animator's "go" bool from the clip's event.
struct GoOnEvent : ComponentT<GoOnEvent>, AnimationEventReceiver {
    // Ignores the name, as the clip has a single event, and needs an animator on its own object.
    void onAnimationEvent(std::string_view) override {
        gameObject().getComponent<Animator>()->setBool("go", true);
    }
};

TEST_F(AnimatorTest, AParameterChangedAfterQuietFramesIsStillSeen) {
    // Frames without a transition leave nothing to test but exit times, until a parameter
    // changes: by game code between frames, or by a receiver of the frame's own events.
    for (const bool fromEvent : {false, true}) {
        SCOPED_TRACE(fromEvent ? "set by an event" : "set between frames");
        auto c = std::make_shared<AnimatorController>();
        c->addBool("go");
        c->addState({.name = "a", .clip = "a", .length = 1.0, .loop = true});
        c->addState({.name = "b"});
        c->addTransition({.from = "a", .to = "b", .conditions = {{"go"}}});
        if (fromEvent) c->addEvent("a", 0.85, "go");  // passed in the ninth frame
        World w;
        GameObject* model = w.createObject("model");
        Animator* animator = model->addComponent<Animator>(c);
        if (fromEvent) model->addComponent<GoOnEvent>();
        // Seven frames and the one below reach 0.8 without a transition, still short of the event
        // at 0.85.
        for (int i = 0; i < 7; ++i)
            w.step(0.1);
        // Writes the value the parameter already has, which must not open the transition.
        animator->setBool("go", false);  // unchanged: still quiet
        w.step(0.1);
        ASSERT_EQ(animator->currentStateName(), "a");
        if (!fromEvent) animator->setBool("go", true);
        w.step(0.1);
        // Both ways have to show in the ninth frame. For the event this means that the frame
        // delivers its events first and tests its transitions afterwards, or the change would be
        // seen one frame late.
        EXPECT_EQ(animator->currentStateName(), "b");
    }
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatTakesIt) {
    auto c = std::make_shared<AnimatorController>();
    c->addTrigger("go");
    c->addTrigger("other");
    c->addState({.name = "a"});
    c->addState({.name = "b"});
    c->addTransition({.from = "a", .to = "b", .conditions = {{"go"}}});
    // The way back tests the same trigger. If taking the first transition did not clear it, the
    // animator would swing between the two states and four frames would end in a.
    c->addTransition({.from = "b", .to = "a", .conditions = {{"go"}}});
    Animator* animator = animate(c);

    animator->setTrigger("go");
    animator->setTrigger("other");
    frames(4, 0.1);
    EXPECT_EQ(animator->currentStateName(), "b") << "taken once, not back and forth";
    // A trigger is read like a bool; false here means the transition has used it up.
    EXPECT_FALSE(animator->getBool("go"));
    EXPECT_TRUE(animator->getBool("other")) << "a trigger no transition tests stays set";

    animator->setTrigger("go");
    // Cleared before any frame ran, so the transition from b to a never sees it.
    animator->resetTrigger("go");
    frames(1, 0.1);
    EXPECT_EQ(animator->currentStateName(), "b") << "a reset trigger takes nothing";
}

TEST_F(AnimatorTest, ExitTimesAndAnyStateTransitions) {
    auto c = std::make_shared<AnimatorController>();
    c->addTrigger("attack");
    c->addBool("dead");
    c->addState({.name = "run", .length = 0.5});
    c->addState({.name = "attack", .length = 1.0, .loop = false});
    c->addState({.name = "die", .length = 2.0, .loop = false});
    c->addTransition({.from = "run", .to = "attack", .conditions = {{"attack"}}});
    // Has no condition: playing to the end of the clip is all it takes.
    c->addTransition({.from = "attack", .to = "run", .hasExitTime = true, .exitTime = 1.0});
    // Names no source state, so it applies from any state.
    c->addTransition({.to = "die", .conditions = {{"dead"}}});
    Animator* animator = animate(c);

    animator->setTrigger("attack");
    // The trigger is taken in this frame and attack begins at 0, without the frame's own 0.25 s.
    // The three frames after it therefore give 0.75, and the fourth reaches the exit time of 1.0.
    frames(1, 0.25);
    ASSERT_EQ(animator->currentStateName(), "attack");
    frames(3, 0.25);
    EXPECT_EQ(animator->currentStateName(), "attack");
    EXPECT_DOUBLE_EQ(animator->poseTime(), 0.75);
    frames(1, 0.25);
    EXPECT_EQ(animator->currentStateName(), "run") << "back once the clip has played";

    animator->setBool("dead", true);
    frames(1, 0.25);
    ASSERT_EQ(animator->currentStateName(), "die");
    // One second of the 2 second clip gives 0.5. The bool still holds, so a transition that
    // entered die again would have set the time back to 0 each frame.
    frames(4, 0.25);
    EXPECT_EQ(animator->currentStateName(), "die");
    EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.5) << "not re-entered while the bool holds";
}

TEST_F(AnimatorTest, ALoopingStateLeavesAtTheExitMomentOfALoop) {
    auto c = std::make_shared<AnimatorController>();
    c->addBool("leave");
    // Sets no loop flag: a state loops by default, which the exit at 1.5 below depends on.
    c->addState({.name = "idle", .length = 1.0});
    c->addState({.name = "next"});
    // An exit time below 1 comes round once in each loop, here at 0.5, 1.5 and so on. The
    // condition must hold when such a moment is passed; having passed one earlier is not enough.
    c->addTransition({.from = "idle",
                      .to = "next",
                      .conditions = {{"leave"}},
                      .hasExitTime = true,
                      .exitTime = 0.5});
    Animator* animator = animate(c);

    frames(3, 0.25);  // 0.75: past this loop's exit moment
    animator->setBool("leave", true);
    frames(2, 0.25);  // 1.25: not yet the next loop's
    EXPECT_EQ(animator->currentStateName(), "idle");
    frames(1, 0.25);  // 1.5
    EXPECT_EQ(animator->currentStateName(), "next");
}

TEST_F(AnimatorTest, OnlyActiveEnabledAnimatorsAdvanceAndPauseHoldsThem) {
    Animator* animator = animate(oneState(true, {0.5}));
    frames(1, 0.25);
    object->setActive(false);
    // Each of the three ways to hold the animator lasts a full second, so a single one that failed
    // would move the time and also fire the event at 0.5.
    frames(4, 0.25);
    EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.25);
    object->setActive(true);
    animator->setEnabled(false);
    frames(4, 0.25);
    EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.25);
    animator->setEnabled(true);
    world.setTimeScale(0.0);
    frames(4, 0.25);
    EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.25);
    EXPECT_TRUE(log.empty());
    world.setTimeScale(1.0);
    // At double speed the frame of 0.25 s advances the clip by 0.5, from 0.25 to 0.75, and passes
    // the event once.
    animator->speed = 2.0;
    frames(1, 0.25);
    EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.75);
    EXPECT_EQ(log, (std::vector<std::string>{"r:e0"}));
}

TEST_F(AnimatorTest, CopiesOfATemplateAnimateOnTheirOwn) {
    GameObject* prefab = world.createTemplate("enemy");
    // The copies share this controller but must not share their progress.
    prefab->addComponent<Animator>(oneState(true, {}));
    Animator* first = world.instantiate(*prefab)->getComponent<Animator>();
    frames(1, 0.25);
    // Made one frame after the first copy, so the two end at 0.5 and 0.25 while the template's own
    // animator stays at 0.
    Animator* second = world.instantiate(*prefab)->getComponent<Animator>();
    frames(1, 0.25);
    EXPECT_DOUBLE_EQ(first->normalizedTime(), 0.5);
    EXPECT_DOUBLE_EQ(second->normalizedTime(), 0.25);
    EXPECT_DOUBLE_EQ(prefab->getComponent<Animator>()->normalizedTime(), 0.0);
    world.destroy(&first->gameObject());
    frames(1, 0.25);
    // One animator is left, the second copy's: the destroyed one has been removed, and the
    // template's was not counted.
    EXPECT_EQ(world.system<Animation>().animatorCount(), 1u);
}
