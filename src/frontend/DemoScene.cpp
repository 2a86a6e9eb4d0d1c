/*
 * Fills a world with a staged battle: a survivor who turns and shoots, enemies circling it, nests,
 * and pickups that bob. buildDemoScene creates the objects once; from then on the small components
 * move them in update(), taking time, frame length and random numbers from the world. Shots fly
 * until their time is up and enemies die by a random draw, as nothing here tests for hits. A
 * DemoRunner looks up the ScriptedPose on its own object, so the two must be added together.
 */
#include "frontend/DemoScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/render/AnimationPose.h"
#include "engine/render/ArtNames.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace frontend {

using engine::Vector3;

namespace {

const engine::Vector3 CENTER{82.0f, 0.0f, 0.0f};  // where the survivor stands

// An enemy of the demo: runs on a circle around the survivor, now and then stops to bite,
// and sometimes dies and comes back a little later.
class DemoRunner : public engine::ComponentT<DemoRunner> {
  public:
    float radius = 10.0f;    // world units from the centre
    float angle = 0.0f;      // radians
    float speed = 3.0f;      // world units per second, negative: clockwise
    float stateLeft = 3.0f;  // seconds until the next change

    // The pose's state doubles as the enemy's state. The place is worked out from the angle every
    // frame, and the angle moves only while running, so an enemy that bites or dies stays where it
    // stopped.
    void update() override {
        auto* pose = gameObject().getComponent<engine::ScriptedPose>();
        auto& random = world().random();
        const auto dt = static_cast<float>(world().deltaTime());
        stateLeft -= dt;
        if (stateLeft <= 0.0f) {
            const float roll = random.value();
            // Biting and dying both lead back to running, so a dead enemy gets up where it fell.
            if (pose->state != "run") {
                pose->play("run", std::abs(speed) * 0.7f);
                stateLeft = random.range(3.0f, 8.0f);
            } else if (roll < 0.25f) {
                // A quarter of the draws end in death, the next 35% in a bite, and the rest run on
                // with a new countdown.
                pose->play("die", 0.6f);
                stateLeft = 3.0f;
            } else if (roll < 0.6f) {
                pose->play("attack", 1.2f);
                stateLeft = random.range(1.0f, 2.5f);
            } else {
                stateLeft = random.range(2.0f, 5.0f);
            }
        }
        // Dividing by the radius turns world units into radians: speed 3 at radius 10 is 0.3
        // radians a second, a lap in about 21 seconds. The radius must not be zero; buildDemoScene
        // keeps it at 4 or more.
        if (pose->state == "run") angle += speed / radius * dt;
        const Vector3 place =
            CENTER + Vector3{std::cos(angle) * radius, 0.0f, std::sin(angle) * radius};
        // The direction of travel along the circle; a negative speed flips it, so the enemy still
        // faces the way it runs.
        const Vector3 tangent{-std::sin(angle) * speed, 0.0f, std::cos(angle) * speed};
        transform().setPosition(place);
        transform().setRotation(
            engine::lookRotation(pose->state == "attack" ? CENTER - place : tangent));
    }
};

// A shot flying straight on.
class DemoBolt : public engine::ComponentT<DemoBolt> {
  public:
    Vector3 velocity{0.0f};  // world units per second
    void update() override {
        transform().translate(velocity * static_cast<float>(world().deltaTime()));
    }
};

// The survivor turns its aim slowly and fires a shot every so often.
class DemoShooter : public engine::ComponentT<DemoShooter> {
  public:
    float heading = 0.0f;   // degrees
    float nextShot = 0.0f;  // seconds of game time

    void update() override {
        const auto dt = static_cast<float>(world().deltaTime());
        heading += 40.0f * dt;
        transform().setRotation(engine::angleAxis(heading, engine::VECTOR_UP));
        if (world().time() < nextShot) return;
        // Counted from now, not from the time that was due, so a long frame delays the next shot
        // instead of releasing several at once.
        nextShot = static_cast<float>(world().time()) + 0.2f;
        const Vector3 forward = transform().forward();
        engine::GameObject* shot = world().createObject("shot");
        shot->transform().setPosition(transform().position() + Vector3{0.0f, 1.2f, 0.0f} +
                                      forward * 1.0f);
        shot->transform().setRotation(transform().rotation());
        shot->addComponent<engine::MeshRenderer>(std::string(engine::art::SHOT));
        shot->addComponent<DemoBolt>()->velocity = forward * 20.0f;
        // At 20 units a second a shot covers about 24 units before it is removed.
        world().destroy(shot, 1.2);
    }
};

// A pickup bobbing and spinning where it lies.
class DemoBobber : public engine::ComponentT<DemoBobber> {
  public:
    float baseHeight = 0.7f;
    float phase = 0.0f;
    void update() override {
        const auto t = static_cast<float>(world().time());
        Vector3 p = transform().position();
        // The sine swings between 0 and 0.5 above baseHeight, so the pickup never sinks below it:
        // 0.7 gives 0.7 to 1.2.
        p.y = baseHeight + 0.25f + 0.25f * std::sin(t * 3.0f + phase);
        transform().setPosition(p);
        transform().setRotation(engine::angleAxis(t * 60.0f + phase * 50.0f, engine::VECTOR_UP));
    }
};

}  // namespace

