/*
 * Opens the weapons panel and plays the unlock of a weapon the profile lacks. openWeaponPanel
 * shows the screen, calls openNewWeapon if needed and binds the buttons' clicks on the first
 * opening. openNewWeapon starts three independent routines, for the flash, the picture change and
 * the announcement, and records the weapon in the profile without waiting for them. Cutting the
 * animation short therefore does not lose the weapon.
 */
#include "market/WeaponsPanelController.h"

#include <vector>

#include "core/PopupService.h"
#include "core/ScreenService.h"
#include "engine/Wiring.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "market/WeaponDetailPanelController.h"
#include "market/WeaponsPanelButtonController.h"
#include "player/WeaponDefinition.h"
#include "progress/GameData.h"
#include "progress/OnlineManager.h"

namespace {
constexpr double STEP_SECONDS = 0.1;
constexpr double CARD_DELAY = 3.0;  // seconds after the last fanfare

// The colour comes by value, so the caller's base colour keeps its own alpha and each step changes
// opacity alone.
void setAlpha(engine::Image* image, engine::Color c, float alpha) {
    c.a = alpha;
    image->color = c;
}
}  // namespace

void WeaponsPanelController::openWeaponPanel(progress::WeaponType weaponType) {
    if (!engine::wired(weaponPanelCanvas, "WeaponsPanelController.weaponPanelCanvas") ||
        progress::GameData::loadedGame == nullptr) {
        return;
    }
    ScreenService::show(weaponPanelCanvas, [this] { closeWeaponPanel(); });
    if (!progress::GameData::loadedGame->weapons->hasWeapon(weaponType)) openNewWeapon(weaponType);
    if (!isListenerInitialized) setWeaponClickListeners();
}

void WeaponsPanelController::closeWeaponPanel() {
    if (!engine::wired(weaponPanelCanvas, "WeaponsPanelController.weaponPanelCanvas")) return;
    ScreenService::hide(weaponPanelCanvas);
}

// Expects a loaded profile, which openWeaponPanel has checked; another caller must check it first.
void WeaponsPanelController::openNewWeapon(progress::WeaponType weaponType) {
    WeaponsPanelButtonController* b = getWeapon(weaponType);
    // Without a button for the weapon nothing is unlocked, not even in the profile; NONE also ends
    // here unless a button carries it.
    if (b == nullptr) return;
    if (engine::Image* background = b->backgroundImage()) startRoutine(flashImage(background));
    startRoutine(activateWeaponInScene(b));
    startRoutine(openWeaponDetailPanel(b));
    progress::GameData::loadedGame->weapons->addWeapon(b->weaponType);
    // Comes after addWeapon, so the profile already holds the weapon when the result is submitted.
    if (OnlineManager::Instance != nullptr) OnlineManager::Instance->submitGameResult();
}

void WeaponsPanelController::setWeaponClickListeners() {
    // The flag prevents a second binding, which would make one click open the card twice.
    isListenerInitialized = true;
    std::vector<WeaponsPanelButtonController*> buttons;
    gameObject().getComponentsInChildren(buttons, true);
    for (WeaponsPanelButtonController* weapon : buttons) {
        auto* button = weapon->gameObject().getComponent<engine::Button>();
        if (button == nullptr) continue;
        // Decided at the click, so a weapon unlocked later opens its card too.
        button->onClick.addListener([this, weapon] {
            if (weapon->isWeaponUnlocked()) openWeaponDetailPanel(weapon->weaponType);
        });
    }
}

// This overload opens the card at once; the one taking a button is the timed routine that ends by
// calling this one.
void WeaponsPanelController::openWeaponDetailPanel(progress::WeaponType weaponType) {
    if (!engine::wired(weaponDetailPanelController,
                       "WeaponsPanelController.weaponDetailPanelController")) {
        return;
    }
    weaponDetailPanelController->openWeaponDetailPanel(weaponType);
}

WeaponsPanelButtonController* WeaponsPanelController::getWeapon(
    progress::WeaponType weaponType) const {
    std::vector<WeaponsPanelButtonController*> buttons;
    gameObject().getComponentsInChildren(buttons, true);
    for (WeaponsPanelButtonController* button : buttons) {
        // If two buttons carry the same weapon, the first one found is used for the unlock.
        if (button->weaponType == weaponType) return button;
    }
    return nullptr;
}

engine::AudioSource* WeaponsPanelController::audioSource() const {
    return gameObject().getComponent<engine::AudioSource>();
}

engine::Routine WeaponsPanelController::flashImage(engine::Image* image) {
    // Read once before the first change, so the pulses do not build on an already faded colour.
    const engine::Color c = image->color;
    float alpha = 1.0f;
    for (int pulse = 0; pulse < FLASH_PULSES; ++pulse) {
        // Steps of 0.1 are not exact in floating point, so the loops compare with < and > rather
        // than wait for an exact 0.5 or 1.
        while (alpha > 0.5f) {
            alpha -= 0.1f;
            setAlpha(image, c, alpha);
            co_await engine::waitSeconds(STEP_SECONDS);
        }
        while (alpha < 1.0f) {
            alpha += 0.1f;
            setAlpha(image, c, alpha);
            co_await engine::waitSeconds(STEP_SECONDS);
        }
    }
}

engine::Routine WeaponsPanelController::activateWeaponInScene(
    WeaponsPanelButtonController* newWeapon) {
    engine::Image* picture = newWeapon->weaponImage;
    if (picture == nullptr) co_return;
    const engine::Color c = picture->color;
    float alpha = 0.9f;
    while (alpha > 0.0f) {
        setAlpha(picture, c, alpha);
        co_await engine::waitSeconds(STEP_SECONDS);
        alpha -= 0.1f;
    }
    // Swapped when the fade has run down, so the player does not see the picture jump from locked
    // to owned.
    newWeapon->showWeapon();
    // alpha carries on from where the fade-out stopped, at about 0.
    while (alpha < 1.0f) {
        alpha += 0.1f;
        setAlpha(picture, c, alpha);
        co_await engine::waitSeconds(STEP_SECONDS);
    }
}

engine::Routine WeaponsPanelController::openWeaponDetailPanel(
    WeaponsPanelButtonController* newWeapon) {
    const progress::WeaponType weaponType = newWeapon->weaponType;
    const std::shared_ptr<Weapon> weapon = WeaponDefinition::Instance != nullptr
                                               ? WeaponDefinition::Instance->getWeapon(weaponType)
                                               : nullptr;
    // Only the text depends on the popup service and the registry entry; the fanfare and the card
    // follow without it.
    if (PopupService::Instance != nullptr && weapon != nullptr) {
        PopupService::Instance->showPopupTextMessage(UNLOCKED_TEXT + weapon->weaponName,
                                                     UNLOCKED_TEXT_HOLD, nullptr);
    }
    engine::AudioSource* source = audioSource();
    if (source != nullptr) source->setClip(weaponOpenedClip);
    for (int play = 0; play < FANFARE_PLAYS; ++play) {
        if (source != nullptr) source->play();  // each play starts the fanfare again
        co_await engine::waitSeconds(STEP_SECONDS);
    }
    co_await engine::waitSeconds(CARD_DELAY);
    // Reached after 7 x 0.1 + 3.0 = 3.7 seconds, while the button's background is still flashing.
    openWeaponDetailPanel(weaponType);
}
