#include "player/PlayerShoot.h"

#include <string>

#include "art/FightEffects.h"
#include "core/GameReports.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "player/ShotController.h"
#include "player/TouchController.h"
#include "progress/GameData.h"

namespace {
constexpr float SHOT_SPEED = 20.0f;           // world units per second
constexpr double SHOT_LIFETIME = 3.0;         // seconds of game time before a shot is gone
constexpr float RELOAD_VOLUME_FACTOR = 0.2f;  // the reload sound plays quieter
constexpr double RELOAD_CHECK_SECONDS = 0.1;  // how often a reload looks at its sound
constexpr float RELOAD_PAUSE_FROM = 0.4f;     // part of the reload sound where it holds, from
constexpr float RELOAD_PAUSE_TO = 0.6f;       // ... to
constexpr double RELOAD_SOUND_SECONDS = 2.0;  // reloadTime counts a reload sound this long
const char* const INFINITE_AMMO_TEXT = "\u221e";

}  // namespace

void PlayerShoot::awake() {
    controller = gameObject().getComponent<PlayerController>();
}

void PlayerShoot::initializeGameData(std::shared_ptr<Weapon> newWeapon) {
    if (audioSource != nullptr && progress::GameData::loadedGame != nullptr) {
        audioSource->setVolume(progress::GameData::loadedGame->sfxVolume);
    }
    stopRoutine(reload_);
    isReloading = false;
    setWeapon(std::move(newWeapon));
}

void PlayerShoot::setWeapon(std::shared_ptr<Weapon> newWeapon) {
    weapon = std::move(newWeapon);
    if (weapon == nullptr) return;
    numOfBullets = weapon->ammoSize;
    if (auto* look = gameObject().getComponent<engine::MeshRenderer>())
        look->heldMesh = weapon->heldModel;
    if (GameReports* reports = GameReports::find(world())) {
        reports->updateAmmoWeaponImage(weapon->weaponDrawingImage);
    }
}

bool PlayerShoot::isShooting() const {
    if (lookDirectionController == nullptr) return false;
    return glm::length(lookDirectionController->GetTouchPosition()) > vectorShootThreshold;
}

void PlayerShoot::update() {
    if (isReloading) return;  // the display keeps its last values until the reload ends
    if (numOfBulletsText != nullptr) {
        numOfBulletsText->text = isInfiniteAmmo ? INFINITE_AMMO_TEXT : std::to_string(numOfBullets);
    }
    if (ammoImage != nullptr) {
        ammoImage->setFillAmount(isInfiniteAmmo ? 1.0f
                                                : static_cast<float>(numOfBullets) /
                                                      static_cast<float>(maxNumOfBulletsOnImage));
    }
    if (weapon == nullptr) return;
    const double now = world().time();
    if (ammoPorgressImage != nullptr) {
        ammoPorgressImage->setFillAmount(
            static_cast<float>((weapon->fireRate - (nextShotTime - now)) / weapon->fireRate));
    }
    const bool alive = controller != nullptr && controller->isAlive;
    const bool shooting = isShooting();
    if (alive && shooting && now > nextShotTime) {
        if (numOfBullets > 0 || isInfiniteAmmo) {
            fire(now);
        } else if (audioSource != nullptr && !audioSource->isPlaying()) {
            // One click at a time, again whenever the last one has finished.
            audioSource->setClip(emptyShotAudio);
            audioSource->play();
        }
        return;
    }
    // The first shot of a burst flies straight; from the second on they alternate sides.
    if (shooting && alive && shootDeviation == 0) {
        shootDeviation = 1;
    } else if (!shooting) {
        shootDeviation = 0;
    }
}

void PlayerShoot::fire(double now) {
    nextShotTime = now + weapon->fireRate;
    if (weapon->shot == nullptr || shotSpawn == nullptr) return;
    engine::GameObject* shot = world().instantiate(*weapon->shot, shotSpawn->position(),
                                                   shotSpawn->rotation(), gameObject().parent());
    if (auto* shotController = shot->getComponent<ShotController>()) {
        shotController->hitpoint = weapon->damage;
    }
    const engine::GameObject* aimer = shotSpawn->parent();
    engine::Vector3 direction =
        aimer != nullptr ? aimer->transform().forward() : shotSpawn->forward();
    if (shootDeviation != 0) {
        const float spread = world().random().range(0.0f, weapon->shotDeviation());
        const float angle = spread * static_cast<float>(shootDeviation);
        const engine::Quaternion kick = engine::angleAxis(angle, engine::VECTOR_RIGHT);
        shot->transform().setRotation(shot->transform().rotation() * kick);
        // Only the shot turns: a kick of the survivor's body would stay until the next aim and
        // tilt the shots after it out of the ground plane.
        direction = engine::angleAxis(angle, engine::VECTOR_UP) * direction;
        shootDeviation = -shootDeviation;
    }
    if (auto* body = shot->getComponent<engine::Rigidbody>())
        body->velocity = direction * SHOT_SPEED;
    const engine::ParticleHandle tracer = art::showShot(world(), shotSpawn->position(), direction,
                                                   SHOT_SPEED, static_cast<float>(SHOT_LIFETIME));
    if (auto* shotController = shot->getComponent<ShotController>())
        shotController->tracer = tracer;
    shot->setActive(true);
    world().destroy(shot, SHOT_LIFETIME);
    if (!isInfiniteAmmo) numOfBullets -= 1;
}

void PlayerShoot::reloadAmmo() {
    if (isReloading || weapon == nullptr) return;
    reload_ = startRoutine(reloading());
}

engine::Routine PlayerShoot::reloading() {
    isReloading = true;
    numOfBullets = weapon->ammoSize;
    engine::AudioSource* source = audioSource;
    const float volume = source != nullptr ? source->volume() : 1.0f;
    if (source != nullptr) {
        source->setVolume(volume * RELOAD_VOLUME_FACTOR);
        source->setClip(reloadAmmoAudio);
        source->play();
    }
    bool paused = false;
    while (source != nullptr && source->isPlaying()) {
        const double length = source->clip()->length;
        const float fill = length > 0.0 ? static_cast<float>(source->time() / length) : 1.0f;
        if (ammoPorgressImage != nullptr) ammoPorgressImage->setFillAmount(fill);
        if (!paused && fill >= RELOAD_PAUSE_FROM && fill <= RELOAD_PAUSE_TO) {
            // The hold in the middle of the sound makes the reload last reloadTime.
            paused = true;
            source->pause();
            // The weapon in hand now: a weapon change during a reload keeps the reload going.
            const float reloadTime = weapon != nullptr ? weapon->reloadTime : 0.0f;
            co_await engine::waitSeconds(reloadTime - RELOAD_SOUND_SECONDS);
            source->unPause();
        }
        co_await engine::waitSeconds(RELOAD_CHECK_SECONDS);
    }
    if (source != nullptr) source->setVolume(volume);
    isReloading = false;
}
