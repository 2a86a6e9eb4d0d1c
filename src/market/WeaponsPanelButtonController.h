#pragma once
// One weapon's button on the weapons panel: the weapon's picture and name once the profile owns
// it, the locked look (the scene's picture, no name) while it does not.

#include "engine/World.h"
#include "engine/ui/Color.h"
#include "progress/WeaponType.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class WeaponsPanelButtonController : public engine::ComponentT<WeaponsPanelButtonController> {
  public:
    // --- Scene references ---
    engine::Text* weaponText = nullptr;    // the weapon's name; empty while locked
    engine::Image* weaponImage = nullptr;  // the weapon's picture, or the locked look
    progress::WeaponType weaponType = progress::WeaponType::NONE;  // set in the scene

    // --- Hooks ---
    void awake() override;     // remembers the scene's look, then shows the owned or locked one
    void onEnable() override;  // shows the look that fits the profile now, fully opaque

    // --- Queries ---
    // The weapon is a real one and the profile owns it.
    bool isWeaponUnlocked() const;
    // The button's own picture, its background: the one that flashes at an unlock.
    engine::Image* backgroundImage() const;

    // Shows the registry weapon's picture and name.
    void showWeapon();

  private:
    // The owned look, or the scene's locked look; the unlock's fades leave no colour behind.
    void refreshLook();

    bool sceneLookKept = false;
    engine::Color sceneBackgroundColor;
    engine::Color scenePictureColor;
};
