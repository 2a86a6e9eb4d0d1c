/*
 * Fills a weapon's card from its registry entry and shows or hides it through ScreenService. Each
 * statistic is turned into a share of a full gauge, so that a longer bar means a better weapon.
 */
#include "market/WeaponDetailPanelController.h"

#include <string>

#include "core/ScreenService.h"
#include "engine/Wiring.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/WeaponDefinition.h"

namespace {
void setGauge(engine::Slider* slider, float value) {
    if (slider != nullptr) slider->setValue(value);  // the slider's range [0, 1] clamps it
}
}  // namespace

void WeaponDetailPanelController::openWeaponDetailPanel(progress::WeaponType weaponType) {
    if (!engine::wired(weaponDetailPanel, "WeaponDetailPanelController.weaponDetailPanel")) return;
    // Filled before it is shown, so the card does not open with the previous weapon's values.
    setPanelWeapon(weaponType);
    ScreenService::show(weaponDetailPanel, [this] { closeWeaponDetailPanel(); });
}

void WeaponDetailPanelController::closeWeaponDetailPanel() {
    if (!engine::wired(weaponDetailPanel, "WeaponDetailPanelController.weaponDetailPanel")) return;
    ScreenService::hide(weaponDetailPanel);
}

void WeaponDetailPanelController::setPanelWeapon(progress::WeaponType weaponType) {
    if (WeaponDefinition::Instance == nullptr) return;
    const std::shared_ptr<Weapon> w = WeaponDefinition::Instance->getWeapon(weaponType);
    // A weapon without a registry entry leaves the card's contents as they were.
    if (w == nullptr) return;
    if (nameText != nullptr) nameText->text = w->gameObject().name();
    if (weaponImage != nullptr) weaponImage->sprite = w->weaponImage;
    if (ammoText != nullptr) ammoText->text = std::to_string(w->ammoSize);
    setGauge(accuracySlider, static_cast<float>(w->accuracy) / 100.0f);
    setGauge(damageSlider, static_cast<float>(w->damage) / FULL_DAMAGE);
    // Seconds are turned round because less is better: a fire rate of 0.25 gives 0.75.
    setGauge(fireRateSlider, 1.0f - w->fireRate);
    // A reload of 2 seconds gives (5 - 2) / 5 = 0.6; one of 7 gives -0.4, which the slider clamps
    // to 0.
    setGauge(reloadTimeSlider, (LONGEST_RELOAD - w->reloadTime) / LONGEST_RELOAD);
}
