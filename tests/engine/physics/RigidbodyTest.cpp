// Rigid bodies: velocity, forces and moves; push-out of solids; copies; queries.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

// Compares each axis on its own, so a failure shows which one is off. Failures are reported at
// these lines and not at the caller's; the traces set in some tests tell the calls apart.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct VelocityCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
    // raw bytes.
    friend void PrintTo(const VelocityCase& row, std::ostream* os) { *os << row.name; }
    bool kinematic;
    bool underTurnedParent;  // the body is a child of a turned, moved parent
    Vector3 velocity;        // world units per second
    int steps;
    // Velocity times steps times 0.02 s: the shot covers 20 * 10 * 0.02 = 4 units.
    Vector3 displacement;
};

class VelocityMove : public testing::TestWithParam<VelocityCase> {};

// Covers dynamic and kinematic bodies alike. The heights are compared too, so a body that sank
// under gravity would fail.
TEST_P(VelocityMove, MovesTheBodyByVelocityTimesTime) {
    const VelocityCase& c = GetParam();
    World world;
    GameObject* parent = nullptr;
    if (c.underTurnedParent) {
        parent = spawn(world, "playfield", {10, 0, 0});
        // With the parent turned by a quarter, a velocity wrongly taken in the parent's axes would
        // move the body along x instead of z.
        parent->transform().setRotation(angleAxis(90, VECTOR_UP));
    }
    GameObject* o = spawn(world, "body", {1, 0, 2}, parent);
    addSphere(o, 0.1f, true);
    Rigidbody* body = addBody(o, c.kinematic);
    body->velocity = c.velocity;
    stepFor(world, c.steps);
    expectNear(o->transform().position(), Vector3(1, 0, 2) + c.displacement);
    expectNear(body->velocity, c.velocity);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, VelocityMove,
    testing::Values(VelocityCase{"Shot", false, false, {20, 0, 0}, 10, {4, 0, 0}},
                    VelocityCase{"Kinematic", true, false, {0, 0, -3.5f}, 50, {0, 0, -3.5f}},
                    VelocityCase{
                        "WorldUnitsUnderATurnedParent", false, true, {0, 0, 2}, 25, {0, 0, 1}},
                    VelocityCase{"Diagonal", false, false, {3, 1, -4}, 5, {0.3f, 0.1f, -0.4f}}),
    RowName());

TEST(Physics, ForcesChangeTheVelocityOfDynamicBodiesOnly) {
    World world;
    Rigidbody* dynamic = addBody(spawn(world, "dynamic", {0, 0, 0}), false, 2.0f);
    Rigidbody* kinematic = addBody(spawn(world, "kinematic", {0, 0, 5}), true, 2.0f);
    for (Rigidbody* b : {dynamic, kinematic}) {
        b->addForce({3, 0, 0});
        b->addForce({1, 0, 0});  // forces add up
    }
    stepOnce(world);
    // The two forces sum to 4 before the step uses them, and 4 / 2 * 0.02 gives 0.04.
    expectNear(dynamic->velocity, {0.04f, 0, 0}, 1e-6f);  // 4 N / 2 kg over 0.02 s
    expectNear(kinematic->velocity, {0, 0, 0}, 1e-6f);
    stepOnce(world);
    SCOPED_TRACE("a force lasts one step");
    expectNear(dynamic->velocity, {0.04f, 0, 0}, 1e-6f);
    // Two steps of 0.04 * 0.02 each, 0.0016 in total. The first step already moves with the new
    // velocity; moving before applying the force would give half of that.
    expectNear(dynamic->position(), {0.04f * 0.04f, 0, 0}, 1e-6f);
}

