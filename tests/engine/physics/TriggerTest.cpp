// Trigger entries: once per overlap, to both objects, none from disabled or static setups,
// swept so fast shots cannot skip an enemy, delivered in the order they happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

// A survivor walking at 0.1 units a step through a coin at the origin, in one of several setups.
struct WalkCase {
    const char* name;
    friend void PrintTo(const WalkCase& row, std::ostream* os) { *os << row.name; }
    // Each row passes it to addBody. Both kinds of body are driven by movePosition in the walk and
    // have to give the same entries.
    bool kinematic;          // the survivor's body
    bool colliderOnChild;    // the survivor's capsule sits on a child object "feet"
    // Exactly one side is the trigger in each row, because the coin gets the opposite value. When
    // the walker carries it, the entries are still expected on both objects, so the listener need
    // not own the trigger.
    bool survivorIsTrigger;  // the trigger is on the walker; the coin is then solid
    // The expected log of one crossing, in delivery order, as "listener<-other(tag)". It is
    // compared as a list, so changing the order in which the coin's and the walker's recorders are
    // told breaks the rows even if the same entries arrive.
    std::vector<std::string> onePass;
};

class WalkThrough : public testing::TestWithParam<WalkCase> {};

// Walks the survivor through the coin and back, and expects the same log from each pass. That
// fails if staying inside repeats an entry, and also if the pair is not forgotten when the two
// part.
TEST_P(WalkThrough, ReportsOncePerOverlapToBothObjectsAndAgainAfterReentering) {
    const WalkCase& c = GetParam();
    std::vector<std::string> log;
    World world;
    GameObject* coin = spawn(world, "coin", {0, 0.5f, 0});
    addSphere(coin, 0.5f, !c.survivorIsTrigger);
    addRecorder(coin, log, "coin.a");
    addRecorder(coin, log, "coin.b");
    // This recorder is disabled and no row lists "coin.off", so an entry delivered to a disabled
    // component shows up as an extra line in the log.
    addRecorder(coin, log, "coin.off")->setEnabled(false);

    GameObject* survivor = spawn(world, "survivor", {-3, 0, 0});
    survivor->setTag("Player");
    Rigidbody* body = addBody(survivor, c.kinematic);
    addRecorder(survivor, log, "survivor");
    GameObject* holder = survivor;
    if (c.colliderOnChild) {
        holder = spawn(world, "feet", {-3, 0, 0}, survivor);
        // With the collider on the child, both the child and the object that holds the body are
        // expected to hear of the coin, while the coin sees "feet", the owner of the collider,
        // with its own tag and not "Player".
        addRecorder(holder, log, "feet");
    }
    Collider* capsule = addCapsule(holder, 0.5f, 2.0f, c.survivorIsTrigger, {0, 1, 0});
    // The body is found from the collider even when it sits on the parent object. The coin has no
    // body above it and gives null, so the pair reports on the strength of the survivor's body
    // alone.
    EXPECT_EQ(capsule->attachedRigidbody(), body);
    EXPECT_EQ(coin->getComponent<SphereCollider>()->attachedRigidbody(), nullptr);

    // 100 lies outside the walk and means "no entry yet". Clearing the log later does not reset
    // it, so the way back cannot overwrite the value from the first pass.
    float firstEntryAt = 100.0f;
    // Sixty strides of 0.1 cover 6 units, so `to` gives just the direction and both ends must be 6
    // apart. The log is read after each step, which ties the first entry to the x of that step.
    const auto walk = [&](float from, float to) {
        const float stride = to > from ? 0.1f : -0.1f;
        for (int k = 1; k <= 60; ++k) {
            const float x = from + stride * static_cast<float>(k);
            body->movePosition({x, 0, 0});
            stepOnce(world);
            if (!log.empty() && firstEntryAt == 100.0f) firstEntryAt = x;
        }
    };
    walk(-3, 3);
    EXPECT_EQ(log, c.onePass);
    // Both radii are 0.5, so the shapes first touch with their centres 1.0 apart, at x = -1. The
    // tolerance is one stride of 0.1 plus a little for rounding.
    EXPECT_NEAR(firstEntryAt, -1.0f, 0.11f) << "entry in the step in which they first touch";
    EXPECT_NEAR(survivor->transform().position().x, 3.0f, 1e-4f) << "solid coin never pushes";

    log.clear();
    walk(3, -3);
    EXPECT_EQ(log, c.onePass) << "leaving and entering again reports again";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, WalkThrough,
    testing::Values(WalkCase{"BodyCarriesTheCollider",
                             false,
                             false,
                             false,
                             {"coin.a<-survivor(Player)", "coin.b<-survivor(Player)",
                              "survivor<-coin(Untagged)"}},
                    WalkCase{"KinematicBody",
                             true,
                             false,
                             false,
                             {"coin.a<-survivor(Player)", "coin.b<-survivor(Player)",
                              "survivor<-coin(Untagged)"}},
                    WalkCase{"ColliderOnAChildReachesTheBodyToo",
                             false,
                             true,
                             false,
                             {"coin.a<-feet(Untagged)", "coin.b<-feet(Untagged)",
                              "feet<-coin(Untagged)", "survivor<-coin(Untagged)"}},
                    WalkCase{"TriggerOnTheWalker",
                             false,
                             false,
                             true,
                             {"coin.a<-survivor(Player)", "coin.b<-survivor(Player)",
                              "survivor<-coin(Untagged)"}}),
    RowName());

