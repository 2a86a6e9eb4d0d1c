/*
 * Builds the survivor with its camera, and the registry of weapons with a shot template for each.
 * Both the survivor and the registry are assembled inactive and switched on when their fields are
 * set, so their components wake with everything in place. The HUD is built midway, because the
 * movement, shooting and health components take their joysticks, texts and gauges from the parts
 * it fills in. The finished components then go back into those parts and into the HUD's display.
 * Numbers come from the tuning constants, sounds and models from the art names.
 */
#include "content/player/SurvivorContent.h"

#include <memory>
#include <string>

#include "app/SceneObjectCleaner.h"
#include "app/SurvivorDisplay.h"
#include "art/ArtNames.h"
#include "art/ProceduralSounds.h"
#include "content/player/SurvivorHud.h"
#include "content/player/SurvivorTuning.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "player/CameraFollow.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "player/PlayerShoot.h"
#include "player/ShotController.h"
#include "player/ShotSoundController.h"
#include "player/Weapon.h"
#include "player/WeaponDefinition.h"

namespace {

// --- Weapons ---

// A glowing bolt that flies where it is sent and reports its hits.
engine::GameObject* buildShotTemplate(engine::World& world, const WeaponTuning& tuning) {
    engine::GameObject* shot = world.createTemplate(std::string(tuning.name) + "Shot");
    shot->setTag("Shot");
    shot->transform().setLocalScale(engine::Vector3{SHOT_SCALE});
    auto* body = shot->addComponent<engine::Rigidbody>();
    // Kinematic and a trigger: physics forces do not move the bolt, and it reports what it
    // overlaps without pushing it.
    body->isKinematic = true;
    auto* sphere = shot->addComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    // The collider's radius is scaled along with the object, so dividing by the scale keeps
    // SHOT_RADIUS a world size. With a scale of 0.5 and a wanted radius of 0.2, the local value is
    // 0.4.
    sphere->radius = SHOT_RADIUS / SHOT_SCALE;
    shot->addComponent<engine::MeshRenderer>(std::string(art::SHOT),
                                             engine::Material(tuning.shotColor));
    auto* fireSound = shot->addComponent<engine::AudioSource>();
    fireSound->setClip(art::sounds::clip(tuning.shotSound));
    // Each shot made from the template sounds as it wakes, so no code has to start the firing
    // sound.
    fireSound->playOnAwake = true;
    // The hit sound has a source of its own, as the shot's source already carries the firing clip.
    // The child's name comes from ShotSoundController, so both sides agree on it.
    engine::GameObject* hitSound = world.createObject(ShotSoundController::HIT_SOUND_CHILD, shot);
    hitSound->addComponent<engine::AudioSource>()->setClip(
        art::sounds::clip(art::sounds::SHOT_HIT));
    shot->addComponent<ShotController>();
    shot->addComponent<ShotSoundController>();
    shot->addComponent<SceneObjectCleaner>();
    return shot;
}

// Turns one row of the tuning table into a Weapon on a child of the registry. The template is made
// per weapon because bolt colour and firing sound differ, and the same picture serves as both of
// the weapon's images.
std::shared_ptr<Weapon> buildWeapon(engine::World& world, engine::GameObject* registry,
                                    const WeaponTuning& tuning) {
    engine::GameObject* entry = world.createObject(std::string(tuning.name), registry);
    auto* weapon = entry->addComponent<Weapon>();
    weapon->weaponName = tuning.name;
    weapon->weaponDescription = tuning.description;
    weapon->ammoSize = tuning.ammoSize;
    weapon->accuracy = tuning.accuracy;
    weapon->damage = tuning.damage;
    weapon->fireRate = tuning.fireRate;
    weapon->reloadTime = tuning.reloadTime;
    weapon->weaponType = tuning.type;
    weapon->weaponDrawingImage = tuning.picture;
    weapon->weaponImage = tuning.picture;
    weapon->heldModel = tuning.heldModel;
    weapon->ammoBoxMaterial = engine::Material(tuning.boxColor);
    weapon->shot = buildShotTemplate(world, tuning);
    return engine::sharedFrom(weapon);
}

// --- The survivor ---

// Standing, the four walks chosen by the four bools, and the four falls of the death triggers.
std::shared_ptr<const engine::AnimatorController> survivorAnimation() {
    // Built on the first call and shared by later ones; the const type keeps callers from altering
    // the shared graph.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        using engine::Motion;
        struct Walk {
            const char* state;
            const char* parameter;
            Motion motion;
        };
        const Walk walks[] = {{"runForward", "isForward", Motion::MOVE_FORWARD},
                              {"runBackward", "isBackward", Motion::MOVE_BACKWARD},
                              {"runLeft", "isLeft", Motion::MOVE_LEFT},
                              {"runRight", "isRight", Motion::MOVE_RIGHT}};
        // The four falls: backward, forward, to the left, to the right.
        const Motion falls[] = {Motion::DIE_BACKWARD, Motion::DIE_FORWARD, Motion::DIE_LEFT,
                                Motion::DIE_RIGHT};
        for (const Walk& walk : walks)
            c->addBool(walk.parameter);
        for (int n = 1; n <= 4; ++n)
            c->addTrigger("death" + std::to_string(n));
        c->addState({.name = "idle", .clip = "survivorIdle", .length = 2.0});
        for (const Walk& walk : walks) {
            c->addState(
                {.name = walk.state, .clip = walk.state, .length = 0.5, .motion = walk.motion});
        }
        // One name serves as trigger, state and clip. For n = 2 that is "death2", which plays
        // falls[1], the fall forward. The state does not loop, so a fall is not repeated.
        for (int n = 1; n <= 4; ++n) {
            const std::string name = "death" + std::to_string(n);
            c->addState(
                {.name = name, .clip = name, .length = 1.2, .loop = false, .motion = falls[n - 1]});
            // No source state is named, unlike in the transitions below: a fall is not tied to
            // what the survivor was doing.
            c->addTransition({.to = name, .conditions = {{name}}});
        }
        // Between standing and the walks: the walk whose bool is set, or standing when none.
        const char* locomotion[] = {"idle", "runForward", "runBackward", "runLeft", "runRight"};
        // Five sources by four walks, less the four that would lead to themselves, make 16
        // transitions. Walks therefore change directly into each other without passing through
        // standing.
        for (const char* from : locomotion) {
            for (const Walk& walk : walks) {
                // Converted to a string so that the characters are compared and not the two
                // pointers.
                if (std::string(from) == walk.state) continue;
                c->addTransition(
                    {.from = from, .to = walk.state, .conditions = {{walk.parameter}}});
            }
        }
        // Standing requires all four bools to be off, the walk's own included. If just its own
        // were tested, a change from forward to left could go through "idle" although "isLeft" is
        // set.
        for (const Walk& walk : walks) {
            std::vector<engine::AnimatorConditionDef> still;
            for (const Walk& other : walks) {
                still.push_back({other.parameter, engine::AnimatorConditionMode::IF_NOT});
            }
            c->addTransition({.from = walk.state, .to = "idle", .conditions = still});
        }
        return c;
    }();
    return controller;
}

