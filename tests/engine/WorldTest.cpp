// The scene, component hooks (updates on the worker threads too), templates, destruction and
// the frame loop's time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/WorkerPool.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Records every hook it receives into a shared journal.
struct Journal : ComponentT<Journal> {
    // Null until a test sets it, and the hooks then write nothing. A component added straight to
    // an active object has already had awake and onEnable by the time the test can set this, so
    // those two are missing from its journal.
    std::vector<std::string>* log = nullptr;
    std::string label;
    int value = 0;
    // Starts at -1, which differs from the default value of 0, so a reading of 0 proves that awake
    // has run.
    int valueSeenInAwake = -1;

    // Keeps the value as it stood at this moment, which shows whether a field was set before or
    // after the creation step.
    void awake() override {
        valueSeenInAwake = value;
        if (log) log->push_back(label + ".awake");
    }
    void onEnable() override {
        if (log) log->push_back(label + ".onEnable");
    }
    void start() override {
        if (log) log->push_back(label + ".start");
    }
    void fixedUpdate() override {
        if (log) log->push_back(label + ".fixedUpdate");
    }
    void update() override {
        if (log) log->push_back(label + ".update");
    }
    void lateUpdate() override {
        if (log) log->push_back(label + ".lateUpdate");
    }
    void onDisable() override {
        if (log) log->push_back(label + ".onDisable");
    }
    void onDestroy() override {
        if (log) log->push_back(label + ".onDestroy");
    }
};

// Overrides no hook; it gives lookups and destruction a component to work on.
struct Plain : ComponentT<Plain> {
    int hits = 0;
};

// A game base class, a class derived from it, and an interface beside the component classes.
struct Shape : ComponentT<Shape> {};
// Names Shape as its base through the second template argument, so a search for Shape finds a
// Round too.
struct Round : ComponentT<Round, Shape> {};
struct Marker {
    virtual ~Marker() = default;
};
// Joins a component with a class that knows nothing of components, so a search for Marker has to
// reach across to the other base.
struct Marked : ComponentT<Marked>, Marker {};

}  // namespace

TEST(World, CreationStepRunsDuringTheCopyBeforeTheCallerSetsAField) {
    std::vector<std::string> log;  // outlives the world, whose end still calls hooks
    World world;
    GameObject* tmpl = world.createTemplate("enemy");
    auto* proto = tmpl->addComponent<Journal>();
    // The fields are set on the template, and the copy receives them before its awake. The log
    // pointer is copied as well, so the copy writes to the same journal.
    proto->log = &log;
    proto->label = "copy";
    proto->value = 7;
    EXPECT_TRUE(log.empty()) << "a template's components never run";

    // Runs awake and onEnable before it returns. The copy's awake therefore sees the template's 7
    // and not the 99 assigned below.
    GameObject* copy = world.instantiate(*tmpl, {1, 0, 2}, QUATERNION_IDENTITY);
    auto* c = copy->getComponent<Journal>();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, proto);
    EXPECT_EQ(log, (std::vector<std::string>{"copy.awake", "copy.onEnable"}));
    c->value = 99;  // what a spawner does right after the copy
    EXPECT_EQ(c->valueSeenInAwake, 7);
    EXPECT_EQ(proto->value, 7);
    EXPECT_EQ(copy->transform().position(), Vector3(1, 0, 2));

    // A frame of 1/60 s is shorter than the fixed step of 0.02 s, so no fixedUpdate appears in the
    // list. The start hook waits for this first frame instead of running with the copy.
    world.step(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"copy.awake", "copy.onEnable", "copy.start",
                                             "copy.update", "copy.lateUpdate"}));
}