// Setups in which a body passing through a coin reports nothing.
struct SilentCase {
    const char* name;
    friend void PrintTo(const SilentCase& row, std::ostream* os) { *os << row.name; }
    // Runs once after the coin, the walker and their recorders are built, and before the first
    // step. Each row spoils one condition for an entry, so a failing row names the condition that
    // is no longer honoured.
    std::function<void(World&, GameObject* coin, GameObject* walker)> setup;
};

class SilentWalk : public testing::TestWithParam<SilentCase> {};

TEST_P(SilentWalk, ReportsNothing) {
    std::vector<std::string> log;
    World world;
    GameObject* coin = spawn(world, "coin", {0, 0.5f, 0});
    addSphere(coin, 0.5f, true);
    addRecorder(coin, log, "coin");
    GameObject* walker = spawn(world, "walker", {-3, 0.5f, 0});
    addBody(walker, true);
    addSphere(walker, 0.5f, false);
    addRecorder(walker, log, "walker");
    // The loop below goes on moving the walker even in the row that destroys it. This shared
    // pointer keeps the object alive until the test ends; without it `walker` could dangle.
    const std::shared_ptr<GameObject> keep = walker->shared_from_this();  // may be destroyed
    GetParam().setup(world, coin, walker);
    stepOnce(world);

    for (int k = 1; k <= 60; ++k) {
        // The transform is set directly and not through the body, so the same walk works in the
        // rows where the body is disabled or the object is inactive. It ends at x = 3, having gone
        // straight through the coin.
        walker->transform().setPosition({-3.0f + 0.1f * static_cast<float>(k), 0.5f, 0});
        stepOnce(world);
    }
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SilentWalk,
    testing::Values(SilentCase{"WalkerColliderDisabled",
                               [](World&, GameObject*, GameObject* w) {
                                   w->getComponent<SphereCollider>()->setEnabled(false);
                               }},
                    SilentCase{"CoinColliderDisabled",
                               [](World&, GameObject* c, GameObject*) {
                                   c->getComponent<SphereCollider>()->setEnabled(false);
                               }},
                    SilentCase{"WalkerInactive",
                               [](World&, GameObject*, GameObject* w) { w->setActive(false); }},
                    SilentCase{"CoinInactive",
                               [](World&, GameObject* c, GameObject*) { c->setActive(false); }},
                    SilentCase{"WalkerDestroyed",
                               [](World& world, GameObject*, GameObject* w) { world.destroy(w); }},
                    SilentCase{"NoRigidBodyOnEitherSide",
                               [](World&, GameObject*, GameObject* w) {
                                   // The walker's body is the only one in the scene. With it
                                   // disabled the pair has a trigger but no working body on either
                                   // side, which is not enough for an entry.
                                   w->getComponent<Rigidbody>()->setEnabled(false);
                               }},
                    SilentCase{"NeitherIsATrigger",
                               [](World&, GameObject* c, GameObject*) {
                                   c->getComponent<SphereCollider>()->isTrigger = false;
                               }},
                    SilentCase{"LayersThatDoNotMeet",
                               [](World&, GameObject* c, GameObject* w) {
                                   // Layers are bits and collidesWith is a mask of them: 4 & 2 is
                                   // 0, so the coin refuses the walker.
                                   w->getComponent<SphereCollider>()->layer = 2;
                                   c->getComponent<SphereCollider>()->collidesWith = 4;
                               }},
                    SilentCase{"OnlyOneSideMeetsTheOther",
                               [](World&, GameObject* c, GameObject* w) {
                                   // Here the walker's mask ~2 leaves out the coin's layer, while
                                   // the coin's own mask is untouched. One refusal is enough to
                                   // silence the pair, for both objects.
                                   c->getComponent<SphereCollider>()->layer = 2;
                                   w->getComponent<SphereCollider>()->collidesWith = ~2u;
                               }},
                    SilentCase{"TriggerOfTheWalkersOwnBody",
                               [](World& world, GameObject* c, GameObject* w) {
                                   // The coin is switched off so that it cannot add entries of its
                                   // own. The aura, a child of the walker, surrounds the walker's
                                   // collider, yet both hang on the same body and must not report
                                   // each other.
                                   c->setActive(false);
                                   GameObject* aura =
                                       spawn(world, "aura", w->transform().position(), w);
                                   addSphere(aura, 1.0f, true);
                                   // The setup has no access to the test's log, so the aura's
                                   // recorder borrows the pointer from the walker's recorder and
                                   // an unwanted entry still lands where the test looks.
                                   addRecorder(aura, *w->getComponent<Recorder>()->log, "aura");
                               }}),
    RowName());

