/*
 * Builds a self-running showcase of the procedural art: a survivor who can be steered or left
 * alone, a crowd of enemies circling around, pickups, nests, a display, music and a following
 * camera. buildDemoScene creates everything once, and from then on small components move it frame
 * by frame. They find each other loosely: enemies and camera look up the object tagged "Player",
 * while the survivor's pilot holds weak references to the joysticks that buildDisplay makes.
 * Nothing here keeps score, and the display's numbers are fixed texts.
 */
#include "art/DemoScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "art/ArtNames.h"
#include "art/FightEffects.h"
#include "art/ProceduralSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScriptedPose.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace art {

using engine::Motion;
using engine::Vector3;

namespace {

// Also the point the enemies circle when no object is tagged "Player".
const engine::Vector3 CENTER{82.0f, 0.0f, 0.0f};  // where the survivor stands
constexpr float DEMO_BODY_RADIUS = 0.65f;          // the demo's enemies die this wide

// An enemy of the demo: runs on a circle around the survivor, now and then stops to bite,
// and sometimes dies and comes back a little later.
class DemoRunner : public engine::ComponentT<DemoRunner> {
  public:
    float radius = 10.0f;    // world units from the centre
    float angle = 0.0f;      // radians
    float speed = 3.0f;      // world units per second, negative: clockwise
    float stateLeft = 3.0f;  // seconds until the next change
    float hitLeft = 2.0f;    // seconds until a shot strikes it

