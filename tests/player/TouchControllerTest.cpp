// The joystick: its value from the scrolling frame's position, its two events, and a knob
// dragged by a finger through the event system.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "player/InfoTouches.h"
#include "player/SurvivorGame.h"
#include "player/TouchController.h"

using engine::Vector2;

namespace {

// Each list keeps its events in the order they were raised, so a test can check both their number
// and their sequence.
struct Heard {
    std::vector<Vector2> values;
    std::vector<bool> states;
};

// A joystick on its own object, its events recorded.
struct Stick {
    // The world has to be declared before the joystick, because members are initialized in
    // declaration order and the joystick is created from it.
    engine::World world;
    TouchController* touch = world.createObject("stick")->addComponent<TouchController>();
    Heard heard;
    Stick() {
        // Both handlers capture `this`, so a Stick must stay where it was built: a copy's events
        // would still land in the first one's lists.
        touch->TouchEvent.subscribe([this](Vector2 v) { heard.values.push_back(v); });
        touch->TouchStateEvent.subscribe([this](bool s) { heard.states.push_back(s); });
    }
};

}  // namespace

TEST(TouchController, ValueFollowsTheFramePositionWhileDragging) {
    struct Case {
        Vector2 position;
        Vector2 value;
    };
    // On each axis the value is 1 - 2 * position, so it runs against the scroll position and is
    // zero in the middle. For {0.35, 0.6} that gives 1 - 0.7 = 0.3 and 1 - 1.2 = -0.2.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.0f, 0.0f}}, {{0.0f, 1.0f}, {1.0f, -1.0f}},
        {{0.0f, 0.0f}, {1.0f, 1.0f}}, {{1.0f, 0.5f}, {-1.0f, 0.0f}},
        {{0.5f, 0.0f}, {0.0f, 1.0f}}, {{0.35f, 0.6f}, {0.3f, -0.2f}},
    };
    for (const Case& c : cases) {
        // A new stick for each case lets the test expect exactly one value and one state.
        Stick stick;
        stick.touch->BeginDrag();
        stick.touch->OnValueChanged(c.position);
        EXPECT_NEAR(stick.touch->GetTouchPosition().x, c.value.x, 1e-6f);
        EXPECT_NEAR(stick.touch->GetTouchPosition().y, c.value.y, 1e-6f);
        ASSERT_EQ(stick.heard.values.size(), 1u) << "every change raises, the centre too";
        EXPECT_EQ(stick.heard.values[0], stick.touch->GetTouchPosition());
        EXPECT_EQ(stick.heard.states, std::vector<bool>{true});
    }
    // The value is limited per axis and not by length, so a corner gives the square root of 2.
    // Code that uses the length as a speed or a direction has to allow for that.
    Stick corner;
    corner.touch->BeginDrag();
    corner.touch->OnValueChanged({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(glm::length(corner.touch->GetTouchPosition()), std::sqrt(2.0f));
}

TEST(TouchController, WithoutAFingerTheValueStaysAtRestAndNothingIsRaised) {
    Stick stick;
    auto* knob = stick.world.createObject("knob")->addComponent<engine::RectTransform>();
    // The knob starts off its rest position so that the reset by the call below can be seen.
    knob->setAnchoredPosition({30.0f, -12.0f});
    stick.touch->joystickArea = knob;
    // No drag has begun, so this position is dropped: the knob is put back and no subscriber hears
    // of it.
    stick.touch->OnValueChanged({0.1f, 0.9f});
    EXPECT_EQ(stick.touch->GetTouchPosition(), Vector2(0.0f));
    EXPECT_EQ(knob->anchoredPosition(), Vector2(0.0f));
    EXPECT_TRUE(stick.heard.values.empty());

    // A drag, then its end: the value and the knob return to rest until the next drag.
    stick.touch->BeginDrag();
    stick.touch->OnValueChanged({0.2f, 0.2f});
    // Moved by hand, so that its return to zero can only come from EndDrag.
    knob->setAnchoredPosition({50.0f, 50.0f});
    stick.touch->EndDrag();
    EXPECT_FALSE(stick.touch->touchPresent);
    EXPECT_EQ(stick.touch->GetTouchPosition(), Vector2(0.0f));
    EXPECT_EQ(knob->anchoredPosition(), Vector2(0.0f));
    stick.touch->OnValueChanged({0.7f, 0.1f});  // the frame springing back
    EXPECT_EQ(stick.touch->GetTouchPosition(), Vector2(0.0f));
    // The one value heard is from the drag itself: neither EndDrag nor the late frame position
    // raises another.
    EXPECT_EQ(stick.heard.values.size(), 1u);
    EXPECT_EQ(stick.heard.states, (std::vector<bool>{true, false}));
}

TEST(TouchController, EndWithoutBeginStillResetsAndTells) {
    Stick stick;
    // The value is set directly, with no drag open, to show that EndDrag clears it and raises
    // `false` without asking whether a drag had begun.
    stick.touch->movementVector = {0.4f, 0.4f};
    stick.touch->EndDrag();
    EXPECT_EQ(stick.touch->GetTouchPosition(), Vector2(0.0f));
    EXPECT_EQ(stick.heard.states, std::vector<bool>{false});
}

TEST(TouchController, SubscribersAreCalledInOrderAndCanLeave) {
    Stick stick;
    std::vector<int> calls;
    // subscribe returns the handle that unsubscribe needs later.
    const int first = stick.touch->TouchStateEvent.subscribe([&](bool) { calls.push_back(1); });
    stick.touch->TouchStateEvent.subscribe([&](bool) { calls.push_back(2); });
    stick.touch->BeginDrag();
    stick.touch->TouchStateEvent.unsubscribe(first);
    stick.touch->EndDrag();
    // BeginDrag reaches both subscribers in the order they joined, giving 1 and 2. With the first
    // one gone, EndDrag adds only another 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST(TouchController, AFingerDragsTheKnobAndItSpringsBackOnRelease) {
    test::SurvivorGame game;
    TouchController* stick = game.parts.movementJoystick;
    game.moveStick({0.5f, -0.25f});
    EXPECT_TRUE(stick->touchPresent);
    EXPECT_NEAR(stick->GetTouchPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(stick->GetTouchPosition().y, -0.25f, 1e-4f);
    // Each axis is held to 1 on its own, so 3 on both ends in the corner.
    game.moveStick({3.0f, 3.0f});  // beyond the frame: the knob stops at the corner
    EXPECT_NEAR(stick->GetTouchPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(stick->GetTouchPosition().y, 1.0f, 1e-4f);

    game.releaseMove();
    // The frame may still be springing back during these twenty frames, a third of a second, and
    // the value must not follow it. It is checked before each step, so the first check comes right
    // after the release.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(stick->GetTouchPosition(), Vector2(0.0f)) << "frame " << i << " after release";
        game.frame();
    }
    EXPECT_EQ(stick->joystickArea->anchoredPosition(), Vector2(0.0f));
    EXPECT_FALSE(game.parts.movementFrame->isGliding());
    // The two sticks have fingers of their own, so dragging one must leave the other at rest.
    EXPECT_EQ(game.parts.aimJoystick->GetTouchPosition(), Vector2(0.0f)) << "the other stick";
}

TEST(InfoTouches, WritesEachValue) {
    // Numbers are written in their short form: -1 appears without decimals.
    EXPECT_EQ(InfoTouches::describe({0.5f, -1.0f}), "Left Touch:\nx: 0.5\ny: -1");
}
