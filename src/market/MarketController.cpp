/*
 * Opens and closes the market window through the screen service and keeps the tab's content in
 * step with its button's picture. Selecting a tab first resets the tabs and buttons, then marks
 * the chosen one, so another tab would have to join both reset methods.
 */
#include "market/MarketController.h"

#include "core/ScreenService.h"
#include "engine/Wiring.h"
#include "engine/ui/Image.h"

void MarketController::start() {
    weaponsButtonClicked();
}

void MarketController::openMarket() {
    if (!engine::wired(market, "MarketController.market")) return;
    // Going back runs the same closeMarket as the close button.
    ScreenService::show(market, [this] { closeMarket(); });
}

void MarketController::closeMarket() {
    if (!engine::wired(market, "MarketController.market")) return;
    ScreenService::hide(market);
}

void MarketController::weaponsButtonClicked() {
    // Both references are checked before anything changes, because the helpers below use them
    // unchecked.
    if (!engine::wired(weaponsTab, "MarketController.weaponsTab") ||
        !engine::wired(weaponsButton, "MarketController.weaponsButton")) {
        return;
    }
    disableAllTabs();
    disableAllButtons();
    weaponsTab->setActive(true);
    activateButton(weaponsButton);
}

void MarketController::disableAllTabs() {
    weaponsTab->setActive(false);
}

void MarketController::disableAllButtons() {
    passivateButton(weaponsButton);
}

void MarketController::passivateButton(engine::Image* button) {
    button->sprite = passiveButtonSprite;
}

void MarketController::activateButton(engine::Image* button) {
    button->sprite = activeButtonSprite;
}