// The position comes from the START_POSITION constant, not from the survivor's transform, so it
// does not matter whether the survivor has woken or moved. Looking along the negated offset aims
// the camera back at that point: an offset of (0, 10, -5) gives the direction (0, -10, 5).
engine::GameObject* buildCamera(engine::World& world, engine::GameObject* playfield,
                                engine::GameObject* survivor) {
    engine::GameObject* camera = world.createObject("Main Camera", playfield);
    camera->setActive(false);  // starts once it is placed and aimed
    camera->transform().setPosition(PlayerController::START_POSITION + CAMERA_OFFSET);
    camera->transform().setRotation(engine::lookRotation(-CAMERA_OFFSET));
    camera->addComponent<engine::Camera>()->fieldOfView = CAMERA_FIELD_OF_VIEW;
    camera->addComponent<CameraFollow>()->target = &survivor->transform();
    camera->setActive(true);
    return camera;
}

}  // namespace

engine::GameObject* buildWeaponRegistry(engine::World& world, engine::GameObject* parent) {
    engine::GameObject* registry = world.createObject("WeaponDefinition", parent);
    registry->setActive(false);  // the registry wakes with its list filled
    auto* definition = registry->addComponent<WeaponDefinition>();
    // The tuning table's order becomes the order of weaponList. The entries are children of the
    // inactive registry, so they wait with it until it is switched on.
    for (const WeaponTuning& tuning : WEAPON_TUNING) {
        definition->weaponList.push_back(buildWeapon(world, registry, tuning));
    }
    registry->setActive(true);
    return registry;
}