DemoSceneStats buildDemoScene(engine::World& world, int enemies) {
    using namespace engine::art;
    auto& random = world.random();
    DemoSceneStats stats;
    stats.enemies = enemies;
    // The area grows in step with the number of enemies, which keeps the crowd equally dense: 400
    // enemies get a radius of 18. Up to 241 enemies the minimum of 14 applies.
    stats.radius = std::max(14.0f, 0.9f * std::sqrt(static_cast<float>(enemies)));

    engine::GameObject* ground = world.createObject("ground");
    ground->transform().setPosition(CENTER);
    ground->transform().setLocalScale(Vector3{240.0f, 1.0f, 240.0f});
    ground->addComponent<engine::MeshRenderer>(
        std::string(GROUND),
        engine::Material({1.0f, 1.0f, 1.0f, 1.0f}, std::string(GROUND_DESERT)));

    engine::GameObject* camera = world.createObject("camera");
    // Height and distance fit the tilt: atan(21 / 13) is about 58 degrees, which points the view
    // at the survivor. Change one and the other must follow.
    camera->transform().setPosition(CENTER + Vector3{0.0f, 21.0f, -13.0f});
    camera->transform().setEulerAngles(Vector3{58.0f, 0.0f, 0.0f});
    camera->addComponent<engine::Camera>();

    engine::GameObject* survivor = world.createObject("survivor");
    // ControlMapper aims the mouse from the object with this tag.
    survivor->setTag("Player");
    survivor->transform().setPosition(CENTER);
    survivor->addComponent<engine::MeshRenderer>(std::string(SURVIVOR));
    survivor->addComponent<engine::ScriptedPose>()->play("forward", 1.4f);
    survivor->addComponent<DemoShooter>();

    static constexpr std::array<std::string_view, 10> KINDS = {
        SPIDER_SMALL,          SPIDER_SMALL,  SPIDER_MEDIUM,
        SPIDER_LARGE,          SPIDER_XLARGE, SPIDER_SHOT_BIRTH_MUTANT,
        SPIDER_DIVIDED_MUTANT, MONSTER_SMALL, MONSTER_MEDIUM,
        MONSTER_LARGE};
    for (int i = 0; i < enemies; ++i) {
        std::string_view kind = KINDS[static_cast<size_t>(i) % KINDS.size()];
        // Replaces the kind from the table for enemies 36, 73 and so on; a crowd of fewer than 37
        // has none of these.
        if (i % 37 == 36) kind = MONSTER_XLARGE;
        engine::GameObject* enemy = world.createObject(std::string(kind));
        enemy->addComponent<engine::MeshRenderer>(std::string(kind));
        auto* pose = enemy->addComponent<engine::ScriptedPose>();
        auto* runner = enemy->addComponent<DemoRunner>();
        // Spread evenly over the disc: the radius grows with the square root of a uniform draw.
        runner->radius = 4.0f + (stats.radius - 4.0f) * std::sqrt(random.value());
        runner->angle = random.range(0.0f, 2.0f * engine::PI);
        runner->speed = random.range(2.5f, 4.5f) * (random.value() < 0.5f ? -1.0f : 1.0f);
        runner->stateLeft = random.range(0.5f, 6.0f);
        pose->play("run", std::abs(runner->speed) * 0.7f);
        // A random point in the cycle keeps the crowd from running in step.
        pose->normalizedTime = random.value();
        // Places the enemy on its circle at once, before the world's first step; the pose, radius,
        // angle and countdown must be set by now.
        runner->update();
    }

    const Vector3 nests[] = {{-16.0f, 0.0f, 9.0f}, {17.0f, 0.0f, -8.0f}};
    for (const Vector3& offset : nests) {
        engine::GameObject* nest = world.createObject("nest");
        nest->transform().setPosition(CENTER + offset);
        nest->addComponent<engine::MeshRenderer>(std::string(NEST));
    }
    const std::string_view pickups[] = {COIN, COIN, CRYSTAL, AMMO_BOX, COIN, CRYSTAL};
    for (size_t i = 0; i < std::size(pickups); ++i) {
        engine::GameObject* pickup = world.createObject(std::string(pickups[i]));
        // Six pickups 1.1 radians apart run from 0.5 to 6.0, less than a full turn, so none
        // overlap. The ring of 3.2 lies inside the enemies' smallest circle of 4.
        const float a = static_cast<float>(i) * 1.1f + 0.5f;
        pickup->transform().setPosition(CENTER +
                                        Vector3{std::cos(a) * 3.2f, 0.0f, std::sin(a) * 3.2f});
        pickup->addComponent<engine::MeshRenderer>(std::string(pickups[i]));
        auto* bob = pickup->addComponent<DemoBobber>();
        bob->phase = a;
        bob->baseHeight = pickups[i] == AMMO_BOX ? 0.35f : 0.7f;
    }
    return stats;
}

}  // namespace frontend