TEST(World, CopiesWholeTreesAndFindsComponentsAcrossTheHierarchy) {
    World world;
    GameObject* tmpl = world.createTemplate("nest");
    // An object created under a template belongs to the template, so it is copied along with it.
    GameObject* child = world.createObject("sphere", tmpl);
    child->addComponent<Plain>();
    child->setActive(false);
    tmpl->setTag("Enemy");

    GameObject* root = world.createObject("playfield");
    GameObject* copy = world.instantiate(*tmpl, {0, 0, 0}, QUATERNION_IDENTITY, root);
    ASSERT_EQ(copy->childCount(), 1u);
    EXPECT_EQ(copy->findChild("sphere")->name(), "sphere");
    EXPECT_EQ(copy->getComponentInChildren<Plain>(), nullptr) << "inactive ones only when asked";
    Plain* p = copy->getComponentInChildren<Plain>(true);
    ASSERT_NE(p, nullptr);
    // The search upward begins with the object itself, and p is found there although its object is
    // inactive.
    EXPECT_EQ(p->gameObject().getComponentInParent<Plain>(), p);
    // The template carries the same tag, yet the lookup must give the copy, since templates are
    // not part of the scene.
    EXPECT_EQ(world.findWithTag("Enemy"), copy);
    // A path joins names with slashes from the root down. The copy keeps the template's name, and
    // unlike the tag lookup, the path also reaches the inactive sphere.
    EXPECT_EQ(world.find("playfield/nest/sphere"), copy->child(0));
    EXPECT_TRUE(copy->isChildOf(*root));

    // Activity is the object's own flag combined with those of its ancestors: the copy keeps its
    // own flag set but no longer counts as active.
    root->setActive(false);
    EXPECT_FALSE(copy->activeInHierarchy());
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(world.findWithTag("Enemy"), nullptr) << "tag lookups see active objects only";
}

TEST(World, FindsComponentsByTheirClassABaseClassOrAnInterfaceInOrder) {
    World world;
    GameObject* o = world.createObject("object");
    o->addComponent<Plain>();
    auto* round = o->addComponent<Round>();
    auto* marked = o->addComponent<Marked>();
    auto* shape = o->addComponent<Shape>();

    // Round was added before Shape, so the order of adding decides, not the closeness of the
    // class: an exact match further on does not win.
    EXPECT_EQ(o->getComponent<Shape>(), round) << "the first one of the class or derived from it";
    EXPECT_EQ(o->getComponent<Round>(), round);
    EXPECT_EQ(o->getComponent<Marked>(), marked);
    // With two bases, the Marker part may lie at another address than the component, so the result
    // must be a properly converted pointer.
    EXPECT_EQ(o->getComponent<Marker>(), dynamic_cast<Marker*>(marked));
    EXPECT_EQ(o->getComponent<Journal>(), nullptr);
    std::vector<Shape*> shapes;
    o->getComponents(shapes);
    // Holds both matches in the order they were added, without the Plain and Marked that do not
    // derive from Shape.
    EXPECT_EQ(shapes, (std::vector<Shape*>{round, shape}));
}

TEST(World, ChildTransformsFollowTheirParent) {
    World world;
    GameObject* parent = world.createObject("parent");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setRotation(angleAxis(90, VECTOR_UP));
    GameObject* child = world.createObject("child", parent);
    child->transform().setLocalPosition({0, 0, 1});
    const Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);  // +z turned 90 degrees toward +x
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    // The world offset from the parent is (0, 0, 5). Undoing the parent's turn of 90 degrees gives
    // the local position (-5, 0, 0), checked below.
    child->transform().setPosition({10, 0, 5});
    EXPECT_NEAR(child->transform().localPosition().z, 0.0f, 1e-5f);
    EXPECT_NEAR(child->transform().localPosition().x, -5.0f, 1e-5f);
    // Compared exactly on purpose: working the position back out through the rotation could miss
    // it by a rounding error.
    EXPECT_EQ(child->transform().position(), Vector3(10, 0, 5)) << "stands where it was put";

    // Under a flattened parent a child cannot stand anywhere off the parent's plane.
    GameObject* flat = world.createObject("flat");
    flat->transform().setPosition({2, 0, 0});
    flat->transform().setLocalScale({0, 1, 1});
    GameObject* pressed = world.createObject("pressed", flat);
    // The parent's x scale of 0 turns each local x into 0, so the child's world x is 2 whatever is
    // asked, while y and z reach 1 and 3. Finding the local position must not divide by that 0.
    pressed->transform().setPosition({7, 1, 3});
    EXPECT_EQ(pressed->transform().position(), Vector3(2, 1, 3));

    // The local position of (-5, 0, 0) has to be replaced by the world one here; kept as it was,
    // it would put the child at the wrong place.
    child->setParent(nullptr);
    EXPECT_NEAR(child->transform().position().z, 5.0f, 1e-5f) << "world position kept";
}

