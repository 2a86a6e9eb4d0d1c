/*
 * Switches a weapon button between its owned and locked look. awake stores the scene's colours,
 * and refreshLook puts them back on each enabling before it asks the profile which look applies.
 */
#include "market/WeaponsPanelButtonController.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/WeaponDefinition.h"
#include "progress/GameData.h"

void WeaponsPanelButtonController::awake() {
    if (engine::Image* background = backgroundImage()) sceneBackgroundColor = background->color;
    if (weaponImage != nullptr) scenePictureColor = weaponImage->color;
    sceneLookKept = true;
    refreshLook();
}

void WeaponsPanelButtonController::onEnable() {
    // Before awake has run, the stored colours are only defaults, and painting them would lose the
    // scene's look.
    if (sceneLookKept) refreshLook();
}

bool WeaponsPanelButtonController::isWeaponUnlocked() const {
    // The null test has to come before the profile is read.
    return weaponType != progress::WeaponType::NONE && progress::GameData::loadedGame != nullptr &&
           progress::GameData::loadedGame->weapons->hasWeapon(weaponType);
}

engine::Image* WeaponsPanelButtonController::backgroundImage() const {
    return gameObject().getComponent<engine::Image>();
}

void WeaponsPanelButtonController::showWeapon() {
    if (WeaponDefinition::Instance == nullptr) return;
    const std::shared_ptr<Weapon> weapon = WeaponDefinition::Instance->getWeapon(weaponType);
    if (weapon == nullptr) return;
    if (weaponImage != nullptr) weaponImage->sprite = weapon->weaponImage;
    if (weaponText != nullptr) weaponText->text = weapon->weaponName;
}

void WeaponsPanelButtonController::refreshLook() {
    // An unlock cut short can leave either image half transparent, so both colours are restored
    // whichever look follows.
    if (engine::Image* background = backgroundImage()) background->color = sceneBackgroundColor;
    if (weaponImage != nullptr) weaponImage->color = scenePictureColor;
    if (isWeaponUnlocked()) {
        showWeapon();
    } else if (weaponText != nullptr) {
        weaponText->text = "";
    }
}
