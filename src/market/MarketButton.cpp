/*
 * Shows the state of one weapon in the market and starts its purchase. The picture and name are
 * filled in once from the weapon registry, while the owned or locked look is read from the profile
 * each frame. A click leads to the purchase dialog, which receives purchaseDoneMethod as a
 * callback; this class does not add the weapon to the profile until that callback runs.
 */
#include "market/MarketButton.h"

#include "core/PopupService.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "market/MarketPurchase.h"
#include "player/WeaponDefinition.h"
#include "progress/OnlineManager.h"

void MarketButton::start() {
    if (auto* button = gameObject().getComponent<engine::Button>()) {
        // Bound before the registry checks below, so clicks are still handled when the picture and
        // name cannot be filled in.
        button->onClick.addListener([this] { initPurchase(); });
    }
    if (WeaponDefinition::Instance == nullptr) return;
    const std::shared_ptr<Weapon> weapon = WeaponDefinition::Instance->getWeapon(weaponType);
    if (weapon == nullptr) return;
    if (itemImage != nullptr) itemImage->sprite = weapon->weaponImage;
    if (itemName != nullptr) itemName->text = weapon->weaponName;
}

void MarketButton::update() {
    // The two looks are switched as a pair, so neither is touched unless both are set.
    if (lockedItem == nullptr || progressItem == nullptr) return;
    const progress::GameData::WeaponData* owned = weaponData();
    lockedItem->setActive(owned == nullptr);
    progressItem->setActive(owned != nullptr);
    if (owned != nullptr && progressImage != nullptr) {
        // The cast makes this a floating-point division: level 3 of 5 fills 0.6 of the gauge.
        progressImage->setFillAmount(static_cast<float>(owned->ammoLevel) /
                                     progress::GameData::WeaponData::maxAmmoLevel);
    }
}

const progress::GameData::WeaponData* MarketButton::weaponData() const {
    if (progress::GameData::loadedGame == nullptr) return nullptr;
    return progress::GameData::loadedGame->weapons->getWeapon(weaponType);
}

void MarketButton::initPurchase() {
    const progress::GameData::WeaponData* owned = weaponData();
    // Checked before the dialog opens, so a weapon at its highest level gets a message and no
    // purchase is started.
    if (owned != nullptr && owned->ammoLevel >= progress::GameData::WeaponData::maxAmmoLevel) {
        if (PopupService::Instance != nullptr) {
            PopupService::Instance->showInformationMessage(MAX_LEVEL_MESSAGE, nullptr);
        }
        return;
    }
    if (!engine::wired(marketPurchase, "MarketButton.marketPurchase") ||
        WeaponDefinition::Instance == nullptr) {
        return;
    }
    const std::shared_ptr<Weapon> weapon = WeaponDefinition::Instance->getWeapon(weaponType);
    if (weapon == nullptr) return;
    // The callback captures this button, so the button has to live until the dialog is done with
    // it.
    marketPurchase->startPurchase(weapon->weaponImage, weapon->weaponName,
                                  weapon->weaponDescription, costInGold, costInCrystal,
                                  [this] { return purchaseDoneMethod(); });
}

bool MarketButton::purchaseDoneMethod() {
    if (progress::GameData::loadedGame == nullptr) return false;
    // Added before the submit, so the loaded profile already holds the purchase at that point.
    // Without an online manager the answer is false.
    progress::GameData::loadedGame->weapons->addWeapon(weaponType);
    return OnlineManager::Instance != nullptr && OnlineManager::Instance->submitGameResult();
}
