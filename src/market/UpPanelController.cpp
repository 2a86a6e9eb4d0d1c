/*
 * Copies the profile's two wallets into the top bar and picks the plus sign's colour on each
 * update, skipping any reference that is unset.
 */
#include "market/UpPanelController.h"

#include "engine/NumberFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"

void UpPanelController::update() {
    if (progress::GameData::loadedGame != nullptr) {
        const engine::NumberFormat& format = engine::NumberFormat::current();
        if (coinText != nullptr)
            coinText->text = format.grouped(progress::GameData::loadedGame->numOfGold);
        if (crystalText != nullptr) {
            crystalText->text = format.grouped(progress::GameData::loadedGame->numOfCrystal);
        }
    }
    if (crystalPlusImageGraphic != nullptr) {
        // The function is tested before the call because calling an empty std::function throws.
        crystalPlusImageGraphic->color = isAdsReady && isAdsReady() ? activeColor : passiveColor;
    }
}