TEST(Physics, DisablingDropsTheOverlapSoEnablingInsideReportsAgain) {
    std::vector<std::string> log;
    World world;
    GameObject* nest = spawn(world, "nest", {0, 0, 0});
    // The box reaches 1 unit from the origin and the spider's sphere spans x from 0.2 to 0.8, so
    // the spider is inside throughout. New entries can come only from switching things off and on.
    addBox(nest, {2, 2, 2}, true);
    addRecorder(nest, log, "nest");
    GameObject* spider = spawn(world, "spider", {0.5f, 0, 0});
    addBody(spider, true);
    SphereCollider* sphere = addSphere(spider, 0.3f, false);

    stepFor(world, 10);
    EXPECT_EQ(log, std::vector<std::string>{"nest<-spider(Untagged)"})
        << "staying inside is one entry";

    sphere->setEnabled(false);
    stepOnce(world);
    sphere->setEnabled(true);
    stepFor(world, 5);
    // The same is asked of the whole object as of its collider: a step while inactive ends the
    // overlap, and the next active step reports a third entry.
    spider->setActive(false);
    stepOnce(world);
    spider->setActive(true);
    stepFor(world, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"nest<-spider(Untagged)", "nest<-spider(Untagged)",
                                             "nest<-spider(Untagged)"}));

    // Disabled and enabled again between two steps: the overlap is still dropped.
    sphere->setEnabled(false);
    sphere->setEnabled(true);
    stepOnce(world);
    EXPECT_EQ(log.size(), 4u);
}

