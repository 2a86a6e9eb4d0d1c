// The free-look mover for trying the joysticks out.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "player/PlayerMoveController.h"
#include "player/TouchController.h"

namespace {

struct Mover {
    engine::World world;
    engine::GameObject* body = world.createObject("mover");
    TouchController* left = world.createObject("left")->addComponent<TouchController>();
    TouchController* right = world.createObject("right")->addComponent<TouchController>();
    PlayerMoveController* mover = nullptr;

    explicit Mover(bool continuous) {
        // Gravity and forces do not move a kinematic body, so the position and heading checked
        // below come from the mover.
        body->addComponent<engine::Rigidbody>()->isKinematic = true;
        mover = body->addComponent<PlayerMoveController>();
        mover->movementController = left;
        mover->lookDirectionController = right;
        mover->continuousRightController = continuous;
    }
    static void push(TouchController* stick, engine::Vector2 value) {
        stick->BeginDrag();
        // The raw value rests at 0.5 and runs against the push: a push of (1, 0) is sent as (0,
        // 0.5), and (0.5, 0.9) as (0.25, 0.05).
        stick->OnValueChanged(engine::Vector2{0.5f} - value * 0.5f);
    }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest step, so 0.02 s gives one step and 0.5 s gives 25, even
        // if the product falls just short.
        for (int i = 0; i < static_cast<int>(seconds * 50.0 + 0.5); ++i)
            world.step(0.02);
    }
    float heading() const { return engine::headingDegrees(body->transform().forward()); }
};

}  // namespace

TEST(PlayerMoveController, WalksWithTheLeftStickAndTurnsWithTheRightOne) {
    Mover continuous(true);
    Mover::push(continuous.left, {1.0f, 0.0f});
    Mover::push(continuous.right, {0.5f, 0.9f});
    continuous.run(0.5);
    // The tolerances here allow about one step of error: 5 * 0.02 = 0.1 units, and 50 * 0.02 = 1
    // degree.
    EXPECT_NEAR(continuous.body->transform().position().x, 2.5f, 0.11f) << "5 units a second";
    EXPECT_NEAR(continuous.heading(), 25.0f, 1.1f) << "half of 100 degrees a second";

    Mover progressive(false);
    Mover::push(progressive.right, {-1.0f, 0.0f});
    progressive.run(0.02);
    // One step turns at most 3000 * 0.02 = 60 of the 90 degrees to the aim; the next has 30 left
    // and must not overshoot.
    EXPECT_NEAR(progressive.heading(), -60.0f, 0.01f) << "3000 degrees a second at most";
    progressive.run(0.2);
    EXPECT_NEAR(progressive.heading(), -90.0f, 0.01f) << "and it stops at the aim";
    EXPECT_EQ(progressive.body->transform().position(), engine::Vector3(0.0f));
}