// World values are kept between reads: every change above a transform must reach it, whichever
// way the change is made, and a read must give what a fresh computation gives.
TEST(World, WorldValuesReadBeforeAChangeAboveFollowIt) {
    // One way to change something above the leaf, with the world values the leaf must show
    // afterwards.
    struct Case {
        const char* change;
        // A plain function pointer, so the lambdas in the table may capture nothing and get their
        // objects as arguments.
        void (*apply)(GameObject& top, GameObject& middle, GameObject& other);
        Vector3 position, scale;
        float turnDegrees;  // about the vertical axis
    };
    // Before each change top and middle are at the origin, the leaf is at (1, 0, 0) and other is
    // at (0, 0, 7). The expected values follow from there.
    const Case cases[] = {
        {"local position", [](GameObject& top, GameObject&, GameObject&) {
             // The leaf's x becomes 5 + 1 = 6.
             top.transform().setLocalPosition({5, 0, 0});
         }, {6, 0, 0}, {1, 1, 1}, 0},
        {"world position", [](GameObject&, GameObject& middle, GameObject&) {
             middle.transform().setPosition({0, 3, 0});
         }, {1, 3, 0}, {1, 1, 1}, 0},
        {"rotation", [](GameObject& top, GameObject&, GameObject&) {
             // A turn of 90 degrees about the vertical carries +x to -z, so the leaf's offset (1,
             // 0, 0) becomes (0, 0, -1).
             top.transform().setRotation(angleAxis(90, VECTOR_UP));
         }, {0, 0, -1}, {1, 1, 1}, 90},
        {"euler angles", [](GameObject&, GameObject& middle, GameObject&) {
             middle.transform().setLocalEulerAngles({0, 180, 0});
         }, {-1, 0, 0}, {1, 1, 1}, 180},
        {"scale", [](GameObject& top, GameObject&, GameObject&) {
             // The scale also stretches the offset: the leaf's x goes from 1 to 2.
             top.transform().setLocalScale({2, 2, 2});
         }, {2, 0, 0}, {2, 2, 2}, 0},
        {"new parent, world kept", [](GameObject&, GameObject& middle, GameObject& other) {
             // The leaf stays at (1, 0, 0), although middle now hangs below an object at z 7,
             // because middle's local position is recomputed.
             middle.setParent(&other, true);
         }, {1, 0, 0}, {1, 1, 1}, 0},
        {"new parent, local kept", [](GameObject&, GameObject& middle, GameObject& other) {
             // Middle keeps its local origin, which now lies at z 7, and takes the leaf along to
             // (1, 0, 7).
             middle.setParent(&other, false);
         }, {1, 0, 7}, {1, 1, 1}, 0},
    };
    // With the leaf alone read, middle may hold no values of its own. A change that stopped there,
    // taking everything below for outdated already, would leave the leaf with its old values.
    for (const bool everyLevel : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.change);
            SCOPED_TRACE(everyLevel ? "every level read" : "the leaf alone read");
            World world;
            GameObject* top = world.createObject("top");
            GameObject* middle = world.createObject("middle", top);
            GameObject* leaf = world.createObject("leaf", middle);
            GameObject* other = world.createObject("other");
            other->transform().setPosition({0, 0, 7});
            leaf->transform().setLocalPosition({1, 0, 0});
            // Read once, so that each level read holds its world values (a leaf may hold them
            // below a middle that holds none).
            for (GameObject* o : {top, middle, leaf}) {
                if (!everyLevel && o != leaf) continue;
                (void)o->transform().position();
                (void)o->transform().rotation();
                (void)o->transform().lossyScale();
            }
            c.apply(*top, *middle, *other);
            const Transform& t = leaf->transform();
            // Read without keeping, the values are those a kept read then finds.
            const Vector3 unkeptPosition = t.positionReadOnly();
            const Quaternion unkeptRotation = t.rotationReadOnly();
            const Vector3 unkeptScale = t.lossyScaleReadOnly();
            // The unkept reads had to come first: once these calls have stored the world values, a
            // read-only one could simply return them and the comparison would prove nothing.
            EXPECT_EQ(unkeptPosition, t.position());
            EXPECT_EQ(unkeptRotation, t.rotation());
            EXPECT_EQ(unkeptScale, t.lossyScale());
            EXPECT_NEAR(t.position().x, c.position.x, 1e-5f);
            EXPECT_NEAR(t.position().y, c.position.y, 1e-5f);
            EXPECT_NEAR(t.position().z, c.position.z, 1e-5f);
            EXPECT_NEAR(t.lossyScale().x, c.scale.x, 1e-5f);
            // Forward is (sin, 0, cos) of the turn: (0, 0, 1) without one, (1, 0, 0) at 90 degrees
            // and (0, 0, -1) at 180.
            const Vector3 forward = t.forward();
            EXPECT_NEAR(forward.x, std::sin(c.turnDegrees * DEG2RAD), 1e-5f);
            EXPECT_NEAR(forward.z, std::cos(c.turnDegrees * DEG2RAD), 1e-5f);
            // Exact equality: the kept value has to match, bit for bit, what the parent computes
            // afresh from the local position.
            EXPECT_EQ(t.position(), middle->transform().transformPoint(t.localPosition()));
            // Read after the change: a second change, of its root now, reaches it as well.
            const Vector3 before = t.position();
            GameObject* root = leaf;
            // Climbs to find the root because it varies: other in the two cases with a new parent,
            // top in the rest.
            while (root->parent() != nullptr)
                root = root->parent();
            // Moves along the world's x axis even where top was turned by 90 degrees, so the
            // leaf's x grows by 10 in every case.
            root->transform().translate({10, 0, 0});
            EXPECT_NEAR(t.position().x, before.x + 10.0f, 1e-5f);
        }
    }
}