TEST(Physics, MovesApplyInTheNextStepInsteadOfTheVelocity) {
    World world;
    GameObject* o = spawn(world, "survivor", {82, 0, 0});
    Rigidbody* body = addBody(o);
    addCapsule(o, 0.5f, 2.0f, false, {0, 1, 0});
    body->velocity = {1, 0, 0};
    const Quaternion facingX = angleAxis(90, VECTOR_UP);
    body->movePosition({82, 0, 0.084f});
    body->moveRotation(facingX);
    // Both requests wait for the next step; until then the transform is unchanged.
    expectNear(o->transform().position(), {82, 0, 0});

    stepOnce(world);
    // x stays at 82: the velocity of 1 would have added 0.02, but the requested move takes its
    // place for this step.
    expectNear(o->transform().position(), {82, 0, 0.084f});
    EXPECT_LT(angleBetween(o->transform().rotation(), facingX), 0.01f);
    // The move neither clears the velocity nor replaces it with one derived from the stride.
    expectNear(body->velocity, {1, 0, 0});
    stepOnce(world);
    SCOPED_TRACE("the velocity moves it again");
    expectNear(o->transform().position(), {82.02f, 0, 0.084f});
}

// A body walking along +x into a solid 2 x 2 x 2 box at the origin, the way the survivor walks:
// each step moved to its own position plus a stride (or by its velocity).
struct WallCase {
    const char* name;
    friend void PrintTo(const WallCase& row, std::ostream* os) { *os << row.name; }
    const char* mover;  // "capsule", "sphere" or "box"
    float wallYaw;      // degrees
    float startZ;
    bool byVelocity;
    // Judges the final position and body, since the rows expect different things: an exact stop, a
    // slide or a cancelled velocity.
    std::function<void(const Vector3& end, const Rigidbody& body)> check;
};

class WallPush : public testing::TestWithParam<WallCase> {};

// Sends the walker 40 strides of 0.1 towards the wall. Unhindered it would go from x = -3 to 1, so
// it spends many steps pressing against the box.
TEST_P(WallPush, KeepsTheBodyOutOfAStaticBox) {
    const WallCase& c = GetParam();
    World world;
    GameObject* wall = spawn(world, "wall", {0, 1, 0});
    wall->transform().setRotation(angleAxis(c.wallYaw, VECTOR_UP));
    BoxCollider* box = addBox(wall, {2, 2, 2}, false);

    GameObject* o = spawn(world, "walker", {-3, 0, c.startZ});
    Rigidbody* body = addBody(o);
    Collider* shape = nullptr;
    // The mover must be one of these three words; with any other, shape stays null and the loop
    // below dereferences it.
    if (std::string(c.mover) == "capsule") shape = addCapsule(o, 0.5f, 2.0f, false, {0, 1, 0});
    if (std::string(c.mover) == "sphere") shape = addSphere(o, 0.5f, false, {0, 0.5f, 0});
    if (std::string(c.mover) == "box") shape = addBox(o, {1, 1, 1}, false);
    // 5 units a second over 0.02 s is the same 0.1 stride as the explicit moves.
    if (c.byVelocity) body->velocity = {5, 0, 0};

    for (int k = 0; k < 40; ++k) {
        // The target starts from where the last step left the body, so strides lost to the wall do
        // not add up.
        if (!c.byVelocity) body->movePosition(body->position() + Vector3(0.1f, 0, 0));
        stepOnce(world);
        // Separation is negative when the shapes overlap. It is checked after each step, so
        // sinking in and being pushed out later also fails.
        ASSERT_GT(separation(shape->worldShape(), box->worldShape()), -1e-4f) << "step " << k;
    }
    c.check(o->transform().position(), *body);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, WallPush,
    testing::Values(WallCase{"Capsule", "capsule", 0, 0, false,
                             [](const Vector3& end, const Rigidbody&) {
                                 // The wall's face is at x = -1 and the capsule's radius is 0.5,
                                 // so its centre stops at -1.5.
                                 expectNear(end, {-1.5f, 0, 0});
                             }},
                    WallCase{"Sphere", "sphere", 0, 0.5f, false,
                             [](const Vector3& end, const Rigidbody&) {
                                 // z keeps its starting value: the push goes straight back from
                                 // the face, with no sideways drift.
                                 expectNear(end, {-1.5f, 0, 0.5f});
                             }},
                    WallCase{"Box", "box", 0, 0.5f, false,
                             [](const Vector3& end, const Rigidbody&) {
                                 expectNear(end, {-1.5f, 0, 0.5f});
                             }},
                    WallCase{"SlidesAlongATurnedWall", "capsule", 45, 0.3f, false,
                             [](const Vector3& end, const Rigidbody&) {
                                 // The turned box points a corner at the walker, which starts
                                 // slightly to one side of it. After about 12 free strides, each
                                 // 0.1 along x loses its part into the face and leaves about 0.05
                                 // in z; 28 of them lead from 0.3 to about 1.7.
                                 EXPECT_GT(end.z, 1.0f)
                                     << "slid along the face instead of stopping";
                             }},
                    WallCase{"VelocityIntoTheWallIsCancelled", "capsule", 0, 0, true,
                             [](const Vector3& end, const Rigidbody& body) {
                                 expectNear(end, {-1.5f, 0, 0});
                                 // Being held at the face is not enough: the part of the velocity
                                 // that points into the wall must be gone as well.
                                 EXPECT_NEAR(body.velocity.x, 0.0f, 1e-5f);
                             }}),
    RowName());

