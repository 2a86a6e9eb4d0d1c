#pragma once
// The top of the application: the start-up, the menu and game scenes, starting, pausing and
// resuming games and going back to the main menu.

#include "engine/World.h"
#include "progress/GameLevel.h"
#include "progress/WeaponType.h"

namespace engine {
class Camera;
}

class EpisodeMenuController;
class GameController;
class MarketController;
class MenuController;
class MiniGamePanelController;
class PopupMessageManager;
class WeaponsPanelController;

class AppController : public engine::ComponentT<AppController> {
  public:
    static inline AppController* Instance = nullptr;

    // --- Scene references ---
    engine::GameObject* menuScene = nullptr;  // root of every menu screen
    engine::GameObject* gameScene = nullptr;  // root of the playfield, its camera and display
    PopupMessageManager* popupManager = nullptr;
    GameController* gameController = nullptr;
    MenuController* menuController = nullptr;
    MiniGamePanelController* miniGamePanelController = nullptr;
    MarketController* marketController = nullptr;
    WeaponsPanelController* weaponPanelController = nullptr;
    EpisodeMenuController* episodeMenuController = nullptr;  // the episode map

    // The engine log stays on in debug mode; set from the command line's --debug.
    bool isDebugMode = false;

    // --- Hooks ---
    void awake() override;
    void onDestroy() override;
    void start() override;  // runs the start-up routine

    // --- Games ---
    void startSurvivalGame();
    void startEpisodeGame(progress::GameLevel level, int part);
    void startGame();
    // The finished game's mode again: survival, or the same mission.
    void playAgain();
    // Only while a game runs: its scene in front, no menu over it, the survivor alive. The
    // frozen game stays in view, dimmed behind the pause menu; its display and sounds stop.
    void pauseGame();
    // The pause control (P, the gamepad's Start): pauses the running game, or resumes it while
    // the pause menu is the screen on top.
    void pauseOrResume();
    bool isGameRunning() const;
    // The switched-off camera of the game frozen behind the pause menu, so that the window can
    // show that game's last picture under the menu; null while no game is paused.
    engine::Camera* pausedGameCamera() const;
    // The way back (Escape, the gamepad's B): leaves the screen on top, or pauses the running
    // game when no screen is open over it.
    void goBack();
    void unpauseGame();
    // Switches the game scene's camera, and its active canvases and audio sources, on or off.
    void setGameSceneActive(engine::GameObject* scene, bool isActive);

    // --- Screens ---
    void openMainMenu();
    void openOptionsMenu();
    void openMarketMenu();
    // The episode map, over the screen that is open.
    void openEpisodeMenu();
    // The weapons panel; unlocks `weaponType` when the profile does not own it yet.
    void openWeaponPanel(progress::WeaponType weaponType);

  private:
    // The scene references every operation needs; each missing one is logged (and asserted).
    bool isWired() const;
    engine::Routine startUp();
};
