/*
 * Starts a planet with its flag hidden and its button locked, then compares its level with the
 * profile each frame and turns them on when progress allows.
 */
#include "map/PlanetController.h"

#include "engine/ui/Button.h"
#include "progress/Campaign.h"
#include "progress/GameData.h"

void PlanetController::start() {
    if (flag != nullptr) flag->setActive(false);
    button = gameObject().getComponent<engine::Button>();
    if (button != nullptr) button->interactable = false;
}

void PlanetController::update() {
    const progress::GameLevel reached = progress::GameData::loadedGame->achievements->level;
    // The flag needs a later level than the button does: with level 3 reached, planet 2 has its
    // flag, while planet 3 has just a usable button.
    if (flag != nullptr && !flag->activeInHierarchy() && level < reached) flag->setActive(true);
    if (button != nullptr && !button->interactable && reached >= level &&
        progress::lastActiveGameLevel() >= level) {
        button->interactable = true;
    }
}