    // Runs three steps in order: change the motion when stateLeft runs out, show a hit when
    // hitLeft runs out, then place the enemy on its circle. Needs a ScriptedPose on the same
    // object, which is used without a null test.
    void update() override {
        auto* pose = gameObject().getComponent<engine::ScriptedPose>();
        auto& random = world().random();
        const auto dt = static_cast<float>(world().deltaTime());
        stateLeft -= dt;
        if (stateLeft <= 0.0f) {
            // Drawn before the branches, so each change of state takes this draw even when the
            // enemy merely goes back to running.
            const float roll = random.value();
            // Biting and dying both end in running, which is how a dead enemy comes back. From
            // running, a roll of 0.1 dies, 0.4 bites and 0.8 just runs on: 25, 35 and 40 percent.
            if (pose->motion != Motion::MOVE_FORWARD) {
                // The playback rate follows the ground speed, whichever way round it runs: a speed
                // of -3 plays at 2.1.
                pose->play(Motion::MOVE_FORWARD, std::abs(speed) * 0.7f);
                stateLeft = random.range(3.0f, 8.0f);
            } else if (roll < 0.25f) {
                pose->play(Motion::DIE, 0.6f);
                showKill(gameObject(), DEMO_BODY_RADIUS, false);
                stateLeft = 3.0f;
            } else if (roll < 0.6f) {
                pose->play(Motion::ATTACK, 1.2f);
                stateLeft = random.range(1.0f, 2.5f);
            } else {
                stateLeft = random.range(2.0f, 5.0f);
            }
        }
        hitLeft -= dt;
        // The wait lies between 3 and 7 seconds: an angle of 2 gives 14, which leaves 2 after
        // division by 4, so 5 seconds.
        if (hitLeft <= 0.0f) {
            // Every few seconds, the spacing drawn from its place (not from the world's numbers).
            hitLeft = 3.0f + std::fmod(std::abs(angle) * 7.0f, 4.0f);
            if (pose->motion != Motion::DIE)
                showShotHit(gameObject(), transform().position() + Vector3{0.0f, 0.8f, 0.0f});
        }
        // Speed over radius turns world units into radians: 3 units per second at radius 10 is 0.3
        // radians per second. The radius must not be zero. Biting and dying enemies keep their
        // angle.
        if (pose->motion == Motion::MOVE_FORWARD) angle += speed / radius * dt;
        const engine::GameObject* player = world().findWithTag("Player");
        // Read anew each frame, so the whole ring travels with the survivor, including enemies
        // that are biting or dying.
        const Vector3 centre = player ? player->transform().position() : CENTER;
        const Vector3 place =
            centre + Vector3{std::cos(angle) * radius, 0.0f, std::sin(angle) * radius};
        // The direction of travel along the circle; a negative speed flips it, so the enemy still
        // faces the way it runs.
        const Vector3 tangent{-std::sin(angle) * speed, 0.0f, std::cos(angle) * speed};
        transform().setPosition(place);
        transform().setRotation(
            engine::lookRotation(pose->motion == Motion::ATTACK ? centre - place : tangent));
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

// The survivor: walks and aims with the two on-screen joysticks (firing when the right one is
// pushed far), and without a hand on them turns slowly and fires on its own.
class DemoPilot : public engine::ComponentT<DemoPilot> {
  public:
    std::weak_ptr<engine::ScrollRect> moveStick, aimStick;
    float heading = 0.0f;   // degrees
    float nextShot = 0.0f;  // seconds of game time

    // Handles the move stick, then the aim stick, then the shot. The order matters: the walking
    // motion is chosen against last frame's facing, and the shot leaves along the new one.
    void update() override {
        const auto dt = static_cast<float>(world().deltaTime());
        const engine::Vector2 move = stickValue(moveStick), aim = stickValue(aimStick);
        auto* pose = gameObject().getComponent<engine::ScriptedPose>();
        const bool steered = !engine::isZero(move) || !engine::isZero(aim);
        if (!engine::isZero(move)) {
            // Only the direction of the push counts: a light push walks at the same 4.2 units per
            // second as a full one.
            const Vector3 step = engine::normalizedOrZero(Vector3{move.x, 0.0f, move.y});
            transform().translate(step * 4.2f * dt);
            // The walking legs follow the move as seen from the aim.
            const float side = engine::signedAngle(transform().forward(), step);
            // Each motion covers a quarter turn around the facing. Aiming along +z and stepping
            // along +z gives an angle of 0 and MOVE_FORWARD; stepping along -z gives 180 either
            // way round and MOVE_BACKWARD.
            const Motion walk = std::abs(side) <= 45.0f    ? Motion::MOVE_FORWARD
                                : std::abs(side) >= 135.0f ? Motion::MOVE_BACKWARD
                                : side > 0.0f              ? Motion::MOVE_RIGHT
                                                           : Motion::MOVE_LEFT;
            // Started only when the motion changes, not on every frame of the walk.
            if (pose->motion != walk) pose->play(walk, 1.6f);
        } else if (pose->motion != Motion::IDLE && steered) {
            pose->play(Motion::IDLE);
        }
        // Moving without aiming keeps the last heading. With both sticks at rest the survivor
        // turns 40 degrees per second, a full circle in 9 seconds.
        if (!engine::isZero(aim)) {
            heading = engine::headingDegrees(Vector3{aim.x, 0.0f, aim.y});
        } else if (!steered) {
            heading += 40.0f * dt;
            if (pose->motion == Motion::IDLE) pose->play(Motion::MOVE_FORWARD, 1.4f);
        }
        transform().setRotation(engine::angleAxis(heading, engine::VECTOR_UP));
        // An aim of (0.6, 0.3) has length 0.67 and only turns the survivor; (0.6, 0.4) has 0.72
        // and fires. Moving alone leaves the aim at zero and so holds fire.
        const bool firing = steered ? glm::length(aim) > 0.7f : true;
        if (!firing || world().time() < nextShot) return;
        // Counted from now and not from the planned time, so a long frame is not followed by a
        // burst of late shots. This allows at most five shots a second.
        nextShot = static_cast<float>(world().time()) + 0.2f;
        const Vector3 forward = transform().forward();
        engine::GameObject* shot = world().createObject("shot");
        shot->transform().setPosition(transform().position() + Vector3{0.0f, 1.5f, 0.0f} +
                                      forward * 1.2f);
        shot->transform().setRotation(transform().rotation());
        shot->addComponent<engine::MeshRenderer>(std::string(art::SHOT));
        shot->addComponent<DemoBolt>()->velocity = forward * 20.0f;
        auto* bang = shot->addComponent<engine::AudioSource>();
        bang->setClip(art::sounds::clip(art::sounds::PISTOL_SHOT));
        bang->setVolume(0.25f);
        bang->play();
        // At 20 units per second the bolt covers about 24 units before it is removed. Its sound
        // source sits on the same object and goes with it. The speed and lifetime are given again
        // to showShot below, so change them together.
        world().destroy(shot, 1.2);
        showShot(world(), transform().position() + Vector3{0.0f, 1.5f, 0.0f} + forward * 1.35f,
                 forward, 20.0f, 1.2f);
    }

  private:
    // A joystick's value: right and up positive, (0, 0) at rest.
    static engine::Vector2 stickValue(const std::weak_ptr<engine::ScrollRect>& stick) {
        // A stick that no longer exists reads as one at rest.
        const auto frame = stick.lock();
        if (!frame || !frame->isDragging()) return engine::Vector2{0.0f};
        // Maps the range 0 to 1 onto +1 to -1, turned round: 0.5 gives 0, 0.25 gives +0.5 and 0
        // gives +1.
        return (engine::Vector2{0.5f} - frame->normalizedPosition()) * 2.0f;
    }
};

// The camera keeps its offset from the survivor, smoothly.
class DemoCamera : public engine::ComponentT<DemoCamera> {
  public:
    Vector3 offset{0.0f, 21.0f, -13.0f};
    void lateUpdate() override {
        const engine::GameObject* player = world().findWithTag("Player");
        if (player == nullptr) return;
        const Vector3 target = player->transform().position() + offset;
        // Covers a share of the remaining distance each frame: at 60 frames per second 5/60, about
        // 8 percent. The camera moves fast when far behind and eases in when close.
        transform().setPosition(engine::lerp(transform().position(), target,
                                             5.0f * static_cast<float>(world().deltaTime())));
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
        // The height is worked out from baseHeight each time and never added up, so it cannot
        // drift. A base of 0.7 swings between 0.7 and 1.2; x and z stay as they were placed.
        p.y = baseHeight + 0.25f + 0.25f * std::sin(t * 3.0f + phase);
        transform().setPosition(p);
        transform().setRotation(engine::angleAxis(t * 60.0f + phase * 50.0f, engine::VECTOR_UP));
    }
};

// A widget under `parent`: anchored at `anchor` (fractions of the parent), its pivot there too,
// `offset` canvas units from it, `size` big.
engine::GameObject* widget(engine::World& world, const char* name, engine::GameObject* parent,
                           engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size) {
    engine::GameObject* object = world.createObject(name, parent);
    auto* rect = object->addComponent<engine::RectTransform>();
    // Both anchors are the same point, so the size delta is the widget's full size. With the pivot
    // there too, an anchor of (1, 1) and an offset of (-24, -20) put the top right corner 24 units
    // left of and 20 below the parent's.
    rect->setAnchors(anchor, anchor);
    rect->setPivot(anchor);
    rect->setSizeDelta(size);
    rect->setAnchoredPosition(offset);
    return object;
}

// Returns the new image so that callers can go on to set its fill or its raycast target.
engine::Image* picture(engine::GameObject* object, std::string_view sprite,
                       engine::Color colour = engine::COLOR_WHITE) {
    auto* image = object->addComponent<engine::Image>();
    image->sprite = std::string(sprite);
    image->color = colour;
    return image;
}

engine::Text* label(engine::GameObject* object, std::string text, float size,
                    engine::TextAnchor alignment) {
    auto* t = object->addComponent<engine::Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->alignment = alignment;
    // The words take no pointer hits, so they do not get in the way of a control they lie over.
    t->raycastTarget = false;
    return t;
}

// An on-screen joystick: a round frame whose knob a finger drags, springing back when let go.
engine::ScrollRect* joystick(engine::World& world, engine::GameObject* canvas,
                             engine::Vector2 anchor, engine::Vector2 offset) {
    engine::GameObject* frame = widget(world, "joystick", canvas, anchor, offset, {230.0f, 230.0f});
    picture(frame, art::JOYSTICK_BASE);
    auto* scroll = frame->addComponent<engine::ScrollRect>();
    scroll->movementType = engine::ScrollRect::MovementType::CLAMPED;
    scroll->returnToRest = true;
    scroll->elasticity = 0.1f;
    engine::GameObject* knob =
        widget(world, "knob", frame, {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f});
    // The knob takes no pointer hits, so a finger put down on it reaches the frame, which holds
    // the ScrollRect.
    picture(knob, art::JOYSTICK_KNOB)->raycastTarget = false;
    return scroll;
}

// The game screen's display as the demo shows it: counters, health, weapon, the joysticks.
void buildDisplay(engine::World& world, DemoPilot& pilot) {
    using engine::TextAnchor;
    using engine::Vector2;
    engine::GameObject* root = world.createObject("display");
    auto* canvas = root->addComponent<engine::Canvas>();
    // Offsets and sizes below are in units of this 1280 x 720 layout; the 0.5 weighs width and
    // height equally when the window has another shape.
    canvas->referenceResolution = {1280.0f, 720.0f};
    canvas->matchWidthOrHeight = 0.5f;

    label(widget(world, "score", root, {0.5f, 1.0f}, {0.0f, -14.0f}, {500.0f, 50.0f}), "48,210",
          40.0f, TextAnchor::UPPER_CENTER);
    label(widget(world, "time", root, {0.5f, 1.0f}, {0.0f, -62.0f}, {300.0f, 30.0f}), "03:12",
          24.0f, TextAnchor::UPPER_CENTER)
        ->color = {1.0f, 1.0f, 1.0f, 0.8f};
    picture(widget(world, "goldIcon", root, {0.0f, 1.0f}, {24.0f, -20.0f}, {40.0f, 40.0f}),
            ICON_COIN);
    label(widget(world, "gold", root, {0.0f, 1.0f}, {74.0f, -22.0f}, {200.0f, 40.0f}), "1,250",
          30.0f, TextAnchor::MIDDLE_LEFT);
    picture(widget(world, "crystalIcon", root, {0.0f, 1.0f}, {24.0f, -68.0f}, {40.0f, 40.0f}),
            ICON_CRYSTAL);
    label(widget(world, "crystals", root, {0.0f, 1.0f}, {74.0f, -70.0f}, {200.0f, 40.0f}), "12",
          30.0f, TextAnchor::MIDDLE_LEFT);

    engine::GameObject* bar =
        widget(world, "healthBack", root, {0.0f, 1.0f}, {24.0f, -124.0f}, {260.0f, 22.0f});
    picture(bar, {}, {0.0f, 0.0f, 0.0f, 0.45f});
    auto* health =
        picture(widget(world, "health", bar, {0.0f, 0.5f}, {0.0f, 0.0f}, {260.0f, 22.0f}), {},
                {0.85f, 0.15f, 0.12f, 0.95f});
    health->fillMethod = engine::Image::FillMethod::HORIZONTAL;
    // Shows 72 percent of the 260 units, about 187, and leaves the dark bar behind it visible on
    // the rest.
    health->setFillAmount(0.72f);

    picture(widget(world, "pause", root, {1.0f, 1.0f}, {-24.0f, -20.0f}, {64.0f, 64.0f}),
            ICON_PAUSE);
    // Looked up by the name given just above and used without a null test, so the two names must
    // match.
    root->findChild("pause")->addComponent<engine::Button>();
    engine::GameObject* slot =
        widget(world, "weapon", root, {1.0f, 0.0f}, {-300.0f, 250.0f}, {170.0f, 85.0f});
    picture(slot, WEAPON_PISTOL);
    // Anchored at the slot's bottom edge and shifted down by its own height of 36, so it sits
    // directly under the weapon's picture.
    label(widget(world, "ammo", slot, {0.5f, 0.0f}, {0.0f, -36.0f}, {170.0f, 36.0f}), "\u221e",
          30.0f, TextAnchor::MIDDLE_CENTER);
    auto* gauge =
        picture(widget(world, "shotGauge", root, {1.0f, 0.0f}, {-220.0f, 300.0f}, {56.0f, 56.0f}),
                JOYSTICK_KNOB, {1.0f, 0.8f, 0.3f, 0.85f});
    gauge->fillMethod = engine::Image::FillMethod::RADIAL_360;
    gauge->setFillAmount(0.65f);
    auto* reload = widget(world, "reload", root, {1.0f, 0.0f}, {-40.0f, 280.0f}, {80.0f, 80.0f});
    picture(reload, ICON_RELOAD);
    reload->addComponent<engine::Button>();

    // The left stick moves and the right one aims. The pilot keeps only weak references, so it
    // does not hold the sticks alive.
    pilot.moveStick = engine::sharedFrom(joystick(world, root, {0.0f, 0.0f}, {40.0f, 30.0f}));
    pilot.aimStick = engine::sharedFrom(joystick(world, root, {1.0f, 0.0f}, {-40.0f, 30.0f}));
}

}  // namespace

// Creates the survivor before the enemies, because each enemy is placed around the tagged player
// as soon as it is made. Returns the enemy count as given and the radius of the disc they fill.
DemoSceneStats buildDemoScene(engine::World& world, int enemies) {
    auto& random = world.random();
    DemoSceneStats stats;
    stats.enemies = enemies;
    // The area grows with the count, so a larger crowd is no denser: 1000 enemies get a radius of
    // about 28.5. Up to 241 enemies the minimum of 14 applies.
    stats.radius = std::max(14.0f, 0.9f * std::sqrt(static_cast<float>(enemies)));

    engine::GameObject* ground = world.createObject("ground");
    ground->transform().setPosition(CENTER);
    ground->transform().setLocalScale(Vector3{240.0f, 1.0f, 240.0f});
    ground->addComponent<engine::MeshRenderer>(
        std::string(GROUND),
        engine::Material({1.0f, 1.0f, 1.0f, 1.0f}, std::string(GROUND_DESERT)));

    engine::GameObject* camera = world.createObject("camera");
    // The same offset as DemoCamera's default, so the camera starts at its target and does not
    // glide in. The tilt fits it: 21 up and 13 back is an angle of about 58 degrees down to the
    // survivor. Change the three together.
    camera->transform().setPosition(CENTER + Vector3{0.0f, 21.0f, -13.0f});
    camera->transform().setEulerAngles(Vector3{58.0f, 0.0f, 0.0f});
    camera->addComponent<engine::Camera>();
    camera->addComponent<DemoCamera>();

    engine::GameObject* survivor = world.createObject("survivor");
    // The tag by which DemoRunner and DemoCamera find the survivor.
    survivor->setTag("Player");
    survivor->transform().setPosition(CENTER);
    survivor->addComponent<engine::MeshRenderer>(std::string(SURVIVOR))->heldMesh = HELD_PISTOL;
    // DemoPilot uses this pose without a null test, so the survivor must have one before its first
    // update.
    survivor->addComponent<engine::ScriptedPose>()->play(Motion::MOVE_FORWARD, 1.4f);
    auto* pilot = survivor->addComponent<DemoPilot>();
    // Needs the pilot to exist already, as it hands over the two joysticks.
    buildDisplay(world, *pilot);
    auto* steps = survivor->addComponent<engine::AudioSource>();
    steps->setClip(art::sounds::clip(art::sounds::FOOTSTEPS));
    steps->loop = true;
    steps->setVolume(0.5f);
    steps->play();
    auto* music = world.createObject("music")->addComponent<engine::AudioSource>();
    music->setClip(art::sounds::clip(art::sounds::GAME_MUSIC));
    music->loop = true;
    music->setVolume(0.45f);
    music->play();

    // SPIDER_SMALL is listed twice and so turns up twice as often as the others.
    static constexpr std::array<std::string_view, 10> KINDS = {
        SPIDER_SMALL,          SPIDER_SMALL,  SPIDER_MEDIUM,
        SPIDER_LARGE,          SPIDER_XLARGE, SPIDER_SHOT_BIRTH_MUTANT,
        SPIDER_DIVIDED_MUTANT, MONSTER_SMALL, MONSTER_MEDIUM,
        MONSTER_LARGE};
    for (int i = 0; i < enemies; ++i) {
        std::string_view kind = KINDS[static_cast<size_t>(i) % KINDS.size()];
        // Replaces the kind at index 36, 73, 110 and so on; a crowd of fewer than 37 has no
        // MONSTER_XLARGE.
        if (i % 37 == 36) kind = MONSTER_XLARGE;
        engine::GameObject* enemy = world.createObject(std::string(kind));
        enemy->addComponent<engine::MeshRenderer>(std::string(kind));
        auto* pose = enemy->addComponent<engine::ScriptedPose>();
        auto* runner = enemy->addComponent<DemoRunner>();
        // Spread evenly over the disc: the radius grows with the square root of a uniform draw.
        runner->radius = 4.0f + (stats.radius - 4.0f) * std::sqrt(random.value());
        // The radius above stays at 4 or more, which keeps a clear space around the survivor and
        // the division in DemoRunner valid. With a disc of 14, a draw of 0.25 gives 4 + 10 * 0.5 =
        // 9.
        runner->angle = random.range(0.0f, 2.0f * engine::PI);
        runner->speed = random.range(2.5f, 4.5f) * (random.value() < 0.5f ? -1.0f : 1.0f);
        // Different first waits keep the crowd from changing motion all at once.
        runner->stateLeft = random.range(0.5f, 6.0f);
        pose->play(Motion::MOVE_FORWARD, std::abs(runner->speed) * 0.7f);
        // Starts each enemy at its own point of the walk, so their legs do not move in step.
        pose->normalizedTime = random.value();
        // Puts the enemy on its circle now; until an update runs it would stand where it was
        // created. It must come after the pose and the runner's values are set.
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
        // Steps of 1.1 radians from 0.5 to 6.0 stay just short of a full turn (6.28), so the six
        // pickups ring the survivor without overlapping. The angle also serves as the phase, so
        // they bob out of step.
        const float a = static_cast<float>(i) * 1.1f + 0.5f;
        pickup->transform().setPosition(CENTER +
                                        Vector3{std::cos(a) * 3.2f, 0.0f, std::sin(a) * 3.2f});
        pickup->addComponent<engine::MeshRenderer>(std::string(pickups[i]));
        auto* bob = pickup->addComponent<DemoBobber>();
        bob->phase = a;
        // The ammo box lies lower than the rest and swings between 0.35 and 0.85.
        bob->baseHeight = pickups[i] == AMMO_BOX ? 0.35f : 0.7f;
        if (pickups[i] == AMMO_BOX) {
            pickup->getComponent<engine::MeshRenderer>()->material.color = {0.75f, 0.45f, 0.35f,
                                                                            1.0f};
            // A child of the box, so the name bobs and turns with it.
            engine::GameObject* name = world.createObject("name", pickup);
            name->transform().setLocalPosition(Vector3{0.0f, 1.3f, 0.0f});
            auto* text = name->addComponent<engine::TextMesh>();
            text->text = "AK47";
            text->characterSize = 0.6f;
        }
    }
    return stats;
}

}  // namespace art