TEST(World, DestroyedChildReadsItsOwnPlaceOnceItsParentIsGone) {
    World world;
    GameObject* parent = world.createObject("parent");
    parent->transform().setPosition({10, 0, 0});
    GameObject* child = world.createObject("child", parent);
    child->transform().setLocalPosition({1, 0, 0});
    // Holds the child beyond the world's own ownership, so that it can still be read after its
    // destruction.
    const std::shared_ptr<GameObject> kept = child->shared_from_this();
    // Besides checking the sum 10 + 1, this read makes the child keep a world position, which must
    // not be served again after it leaves its parent.
    ASSERT_EQ(kept->transform().position(), (Vector3{11, 0, 0}));
    world.destroy(child);
    world.step(1.0 / 60);
    EXPECT_EQ(kept->transform().position(), (Vector3{1, 0, 0}));
}

TEST(World, DestructionIsDeferredAndComponentsStayReadable) {
    std::vector<std::string> log;  // outlives the world, whose end still calls hooks
    World world;
    GameObject* o = world.createObject("spider");
    auto* j = o->addComponent<Journal>();
    j->log = &log;
    j->label = "s";
    j->value = 42;
    // Only the component is held, yet its object must stay readable through it after the
    // destruction.
    std::shared_ptr<Journal> kept = sharedFrom(j);
    world.step(0.02);
    // Drops what the first frame wrote, start included, so the list below holds just the frame of
    // the destruction.
    log.clear();

    world.destroy(o);
    EXPECT_FALSE(kept->isDestroyed()) << "nothing happens before the frame ends";
    // The object still gets its full frame, with one fixed step for the 0.02 s, and only then its
    // onDisable and onDestroy.
    world.step(0.02);
    EXPECT_TRUE(kept->isDestroyed());
    EXPECT_EQ(kept->value, 42);
    EXPECT_TRUE(kept->gameObject().isDestroyed());
    EXPECT_EQ(kept->gameObject().name(), "spider");
    EXPECT_EQ(log, (std::vector<std::string>{"s.fixedUpdate", "s.update", "s.lateUpdate",
                                             "s.onDisable", "s.onDestroy"}));
    // The world has let go of the object although the test still keeps its component.
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(World, DestroyWithADelayWaitsForScaledTime) {
    World world;
    GameObject* o = world.createObject("shot");
    auto* p = o->addComponent<Plain>();
    auto kept = sharedFrom(p);
    // Two frames bring the clock to 0.04 s, short of the delay; ten paused ones add nothing; the
    // last one makes 0.06 s and the object goes.
    world.destroy(o, 0.05);
    world.step(0.02);
    world.step(0.02);
    EXPECT_FALSE(kept->isDestroyed());
    world.setTimeScale(0);
    for (int i = 0; i < 10; ++i) world.step(0.02);
    EXPECT_FALSE(kept->isDestroyed()) << "a paused game destroys nothing late";
    world.setTimeScale(1);
    world.step(0.02);
    EXPECT_TRUE(kept->isDestroyed());
}

TEST(World, DeactivationCallsDisableAndReactivationEnableWithoutASecondAwake) {
    std::vector<std::string> log;  // outlives the world, whose end still calls hooks
    World world;
    GameObject* root = world.createObject("menu");
    GameObject* panel = world.createObject("panel", root);
    auto* j = panel->addComponent<Journal>();
    // Set after the component was added, so its first awake and onEnable are not in the journal. A
    // second awake would show up in the list below.
    j->log = &log;
    j->label = "p";
    // The flag changes on the parent only, and the hooks must run on the component of the child
    // below it.
    root->setActive(false);
    root->setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.onDisable", "p.onEnable"}));
    EXPECT_EQ(j->valueSeenInAwake, 0) << "awake ran once, when the component was added";
}

TEST(World, ObjectsCreatedInactiveAwakeWhenFirstActivated) {
    std::vector<std::string> log;  // outlives the world, whose end still calls hooks
    World world;
    GameObject* tmpl = world.createTemplate("panel");
    // The copy takes over the inactive state, which is why creating it runs no hook, not even
    // awake.
    tmpl->setActive(false);
    auto* j = tmpl->addComponent<Journal>();
    j->log = &log;
    j->label = "p";
    GameObject* copy = world.instantiate(*tmpl);
    EXPECT_TRUE(log.empty());
    // The first activation makes up for the awake that was held back and follows it with onEnable,
    // both before this call returns.
    copy->setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.awake", "p.onEnable"}));
}

TEST(World, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
    std::vector<std::string> log;  // outlives the world, whose end still calls hooks
    World world;
    auto* j = world.createObject("o")->addComponent<Journal>();
    j->log = &log;
    j->label = "j";
    const auto fixedCount = [&] {
        return std::count(log.begin(), log.end(), std::string("j.fixedUpdate"));
    };
    for (int i = 0; i < 60; ++i) world.step(1.0 / 60);
    EXPECT_EQ(fixedCount(), 50) << "one second holds 50 steps of 0.02 s";
    EXPECT_NEAR(world.time(), 1.0, 1e-9);
    // Scaled time stands at 1.0 from here while unscaled time runs on to 2.0; the fixed steps
    // follow the scaled one.
    world.setTimeScale(0);
    for (int i = 0; i < 60; ++i) world.step(1.0 / 60);
    EXPECT_EQ(fixedCount(), 50);
    EXPECT_NEAR(world.time(), 1.0, 1e-9);
    EXPECT_NEAR(world.unscaledTime(), 2.0, 1e-9);
    // One real second at half speed is 0.5 s of scaled time, or 25 more steps: 50 + 25 = 75.
    world.setTimeScale(0.5);
    for (int i = 0; i < 60; ++i) world.step(1.0 / 60);
    EXPECT_EQ(fixedCount(), 75);
}

TEST(World, FrameLoopReplaysExactlyForASeed) {
    // Each run builds its own world from the seed, so nothing carries over, and the numbers drawn
    // after each frame are compared exactly.
    const auto run = [](uint64_t seed) {
        World world(seed);
        std::vector<float> draws;
        for (int i = 0; i < 100; ++i) {
            world.step(1.0 / 60);
            draws.push_back(world.random().range(0.0f, 10.0f));
        }
        return draws;
    };
    EXPECT_EQ(run(5), run(5));
    EXPECT_NE(run(5), run(6));
}

namespace {

// Does its update on the worker threads every other frame, and in turn on the others.
struct Walker : ComponentT<Walker> {
    int apart = 0, inTurn = 0;
    // May run on several threads at once, but each call touches only the counters of its own
    // component, so it needs no lock. Returning true means the work is done and update is skipped
    // for this frame; false asks for update.
    bool updateApart() override {
        if ((apart + inTurn) % 2 == 1) return false;
        ++apart;
        return true;
    }
    void update() override { ++inTurn; }
};

}  // namespace

TEST(World, UpdatesApartReplaceTheUpdateHookOnlyWhereTheyAnswerDone) {
    // Enough walkers for the pass to be shared among the threads.
    World world;
    world.resizeWorkers(4);
    std::vector<Walker*> walkers;
    for (int i = 0; i < 600; ++i)
        walkers.push_back(world.createObject("walker")->addComponent<Walker>());
    // One walker is taken out by its own flag and the next by its object's; neither the shared
    // pass nor the one in turn may reach them.
    walkers[7]->setEnabled(false);
    walkers[9]->gameObject().setActive(false);
    for (int frame = 0; frame < 10; ++frame)
        world.step(1.0 / 60);
    for (size_t i = 0; i < walkers.size(); ++i) {
        // Ten frames alternate between the two ways, beginning apart, so each running walker ends
        // with 5 and 5. A frame that used both or neither would upset the split.
        const bool runs = i != 7 && i != 9;
        EXPECT_EQ(walkers[i]->apart, runs ? 5 : 0) << i;
        EXPECT_EQ(walkers[i]->inTurn, runs ? 5 : 0) << i;
    }
}
