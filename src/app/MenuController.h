#pragma once
// The main menu and the pause menu, and their buttons' handlers.

#include "engine/World.h"

class AppController;

class MenuController : public engine::ComponentT<MenuController> {
  public:
    // --- Scene references ---
    AppController* appController = nullptr;   // found at creation
    engine::GameObject* mainMenu = nullptr;   // inside the menu scene
    engine::GameObject* pauseMenu = nullptr;  // inside the menu scene

    void awake() override;  // finds the application controller, shows the main menu

    void activateMainMenu();
    void activatePauseMenu();

    // --- Main menu ---
    void onSurvivalMenuClicked();
    void onOptionsMenuClicked();
    void onExitMenuClicked();  // asks before quitting
    void quit();

    // --- Pause menu ---
    void onReturnGameClicked();
    void onReturnMainMenuClicked();  // asks before leaving the game
    void returnToMainMenufromPauseMenu();
};
