#pragma once
// The detail card of a weapon on the weapons panel: its name, picture, magazine and four
// gauges (accuracy, damage, fire rate, reload time) from the registry's base statistics.

#include "engine/World.h"
#include "progress/WeaponType.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

class WeaponDetailPanelController : public engine::ComponentT<WeaponDetailPanelController> {
  public:
    // Statistics that fill a gauge: damage of 60 and more is full; a fire rate of 1 second
    // and more and a reload of 5 seconds and more are empty.
    static constexpr float FULL_DAMAGE = 60.0f;
    static constexpr float LONGEST_RELOAD = 5.0f;  // seconds

    // --- Scene references ---
    engine::GameObject* weaponDetailPanel = nullptr;  // the card
    engine::Text* nameText = nullptr;
    engine::Image* weaponImage = nullptr;
    engine::Text* ammoText = nullptr;
    engine::Slider* accuracySlider = nullptr;  // each in [0, 1]
    engine::Slider* damageSlider = nullptr;
    engine::Slider* fireRateSlider = nullptr;
    engine::Slider* reloadTimeSlider = nullptr;

    // --- Operations ---
    // Fills the card for the weapon and opens it on the screen stack; going back closes it.
    void openWeaponDetailPanel(progress::WeaponType weaponType);
    void closeWeaponDetailPanel();  // the card's close button
    // The registry entry's object name, its picture, its base magazine, accuracy / 100,
    // damage / 60, 1 - fire rate and (5 - reload time) / 5, each gauge clamped to [0, 1].
    void setPanelWeapon(progress::WeaponType weaponType);
};
