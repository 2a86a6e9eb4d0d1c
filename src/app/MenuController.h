#pragma once
// The main menu and the pause menu, and their buttons' handlers.

#include "engine/World.h"

class AppController;
class LeaderboardsController;

class MenuController : public engine::ComponentT<MenuController> {
  public:
    // --- Scene references ---
    AppController* appController = nullptr;          // found at creation
    engine::GameObject* mainMenu = nullptr;          // inside the menu scene
    engine::GameObject* pauseMenu = nullptr;         // inside the menu scene
    LeaderboardsController* leaderboards = nullptr;  // the leaderboards screen

    void awake() override;  // finds the application controller, shows the main menu

    void activateMainMenu();
    void activatePauseMenu();

    // --- Main menu ---
    void onSurvivalMenuClicked();
    void onMerketMenuClicked();  // opens the weapons market
    // The leaderboards while signed in, otherwise the not-logged-in popup.
    void onFameOfGloryMenuClicked();
    void onEpisodeMenuClicked();  // the episode map
    void onOptionsMenuClicked();
    void onExitMenuClicked();  // asks before quitting
    void quit();

    // --- Pause menu ---
    void onReturnGameClicked();
    void onReturnMainMenuClicked();  // asks before leaving the game
    void returnToMainMenufromPauseMenu();
};
