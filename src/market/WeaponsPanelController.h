#pragma once
// The weapons panel: the weapons the player has, and the announcement of a newly won one. When
// it is opened for a weapon the profile does not own, it unlocks it: the profile gets the
// weapon and is saved at once, the weapon's button flashes, its locked look gives way to the
// weapon's picture and name, "Weapon Unlocked" with the name fades in and out to a fanfare, and
// 3.7 seconds later the weapon's detail card opens. Every owned weapon's button opens its card,
// whenever it was unlocked.
//
// The component sits on the panel's screen, so closing the panel ends a running unlock's
// routines; the buttons show the right look again at the next opening.

#include <memory>
#include <string>

#include "engine/World.h"
#include "progress/WeaponType.h"

namespace engine {
struct AudioClip;
class AudioSource;
class Image;
}  // namespace engine
class WeaponDetailPanelController;
class WeaponsPanelButtonController;

class WeaponsPanelController : public engine::ComponentT<WeaponsPanelController> {
  public:
    static constexpr const char* UNLOCKED_TEXT = "Weapon Unlocked\n";  // then the weapon's name
    static constexpr float UNLOCKED_TEXT_HOLD = 1.0f;  // seconds the text stays at full
    static constexpr int FANFARE_PLAYS = 7;            // 0.1 second apart
    static constexpr int FLASH_PULSES = 30;            // of 1 second each

    // --- Scene references ---
    engine::GameObject* weaponPanelCanvas = nullptr;            // the panel's screen (this object)
    std::shared_ptr<const engine::AudioClip> weaponOpenedClip;  // the fanfare
    WeaponDetailPanelController* weaponDetailPanelController = nullptr;
    bool isListenerInitialized = false;  // the buttons' clicks are bound

    // --- Operations ---
    // Opens the panel on the screen stack (going back closes it); unlocks `weaponType` when the
    // profile does not own it. An owned weapon, or NONE, only opens the panel.
    void openWeaponPanel(progress::WeaponType weaponType);
    void closeWeaponPanel();  // the panel's close button
    // Unlocks the weapon of a button under the panel; nothing when no button has that weapon.
    void openNewWeapon(progress::WeaponType weaponType);
    // Binds every weapon button's click, once: an owned weapon's opens its detail card, a
    // locked one's does nothing.
    void setWeaponClickListeners();
    void openWeaponDetailPanel(progress::WeaponType weaponType);
    // The first weapon button under the panel, active or not, of that weapon; none if none.
    WeaponsPanelButtonController* getWeapon(progress::WeaponType weaponType) const;

  private:
    // --- Routines of an unlock (game time) ---
    // Thirty pulses of the button's background: five steps of 0.1 down to half opacity and
    // five back up, 0.1 second each.
    engine::Routine flashImage(engine::Image* image);
    // The locked picture fades out over a second, becomes the weapon's picture and name, and
    // fades back in over a second.
    engine::Routine activateWeaponInScene(WeaponsPanelButtonController* newWeapon);
    // The unlocked text, seven fanfares 0.1 second apart, then 3 seconds, then the card.
    engine::Routine openWeaponDetailPanel(WeaponsPanelButtonController* newWeapon);

    engine::AudioSource* audioSource() const;  // the panel's own source
};
