/*
 * Switches between the main and pause menus on the screen stack and passes their buttons' presses
 * to the application controller. awake looks that controller up before showing the main menu, and
 * most handlers rely on it having been found. Quitting and leaving a game go through a
 * confirmation, whose callback does the actual work.
 */
#include "app/MenuController.h"

#include "app/AppController.h"
#include "app/LeaderboardsController.h"
#include "app/PopupMessageManager.h"
#include "app/ScreenStack.h"
#include "engine/Application.h"
#include "engine/Wiring.h"

void MenuController::awake() {
    if (engine::GameObject* app = world().findWithTag("AppController")) {
        appController = app->getComponent<AppController>();
    }
    activateMainMenu();
}

void MenuController::activateMainMenu() {
    // Both references are checked before anything changes, so a missing one leaves the screens as
    // they were.
    if (!engine::wired(mainMenu, "MenuController.mainMenu") ||
        !engine::wired(pauseMenu, "MenuController.pauseMenu")) {
        return;
    }
    ScreenStack::hide(pauseMenu);
    // Has to come before the main menu is shown, or the menu would be closed along with the rest.
    if (ScreenStack::Instance != nullptr) ScreenStack::Instance->closeAll();
    // Going back from the main menu asks before quitting.
    ScreenStack::show(mainMenu, [this] { onExitMenuClicked(); });
}

void MenuController::activatePauseMenu() {
    if (!engine::wired(mainMenu, "MenuController.mainMenu") ||
        !engine::wired(pauseMenu, "MenuController.pauseMenu")) {
        return;
    }
    ScreenStack::hide(mainMenu);
    // Going back from the pause menu resumes the game.
    ScreenStack::show(pauseMenu, [this] { onReturnGameClicked(); });
}

void MenuController::onSurvivalMenuClicked() {
    appController->startSurvivalGame();
}

void MenuController::onMerketMenuClicked() {
    appController->openMarketMenu();
}

void MenuController::onFameOfGloryMenuClicked() {
    if (engine::wired(leaderboards, "MenuController.leaderboards"))
        leaderboards->showLeaderBoards();
}

void MenuController::onEpisodeMenuClicked() {
    appController->openEpisodeMenu();
}

void MenuController::onOptionsMenuClicked() {
    appController->openOptionsMenu();
}

// Reached from the exit button and from going back in the main menu, so both ask the same
// question.
void MenuController::onExitMenuClicked() {
    PopupMessageManager::Instance->showConfirmationMessage("Are you sure you want to Quit?",
                                                           [this] { quit(); });
}

void MenuController::quit() {
    engine::Application::quit();
}

// Also the pause menu's back action, so the button and going back resume the game the same way.
void MenuController::onReturnGameClicked() {
    appController->unpauseGame();
}

void MenuController::onReturnMainMenuClicked() {
    PopupMessageManager::Instance->showConfirmationMessage(
        "This will end your current game. Are you sure you to return Main Menu?",
        [this] { returnToMainMenufromPauseMenu(); });
}

void MenuController::returnToMainMenufromPauseMenu() {
    appController->openMainMenu();
}
