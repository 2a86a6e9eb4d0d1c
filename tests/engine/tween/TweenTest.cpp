// Tweens: easing curves, loop modes, spaces and axes, cancelling, and the Catmull-Rom path.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/World.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweenTest : public ::testing::Test {
  protected:
    // Members are initialised in the order they are declared, and the two below are made from the
    // world, so it has to stay first. Each test gets a fresh world.
    World world;
    Tween& tweens = world.system<Tween>();
    GameObject* object = world.createObject("panel");

    // 0.125 is exact in binary, so eight frames add up to exactly one second and a move of that
    // duration ends on the eighth frame, not one early or late.
    void frames(int n, double dt = 0.125) {
        for (int i = 0; i < n; ++i)
            world.step(dt);
    }
};

}  // namespace

TEST(Easing, CurvesAtTheirKeyFractions) {
    struct Case {
        Ease curve;
        float t;
        float expected;
    };
    // The last two rows check that t is clamped: the bare sine formula would give 1 at t = -1 and
    // 0 at t = 2, the opposite of what is expected. The quadratic in-out rows mirror each other, 2
    // * 0.25² = 0.125 and 1 - 0.125 = 0.875.
    const Case cases[] = {
        {Ease::LINEAR, 0.3f, 0.3f},
        {Ease::EASE_IN_OUT_SINE, 0.5f, 0.5f},
        {Ease::EASE_IN_OUT_SINE, 0.25f, (1.0f - std::cos(PI * 0.25f)) / 2.0f},
        {Ease::EASE_IN_QUAD, 0.5f, 0.25f},
        {Ease::EASE_OUT_QUAD, 0.5f, 0.75f},
        {Ease::EASE_IN_OUT_QUAD, 0.25f, 0.125f},
        {Ease::EASE_IN_OUT_QUAD, 0.75f, 0.875f},
        {Ease::EASE_IN_OUT_SINE, -1.0f, 0.0f},
        {Ease::EASE_IN_OUT_SINE, 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ease(c.curve, c.t), c.expected, 1e-6f)
            << "curve " << static_cast<int>(c.curve) << " at " << c.t;
    }
    for (Ease curve : {Ease::LINEAR, Ease::EASE_IN_QUAD, Ease::EASE_OUT_QUAD,
                       Ease::EASE_IN_OUT_QUAD, Ease::EASE_IN_OUT_SINE}) {
        EXPECT_NEAR(ease(curve, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(ease(curve, 1.0f), 1.0f, 1e-6f);
    }
}

TEST_F(TweenTest, APingPongReturnsToItsStartAfterTwoDurations) {
    object->transform().setPosition({1.0f, 2.0f, 3.0f});
    tweens.moveTo(*object,
                  {.target = {5.0f, 2.0f, 3.0f}, .duration = 1.0, .loop = TweenLoop::PING_PONG});
    // Four units in eight frames is half a unit a frame: x is 3 after 4 frames, 5 after 8, back at
    // 4 after 10 and at the start after 16. The move stays counted because this loop mode has no
    // end of its own.
    frames(4);
    expectNear(object->transform().position(), {3.0f, 2.0f, 3.0f});
    frames(4);
    expectNear(object->transform().position(), {5.0f, 2.0f, 3.0f});
    frames(2);
    expectNear(object->transform().position(), {4.0f, 2.0f, 3.0f});
    frames(6);
    expectNear(object->transform().position(), {1.0f, 2.0f, 3.0f});
    frames(2);
    expectNear(object->transform().position(), {2.0f, 2.0f, 3.0f});  // and it goes on
    EXPECT_EQ(tweens.count(), 1u);
}

TEST_F(TweenTest, AMoveReachesItsTargetOnItsCurveAndCompletesOnce) {
    int completed = 0;
    object->transform().setPosition({0.0f, 0.0f, 7.0f});
    const TweenId id = tweens.moveTo(*object, {.target = {4.0f, -4.0f, 100.0f},
                                               .axes = TWEEN_AXIS_X | TWEEN_AXIS_Y,
                                               .duration = 1.0,
                                               .ease = Ease::EASE_IN_OUT_SINE,
                                               .onComplete = [&] { ++completed; }});
    frames(4);
    // Half time is also halfway on the sine curve, hence 2 and -2. The z of the target, 100, is
    // ignored because its axis is not in the mask.
    expectNear(object->transform().position(), {2.0f, -2.0f, 7.0f});
    object->transform().setPosition({2.0f, -2.0f, 9.0f});  // other code moves the free axis
    // Seven frames in, the move is still running and has not reported. The eighth lands on the
    // target, and z must keep the 9 set from outside, so the tween may write just the axes it
    // owns.
    frames(3);
    EXPECT_TRUE(tweens.isRunning(id));
    EXPECT_EQ(completed, 0);
    frames(1);
    expectNear(object->transform().position(), {4.0f, -4.0f, 9.0f});
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens.isRunning(id));
    frames(4);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ALoopStartsOverAndLocalMovesFollowTheParent) {
    GameObject* parent = world.createObject("map");
    parent->transform().setPosition({100.0f, 0.0f, 0.0f});
    GameObject* finger = world.createObject("finger", parent);
    tweens.moveTo(*finger, {.target = {-5.0f, 5.0f, 0.0f},
                            .duration = 1.0,
                            .loop = TweenLoop::LOOP,
                            .space = TweenSpace::LOCAL});
    // Six of eight frames give 0.75 * -5 = -3.75. Four more pass the end and start again, two
    // frames into the second round: -1.25 locally, and 100 - 1.25 = 98.75 in the world.
    frames(6);
    expectNear(finger->transform().localPosition(), {-3.75f, 3.75f, 0.0f});
    frames(4);
    expectNear(finger->transform().localPosition(), {-1.25f, 1.25f, 0.0f});
    expectNear(finger->transform().position(), {98.75f, 1.25f, 0.0f});
}

TEST_F(TweenTest, MovesHoldWhilePausedOrInactiveAndEndWhenCancelledReplacedOrDestroyed) {
    int completed = 0;
    const auto count = [&] { ++completed; };
    tweens.moveTo(*object, {.target = {8.0f, 0.0f, 0.0f}, .duration = 1.0, .onComplete = count});
    // Two frames take x to 2. The four paused and the four inactive frames must add nothing to the
    // elapsed time, or x would be further on.
    frames(2);
    world.setTimeScale(0.0);
    frames(4);
    world.setTimeScale(1.0);
    object->setActive(false);
    frames(4);
    object->setActive(true);
    expectNear(object->transform().position(), {2.0f, 0.0f, 0.0f});

    // The new move replaces the old one and starts from where the object is now, so x stays at 2
    // and y is halfway after four frames. The replaced move must not call its completion.
    const TweenId replacing = tweens.moveTo(
        *object, {.target = {2.0f, 4.0f, 0.0f}, .duration = 1.0, .onComplete = count});
    EXPECT_EQ(tweens.count(), 1u) << "one move per object";
    frames(4);
    expectNear(object->transform().position(), {2.0f, 2.0f, 0.0f});
    // The first cancel ends the move and leaves the object where it is; the second finds nothing
    // and returns false.
    EXPECT_TRUE(tweens.cancel(replacing));
    EXPECT_FALSE(tweens.cancel(replacing));
    frames(8);
    expectNear(object->transform().position(), {2.0f, 2.0f, 0.0f});

    tweens.moveTo(*object, {.target = Vector3{0.0f}, .duration = 1.0, .onComplete = count});
    EXPECT_TRUE(tweens.cancel(*object));
    tweens.moveTo(*object, {.target = Vector3{0.0f}, .duration = 1.0, .onComplete = count});
    // Destroying the object has to remove its move without calling the completion. Nothing after
    // this line uses `object`.
    world.destroy(object);
    frames(10);
    EXPECT_EQ(tweens.count(), 0u);
    EXPECT_EQ(completed, 0) << "no move ended by reaching its target";
}

TEST_F(TweenTest, ACompletionMayStartTheNextMove) {
    tweens.moveTo(*object,
                  {.target = {1.0f, 0.0f, 0.0f}, .duration = 0.25, .onComplete = [&] {
                       // Starts a move on the same object while its predecessor is just finishing,
                       // so ending the old move must not remove the new one. After two frames y is
                       // still 0: the new move first advances in the next frame.
                       tweens.moveTo(*object, {.target = {1.0f, 1.0f, 0.0f}, .duration = 0.25});
                   }});
    frames(2);
    expectNear(object->transform().position(), {1.0f, 0.0f, 0.0f});
    frames(2);
    expectNear(object->transform().position(), {1.0f, 1.0f, 0.0f});
    EXPECT_EQ(tweens.count(), 0u);
}

TEST(CatmullRomPath, PassesThroughEveryWaypointAndRunsSmoothlyBetween) {
    const std::vector<Vector3> route = {
        {0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 1.0f}, {3.0f, 1.0f, 4.0f}, {-1.0f, 0.0f, 6.0f}};
    for (size_t i = 0; i < route.size(); ++i) {
        // Waypoints share the range of t evenly, whatever the distances between them: with four of
        // them they lie at 0, 1/3, 2/3 and 1. Values outside that range give the end points.
        const float t = static_cast<float>(i) / static_cast<float>(route.size() - 1);
        expectNear(pointOnPath(route, t), route[i]);
    }
    expectNear(pointOnPath(route, -0.5f), route.front());
    expectNear(pointOnPath(route, 1.5f), route.back());
    // Continuous across a waypoint: points just before and after it lie close to it.
    const float atSecond = 1.0f / 3.0f;
    // With three segments, 0.001 of t is 0.003 of a segment, about 0.01 units on the longer
    // neighbour, so 0.02 leaves room for the curve but not for a jump.
    EXPECT_LT(distance(pointOnPath(route, atSecond - 1e-3f), route[1]), 0.02f);
    EXPECT_LT(distance(pointOnPath(route, atSecond + 1e-3f), route[1]), 0.02f);

    // Evenly spaced points on a line give a path that runs along it at an even pace.
    const std::vector<Vector3> line = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    // The values fall in the first and the last segment, so the ends, which lack a neighbour on
    // one side, must keep the even pace as well: t = 0.1 gives x = 0.2.
    for (float t : {0.1f, 0.25f, 0.6f, 0.9f})
        expectNear(pointOnPath(line, t), {2.0f * t, 0.0f, 0.0f});

    const std::vector<Vector3> single = {{3.0f, 4.0f, 5.0f}};
    // One waypoint is returned for a t between the ends too, and an empty route gives the origin,
    // so neither may divide by the number of segments, which would be zero for a single point.
    expectNear(pointOnPath(single, 0.7f), single[0]);
    expectNear(pointOnPath({}, 0.7f), Vector3{0.0f});

    World world;
    GameObject* ship = world.createObject("ship");
    putOnPath(ship->transform(), route, 2.0f / 3.0f);
    expectNear(ship->transform().position(), route[2]);
}