SurvivorParts buildSurvivor(engine::World& world, engine::GameObject* playfield,
                            engine::GameObject* hudCanvas) {
    SurvivorParts parts;
    engine::GameObject* survivor = world.createObject("Player", playfield);
    survivor->setActive(false);  // its components wake once they are wired
    survivor->setTag("Player");
    // Where every game starts: the camera is placed from here before the survivor wakes.
    survivor->transform().setPosition(PlayerController::START_POSITION);
    parts.survivor = survivor;

    auto* body = survivor->addComponent<engine::Rigidbody>();
    body->mass = SURVIVOR_MASS;
    auto* capsule = survivor->addComponent<engine::CapsuleCollider>();
    capsule->radius = SURVIVOR_CAPSULE_RADIUS;
    capsule->height = SURVIVOR_CAPSULE_HEIGHT;
    // Raised by half its height, the capsule stands on the object's origin: a height of 1.8 puts
    // the centre at 0.9 and the bottom at 0.
    capsule->center = {0.0f, SURVIVOR_CAPSULE_HEIGHT * 0.5f, 0.0f};
    auto* animator = survivor->addComponent<engine::Animator>(survivorAnimation());
    survivor->addComponent<engine::MeshRenderer>(std::string(art::SURVIVOR));
    // Footsteps, gun and hurt voice each get a source on a different object, so one sound need not
    // cut off another.
    auto* footsteps = survivor->addComponent<engine::AudioSource>();

    engine::GameObject* spawn = world.createObject("ShotSpawn", survivor);
    spawn->transform().setLocalPosition(SHOT_SPAWN_OFFSET);
    auto* gunSound = spawn->addComponent<engine::AudioSource>();

    // Has to come before the components below, which read the joysticks, gauges, texts and reload
    // button it puts into parts.
    buildSurvivorHud(world, hudCanvas, parts);

    auto* controller = survivor->addComponent<PlayerController>();
    controller->anim = animator;
    controller->movementController = parts.movementJoystick;
    controller->lookDirectionController = parts.aimJoystick;
    controller->runningAudio = art::sounds::clip(art::sounds::FOOTSTEPS);
    controller->deathAudio = art::sounds::clip(art::sounds::PLAYER_DEATH);
    controller->audioSource = footsteps;
    controller->boundsMin = SURVIVOR_AREA_MIN;
    controller->boundsMax = SURVIVOR_AREA_MAX;

    auto* shoot = survivor->addComponent<PlayerShoot>();
    shoot->shotSpawn = &spawn->transform();
    // The same joystick that PlayerController turns by: one stick both aims and fires, with the
    // threshold as the shooting setting.
    shoot->lookDirectionController = parts.aimJoystick;
    shoot->vectorShootThreshold = SURVIVOR_SHOOT_THRESHOLD;
    shoot->numOfBulletsText = parts.ammoText;
    shoot->ammoImage = parts.ammoGauge;
    shoot->ammoPorgressImage = parts.shotGauge;
    shoot->emptyShotAudio = art::sounds::clip(art::sounds::EMPTY_CLICK);
    shoot->reloadAmmoAudio = art::sounds::clip(art::sounds::RELOAD);
    shoot->audioSource = gunSound;
    parts.reloadButton->onClick.addListener([shoot] { shoot->reloadAmmo(); });

    auto* health = survivor->addComponent<PlayerHealth>();
    health->healthBar = parts.healthBar;
    health->damageImage = parts.damageOverlay;
    // The overlay's alpha as the HUD built it is kept as a number of its own, so it stays known
    // when the image's colour changes.
    health->damageImageAlpha = parts.damageOverlay->color.a;
    engine::GameObject* voice = world.createObject("HurtVoice", survivor);
    health->hurtSource = voice->addComponent<engine::AudioSource>();
    health->hurtAudio = art::sounds::clip(art::sounds::PLAYER_HURT);

    survivor->setActive(true);
    parts.controller = controller;
    parts.shoot = shoot;
    parts.health = health;
    // The display was made with the HUD, before these components existed, so its references can be
    // filled in only now.
    parts.display->controller = controller;
    parts.display->shoot = shoot;
    parts.display->health = health;
    parts.camera = buildCamera(world, playfield, survivor);
    return parts;
}