// A shot at 20 units per second (0.4 units a step) flying along +x past a target at the origin,
// `offset` to the side. Rows marked `skipsBetweenSteps` never overlap the target at the end of a
// step: only the swept test can see them.
struct ShotCase {
    const char* name;
    friend void PrintTo(const ShotCase& row, std::ostream* os) { *os << row.name; }
    // Compared as text; a value other than "capsule" or "sphere" builds the box.
    const char* target;  // "capsule", "sphere" or "box" (turned 45 degrees)
    // For the capsule and the sphere the limit is 0.3 + 0.05 = 0.35, so 0.345 hits and 0.36
    // misses. The turned box points a corner sideways, reaching 0.424, or 0.474 with the shot's
    // radius: 0.4 hits and 0.48 misses.
    float offset;        // side distance of the line of flight, along z
    float height;        // of the line of flight
    float targetSpeed;   // the target walks toward the shot along -x
    bool hits;
    bool skipsBetweenSteps;
};

class SweptShot : public testing::TestWithParam<ShotCase> {};

TEST_P(SweptShot, CannotPassThroughBetweenTwoSteps) {
    const ShotCase& c = GetParam();
    std::vector<std::string> log;
    World world;
    GameObject* enemy = spawn(world, "enemy", {0, 0, 0});
    enemy->setTag("Enemy");
    Rigidbody* enemyBody = addBody(enemy, true);
    enemyBody->velocity = {-c.targetSpeed, 0, 0};
    Collider* target = nullptr;
    if (std::string(c.target) == "capsule") {
        target = addCapsule(enemy, 0.3f, 1.0f, true, {0, 0.5f, 0});
    } else if (std::string(c.target) == "sphere") {
        target = addSphere(enemy, 0.3f, true, {0, 0.5f, 0});
    } else {
        enemy->transform().setRotation(angleAxis(45, VECTOR_UP));
        // addBox is given no centre here, so the object itself is raised to bring the box to the
        // height the other two shapes get from their offset.
        enemy->transform().setPosition({0, 0.5f, 0});
        target = addBox(enemy, {0.6f, 1.0f, 0.6f}, true);
    }
    addRecorder(enemy, log, "enemy");

    // Start so that the step ends fall at x = +-0.2 around the target (moving with it).
    const float shotStep = 20.0f * static_cast<float>(World::FIXED_DELTA_TIME);
    const float targetStep = c.targetSpeed * static_cast<float>(World::FIXED_DELTA_TIME);
    const int stepsToMiddle = 5;
    // A resting target gives -0.2 - 0.4 * 5 = -2.2, so the fifth step ends at -0.2 and the sixth
    // at +0.2. At 3.5 units per second the target adds 0.07 a step and the start moves back to
    // -2.55. Changing a speed or the step length without this would shift the step ends and could
    // let the shapes overlap there.
    const float startX = -0.2f - (shotStep + targetStep) * stepsToMiddle;
    GameObject* shot = spawn(world, "shot", {startX, c.height, c.offset});
    shot->setTag("Shot");
    Rigidbody* shotBody = addBody(shot);
    shotBody->velocity = {20, 0, 0};
    SphereCollider* ball = addSphere(shot, 0.05f, true);

    bool overlappedAtAStepEnd = false;
    for (int k = 0; k < 12; ++k) {
        stepOnce(world);
        // Touching counts as overlapping. For a side offset of 0.33 the distance at x = -0.2 is
        // about 0.386, more than 0.35, so a plain test at the step ends finds nothing.
        overlappedAtAStepEnd |= separation(ball->worldShape(), target->worldShape()) <= 0.0f;
    }
    // The shot must cover its full 12 steps even in the rows that hit, since an entry neither
    // stops nor deflects it.
    EXPECT_NEAR(shot->transform().position().x, startX + 12 * shotStep, 1e-4f);
    EXPECT_EQ(log,
              c.hits ? std::vector<std::string>{"enemy<-shot(Shot)"} : std::vector<std::string>{});
    if (c.skipsBetweenSteps) {
        EXPECT_FALSE(overlappedAtAStepEnd) << "the row does not test the sweep";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SweptShot,
    testing::Values(ShotCase{"Centred", "capsule", 0.0f, 0.5f, 0.0f, true, false},
                    ShotCase{"NearTheEdge", "capsule", 0.33f, 0.5f, 0.0f, true, true},
                    ShotCase{"GrazingTheEdge", "capsule", 0.345f, 0.5f, 0.0f, true, true},
                    ShotCase{"JustWide", "capsule", 0.36f, 0.5f, 0.0f, false, true},
                    ShotCase{"OverTheTop", "capsule", 0.0f, 1.1f, 0.0f, false, true},
                    ShotCase{"TargetRunsAtTheShot", "capsule", 0.33f, 0.5f, 3.5f, true, true},
                    ShotCase{"Sphere", "sphere", 0.33f, 0.5f, 0.0f, true, true},
                    ShotCase{"TurnedBoxCorner", "box", 0.4f, 0.5f, 0.0f, true, true},
                    ShotCase{"TurnedBoxWide", "box", 0.48f, 0.5f, 0.0f, false, true}),
    RowName());

// Hits the first enemy it enters and then stops hitting, as a bullet does.
struct Bullet : ComponentT<Bullet> {
    // Switching off its own collider inside the callback has to take effect at once: entries of
    // the same step that are still waiting for this collider must then be dropped.
    void onTriggerEnter(Collider& other) override {
        if (other.gameObject().compareTag("Enemy"))
            gameObject().getComponent<SphereCollider>()->setEnabled(false);
    }
};

TEST(Physics, EntriesArriveInTheOrderTheyHappenedWithinTheStep) {
    std::vector<std::string> log;
    World world;
    // The far enemy is made first, so only the timing can put the near one first.
    for (const auto& [name, x] : {std::pair{"far", 0.3f}, std::pair{"near", 0.0f}}) {
        GameObject* enemy = spawn(world, name, {x, 0, 0});
        enemy->setTag("Enemy");
        addBody(enemy, true);
        addSphere(enemy, 0.1f, true);
        addRecorder(enemy, log, name);
    }
    GameObject* shot = spawn(world, "shot", {-0.3f, 0, 0});
    shot->setTag("Shot");
    // The radii add up to 0.15, so the shot meets the near enemy after 0.15 units and the far one
    // after 0.45. It ends at x = 0.5, clear of both, which leaves the sweep as the only source of
    // entries and of their order.
    addBody(shot)->velocity = {40, 0, 0};  // 0.8 units in one step: through both
    addSphere(shot, 0.05f, true);
    shot->addComponent<Bullet>();

    stepOnce(world);
    EXPECT_EQ(log, std::vector<std::string>{"near<-shot(Shot)"})
        << "the disabled shot's later entry is dropped";
}

// Many bodies of mixed shapes and sizes wandering about: the entries must not depend on the
// grid's cell size (a cell as large as the field compares every pair).
std::vector<std::string> crowdEntries(float cellSize) {
    std::vector<std::string> log;
    // The fixed seed makes each call build the same crowd, as long as the random draws keep their
    // number and order. A draw that depended on the cell size would make the logs differ for the
    // wrong reason.
    World world(7);
    world.system<Physics>().setCellSize(cellSize);
    Random& random = world.random();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 160; ++i) {
        GameObject* o = spawn(
            world, "o" + std::to_string(i),
            {random.range(-10.0f, 10.0f), random.range(0.0f, 1.0f), random.range(-10.0f, 10.0f)});
        o->transform().setRotation(angleAxis(random.range(0.0f, 360.0f), VECTOR_UP));
        const int kind = random.range(0, 4);
        const bool trigger = random.range(0, 2) == 0;
        if (kind == 0) addSphere(o, random.range(0.05f, 1.0f), trigger);
        if (kind == 1) addCapsule(o, random.range(0.1f, 0.6f), random.range(0.5f, 3.0f), trigger);
        if (kind == 2)
            addBox(o, {random.range(0.1f, 2.0f), 1.0f, random.range(0.1f, 2.0f)}, trigger);
        if (kind == 3) addBox(o, {random.range(8.0f, 30.0f), 0.5f, 1.0f}, trigger);  // a wall
        addRecorder(o, log, o->name());
        // Every fourth object gets no body and stays put, so the crowd has 120 moving bodies and
        // 40 fixed colliders, and pairs of moving with fixed are covered too.
        if (i % 4 != 3) {
            Rigidbody* b = addBody(o, true);
            b->velocity = {random.range(-15.0f, 15.0f), 0, random.range(-15.0f, 15.0f)};
            bodies.push_back(b);
        }
    }
    for (int step = 0; step < 40; ++step) {
        // Turning round every ten steps keeps the crowd together: at most 15 * 0.02 * 10 = 3 units
        // along an axis before the way back, so pairs part and meet again.
        if (step % 10 == 0) {
            for (Rigidbody* b : bodies)
                b->velocity = -b->velocity;
        }
        stepOnce(world);
        // A mark after each step makes the comparison notice an entry that arrives in the wrong
        // step, not just a missing one.
        log.push_back("-");
    }
    return log;
}