struct ShareCase {
    const char* name;
    friend void PrintTo(const ShareCase& row, std::ostream* os) { *os << row.name; }
    float massA, massB;
    bool kinematicB;
    float endA, endB;  // x after one step, from 0 and 0.8 (radii 0.5: 0.2 deep)
};

class SharedPush : public testing::TestWithParam<ShareCase> {};

// The spheres overlap by 0.2, and one step has to part them completely. Each body takes the share
// given by the other's mass: with masses 1 and 3, a moves 0.2 * 3 / 4 = 0.15 and b the remaining
// 0.05. A kinematic partner takes nothing, so a moves the full 0.2.
TEST_P(SharedPush, TwoBodiesShareThePushByMass) {
    const ShareCase& c = GetParam();
    World world;
    GameObject* a = spawn(world, "a", {0, 0, 0});
    addBody(a, false, c.massA);
    addSphere(a, 0.5f, false);
    GameObject* b = spawn(world, "b", {0.8f, 0, 0});
    addBody(b, c.kinematicB, c.massB);
    addSphere(b, 0.5f, false);
    stepOnce(world);
    EXPECT_NEAR(a->transform().position().x, c.endA, 1e-4f);
    EXPECT_NEAR(b->transform().position().x, c.endB, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Physics, SharedPush,
                         testing::Values(ShareCase{"EqualMasses", 1, 1, false, -0.1f, 0.9f},
                                         ShareCase{"HeavierMovesLess", 1, 3, false, -0.15f, 0.85f},
                                         ShareCase{"KinematicNeverMoves", 1, 1, true, -0.2f, 0.8f}),
                         RowName());

TEST(Physics, CopiesRegisterOnTheirOwnAndDestroyedObjectsLeave) {
    // Declared before the world, so it is destroyed after it and the recorder's pointer stays
    // valid throughout.
    std::vector<std::string> log;
    World world;
    Physics& physics = world.system<Physics>();
    GameObject* nest = spawn(world, "nest", {3, 0, 0});
    addSphere(nest, 0.5f, true);
    addRecorder(nest, log, "nest");

    GameObject* shot = spawn(world, "shot", {0, 0, 0});
    addBody(shot)->velocity = {20, 0, 0};
    addSphere(shot, 0.05f, false);
    stepOnce(world);
    // The original is 0.4 ahead by now and the copy starts 0.2 to the side, so the two small solid
    // spheres never touch and push each other.
    GameObject* copy = world.instantiate(*shot, {0, 0, 0.2f}, QUATERNION_IDENTITY);
    // Counted without a step in between: the copy's collider and body are registered as soon as it
    // is made.
    EXPECT_EQ(physics.colliderCount(), 3u);
    EXPECT_EQ(physics.bodyCount(), 2u);
    stepFor(world, 10);
    // At 0.4 a step both fly through the nest, which they touch between about x = 2.5 and 3.5.
    // Each enters once, and the copy has the original's name, hence two equal lines.
    EXPECT_EQ(log, (std::vector<std::string>{"nest<-shot(Untagged)", "nest<-shot(Untagged)"}));
    EXPECT_NEAR(copy->transform().position().x, 4.0f, 1e-4f) << "the copy kept the velocity";

    world.destroy(shot);
    // The counts are read after a step, once the destroyed object has left the physics system.
    stepOnce(world);
    EXPECT_EQ(physics.colliderCount(), 2u);
    EXPECT_EQ(physics.bodyCount(), 1u);
}

TEST(Physics, OverlapSphereFindsTouchingCollidersInEnableOrder) {
    World world;
    Physics& physics = world.system<Physics>();
    Collider* ball = addSphere(spawn(world, "ball", {0, 0, 0}), 0.5f, false);
    Collider* crate = addBox(spawn(world, "crate", {2, 0, 0}), {1, 1, 1}, true);
    Collider* far = addCapsule(spawn(world, "far", {0, 0, 30}), 0.5f, 2.0f, false);
    Collider* gone = addSphere(spawn(world, "gone", {1.2f, 0, 0}), 0.5f, false);
    stepOnce(world);
    // This sphere lies within the query's reach, so it would be found if disabling did not take it
    // out.
    gone->setEnabled(false);

    std::vector<Collider*> out{far};  // the query clears what was there
    // The query reaches from x = 0.4 to 1.6; the ball ends at 0.5 and the crate begins at 1.5, so
    // each is touched by 0.1 although its centre is outside.
    EXPECT_EQ(physics.overlapSphere({1, 0, 0}, 0.6f, out), 2u);
    EXPECT_EQ(out, (std::vector<Collider*>{ball, crate}));
    physics.overlapSphere({1, 0, 0}, 0.6f, out, false);
    EXPECT_EQ(out, std::vector<Collider*>{ball}) << "triggers left out when asked";
    physics.overlapSphere({1, 0, 0}, 100.0f, out);
    // Results follow the order in which the colliders were added, which callers can rely on for
    // repeatable outcomes.
    EXPECT_EQ(out, (std::vector<Collider*>{ball, crate, far}));
    physics.overlapSphere({0, 5, 0}, 1.0f, out);
    EXPECT_TRUE(out.empty()) << "heights count";
}

// A horde of colliders that do not meet their own kind among a few that do: a query finds every
// one it touches, of the horde too, before and after the horde moves.
TEST(Physics, OverlapSphereFindsTheMembersOfAHordeThatDoesNotMeetItself) {
    constexpr uint32_t HORDE = 2;
    World world;
    Physics& physics = world.system<Physics>();
    std::vector<GameObject*> all;
    for (int i = 0; i < 40; ++i) {
        GameObject* o = spawn(world, "m" + std::to_string(i),
                              {0.7f * static_cast<float>(i % 8), 0, 0.9f * static_cast<float>(i / 8)});
        addBody(o, true);
        SphereCollider* sphere = addSphere(o, 0.3f, true);
        // Members 0, 5, 10 and so on keep the default layer, which leaves 8 ordinary colliders
        // among 32 of the horde.
        if (i % 5 != 0) {
            sphere->layer = HORDE;
            // Clears the horde's own bit in the mask, so members ignore each other; the query must
            // find them regardless.
            sphere->collidesWith = ~HORDE;
        }
        all.push_back(o);
    }
    const auto check = [&](const char* when) {
        for (const Vector3 centre : {Vector3{1.0f, 0, 1.0f}, Vector3{3.3f, 0, 2.0f},
                                     Vector3{4.9f, 0, 3.5f}}) {
            std::vector<Collider*> expected;
            for (GameObject* o : all) {
                const Vector3 p = o->transform().position();
                // Brute force as the reference: two spheres touch when their centres are no
                // further apart than the sum of their radii. Everything is at height 0, so the
                // ground distance is enough.
                if (std::hypot(p.x - centre.x, p.z - centre.z) <= 0.8f + 0.3f) {
                    expected.push_back(o->getComponent<SphereCollider>());
                }
            }
            std::vector<Collider*> out;
            physics.overlapSphere(centre, 0.8f, out);
            // Guards against an empty comparison, where a query that finds nothing would pass.
            EXPECT_GT(expected.size(), 2u);
            // The expected list is filled in creation order, so this compares the order of the
            // results as well.
            EXPECT_EQ(out, expected) << when << " at " << centre.x << ", " << centre.z;
        }
    };
    stepOnce(world);
    check("first");
    for (GameObject* o : all)
        o->getComponent<Rigidbody>()->movePosition(o->transform().position() + Vector3{0.35f, 0, 0});
    stepOnce(world);
    check("moved");
}

}  // namespace
