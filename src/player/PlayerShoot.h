#pragma once
// The survivor's firing. Pushing the right joystick beyond a threshold fires the weapon in
// hand at its rate, along the survivor's heading: the first shot of a burst straight, then
// alternately to either side by a random spread that grows as accuracy falls. It keeps the
// magazine, clicks when it is empty, reloads on the reload button and shows the rounds left
// and two gauges on the game screen.

#include <memory>

#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "player/Weapon.h"

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine
class PlayerController;
class TouchController;

class PlayerShoot : public engine::ComponentT<PlayerShoot> {
  public:
    // --- Scene references and tuning ---
    engine::Transform* shotSpawn = nullptr;  // shots appear here; its parent faces the target
    std::shared_ptr<Weapon> weapon;          // the weapon in use; set at game start
    TouchController* lookDirectionController = nullptr;  // right joystick
    double nextShotTime = 0.0;  // game time, seconds, after which the next shot may leave
    PlayerController* controller = nullptr;  // on this object, found at creation
    float vectorShootThreshold = 0.6f;  // the aim's length must exceed this to fire (0 to 1.414)
    engine::Text* numOfBulletsText = nullptr;    // rounds left, or "∞"
    engine::Image* ammoImage = nullptr;          // magazine gauge
    engine::Image* ammoPorgressImage = nullptr;  // time to the next shot, and the reload
    std::shared_ptr<const engine::AudioClip> emptyShotAudio;   // click of an empty magazine
    std::shared_ptr<const engine::AudioClip> reloadAmmoAudio;  // the reload sound
    engine::AudioSource* audioSource = nullptr;  // plays both clips; not the footsteps' source

    // --- Magazine ---
    int numOfBullets = 10;            // rounds left
    int maxNumOfBulletsOnImage = 20;  // rounds that fill the magazine gauge
    bool isInfiniteAmmo = false;      // rounds are not counted
    bool isReloading = false;         // a reload is running
    int shootDeviation = 0;           // spread side of the next shot: 0 none, +1 or -1

    // --- Hooks ---
    void awake() override;
    void update() override;

    // --- Operations ---
    // A new game: effects volume from the profile, no reload left over from the last game
    // (one cut short when the game scene was hidden), then setWeapon.
    void initializeGameData(std::shared_ptr<Weapon> newWeapon);
    // Takes the weapon with a full magazine and shows its picture on the game screen. Neither
    // the time of the next shot nor a running reload changes.
    void setWeapon(std::shared_ptr<Weapon> newWeapon);
    bool isShooting() const;  // the aim is pushed beyond vectorShootThreshold
    void setInfiniteAmmo(bool isInfinite) { isInfiniteAmmo = isInfinite; }
    // Starts a reload unless one is running: the magazine is full at once, firing waits until
    // the reload sound has played through, with a pause of reloadTime - 2 s in its middle.
    void reloadAmmo();
    progress::WeaponType getActiveWeapon() const {
        return weapon ? weapon->weaponType : progress::WeaponType::NONE;
    }

  private:
    void fire(double now);
    engine::Routine reloading();

    engine::RoutineHandle reload_;  // the running reload, if any
};