TEST(Physics, EntriesDoNotDependOnTheGridCellSize) {
    const std::vector<std::string> reference = crowdEntries(1000.0f);
    // Forty of the lines are step marks, so this asks for more than 160 real entries. Without it,
    // three logs with hardly any entries could agree and prove nothing.
    EXPECT_GT(reference.size(), 200u) << "the crowd should meet";
    EXPECT_EQ(crowdEntries(0.3f), reference);
    EXPECT_EQ(crowdEntries(2.0f), reference);
}

// A dense crowd of moving triggers on three layers, the middle one of which does not meet
// itself: exactly the overlapping pairs whose layers meet report, however many share a cell.
TEST(Physics, LayersChooseWhichPairsOfADenseCrowdReport) {
    constexpr uint32_t ENEMY = 2;  // between the default layer 1 and layer 4
    const Vector3 middle{2.1f, 0, 2.1f};
    World world;
    std::vector<std::string> log;
    std::vector<GameObject*> members;
    for (int i = 0; i < 64; ++i) {
        const bool enemy = i % 4 == 1 || i % 4 == 2;
        // The first letter of the name carries the kind, and the expected list below reads it back
        // to tell enemies apart.
        const char* kind = enemy ? "e" : i % 4 == 0 ? "d" : "s";
        // An 8 by 8 field with 0.6 between neighbours, more than the 0.5 of two radii, so nobody
        // touches at first. It spans 0 to 4.2, which puts `middle` at its centre.
        GameObject* o =
            spawn(world, kind + std::to_string(i),
                  {0.6f * static_cast<float>(i % 8), 0, 0.6f * static_cast<float>(i / 8)});
        addBody(o, true);
        SphereCollider* sphere = addSphere(o, 0.25f, true);
        if (enemy) {
            sphere->layer = ENEMY;
            sphere->collidesWith = ~ENEMY;
        } else if (i % 4 == 3) {
            sphere->layer = 4;
        }
        addRecorder(o, log, o->name());
        members.push_back(o);
    }
    stepOnce(world);
    EXPECT_TRUE(log.empty()) << "apart at first";
    // Everyone closes in on the middle: neighbours come into reach.
    const auto closer = [&](const GameObject* o) {
        const Vector3 p = o->transform().position();
        return p + (middle - p) * 0.3f;
    };
    // Built before anyone moves, because `closer` reads the current positions; after the step it
    // would shrink the field a second time. Both orders of a pair are visited, giving one line for
    // each listener.
    std::vector<std::string> expected;
    for (GameObject* a : members) {
        for (GameObject* b : members) {
            const Vector3 pa = closer(a), pb = closer(b);
            const bool bothEnemies = a->name()[0] == 'e' && b->name()[0] == 'e';
            if (a != b && std::hypot(pa.x - pb.x, pa.z - pb.z) <= 0.5f && !bothEnemies) {
                expected.push_back(a->name() + "<-" + b->name() + "(Untagged)");
            }
        }
    }
    for (GameObject* o : members)
        o->getComponent<Rigidbody>()->movePosition(closer(o));
    stepOnce(world);
    // Delivery order is not the subject here, so both lists are sorted; duplicates survive sorting
    // and would still fail the comparison.
    std::sort(log.begin(), log.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_GT(expected.size(), 40u) << "the crowd should press together";
    EXPECT_EQ(log, expected);
}

}  // namespace
