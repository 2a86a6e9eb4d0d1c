/*
 * Switches between the menu and game scenes, and keeps the time scale, the open screens and the
 * game's camera, canvases and sounds in step with them. A new game passes through startGame, which
 * closes the screens and swaps the scenes before the game controller sets up the mode. A pause
 * leaves the game scene active but switches off its camera, display and sound, and unpauseGame
 * brings them back. Starting, pausing and the main menu do nothing while a required scene
 * reference is missing.
 */
#include "app/AppController.h"

#include <string>
#include <vector>

#include "app/GameController.h"
#include "app/MenuController.h"
#include "app/MiniGamePanelController.h"
#include "app/ScreenStack.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Wiring.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "map/EpisodeMenuController.h"
#include "market/MarketController.h"
#include "market/WeaponsPanelController.h"
#include "progress/GameData.h"
#include "progress/OnlineManager.h"
#include "scenarios/GameLevelDescription.h"

void AppController::onDestroy() {
    // A newer controller may already have taken Instance; the old one's end must not clear it.
    if (Instance == this) Instance = nullptr;
}

void AppController::awake() {
    isDebugMode = engine::Application::debugMode();
    Instance = this;
}

void AppController::start() {
    startRoutine(startUp());
}

engine::Routine AppController::startUp() {
    // The log goes quiet before the profile is initialized, so anything written to it from there
    // on is seen only in debug mode.
    if (!isDebugMode) engine::Log::setEnabled(false);
    progress::GameData::initialize();
    openMainMenu();
    co_await engine::nextFrame();
}

bool AppController::isWired() const {
    // The chain stops at the first missing reference, so one call reports only that one. The
    // market, weapons panel and episode map are not part of it; the methods that open them check
    // their own reference.
    return engine::wired(menuScene, "AppController.menuScene") &&
           engine::wired(gameScene, "AppController.gameScene") &&
           engine::wired(gameController, "AppController.gameController") &&
           engine::wired(menuController, "AppController.menuController") &&
           engine::wired(miniGamePanelController, "AppController.miniGamePanelController");
}

void AppController::startSurvivalGame() {
    if (!isWired()) return;
    startGame();
    gameController->initializeSurvivalGame();
}

void AppController::startEpisodeGame(progress::GameLevel level, int part) {
    // Refused before any screen changes: a level without a scenario leaves the player where
    // they are instead of on an empty playfield.
    if (!isWired()) return;
    if (!GameLevelDescription::hasScenario(level)) {
        engine::Log::write("AppController - no scenario for level " +
                           std::to_string(static_cast<int>(level)) + " part " +
                           std::to_string(part));
        return;
    }
    startGame();
    gameController->initializeEpisodeGame(level, part);
}

void AppController::playAgain() {
    if (!isWired()) return;
    // The finished game's level and part are still held by gameController, and they go on by
    // value, so setting up the new game may overwrite them.
    if (gameController->currentGameLevel == progress::GameLevel::SURVIVAL) {
        startSurvivalGame();
    } else {
        startEpisodeGame(gameController->currentGameLevel, gameController->currentGameLevelPart);
    }
}

void AppController::startGame() {
    if (!isWired()) return;
    // A game started from the pause menu would otherwise begin with the time scale still at 0.
    unpauseGame();
    if (ScreenStack::Instance != nullptr) ScreenStack::Instance->closeAll();
    menuScene->setActive(false);
    gameScene->setActive(true);
    // unpauseGame ran while the game scene was still hidden, so canvases and sources that the
    // pause of a game left from the pause menu switched off would stay off: switch them on.
    setGameSceneActive(gameScene, true);
}

bool AppController::isGameRunning() const {
    // A pause leaves the game scene active and turns the menu scene on, so a paused game does not
    // count as running and a second pauseGame changes nothing.
    return isWired() && gameScene->activeSelf() && !menuScene->activeSelf() &&
           gameController->isGameInPlayMode();
}

void AppController::pauseGame() {
    if (!isGameRunning()) return;
    world().setTimeScale(0.0);
    // The menu scene is the root of the menu screens, so it has to be active before the pause menu
    // is opened in it.
    menuScene->setActive(true);
    setGameSceneActive(gameScene, false);
    menuController->activatePauseMenu();
}

engine::Camera* AppController::pausedGameCamera() const {
    if (!isWired() || ScreenStack::Instance == nullptr ||
        ScreenStack::Instance->top() != menuController->pauseMenu || !gameScene->activeSelf())
        return nullptr;
    return gameScene->getComponentInChildren<engine::Camera>(true);
}

void AppController::pauseOrResume() {
    // The pause menu must be the top screen: with another panel over it the call falls through to
    // pauseGame, which does nothing because the menu scene is active.
    if (isWired() && ScreenStack::Instance != nullptr &&
        ScreenStack::Instance->top() == menuController->pauseMenu) {
        unpauseGame();
        return;
    }
    pauseGame();
}

void AppController::goBack() {
    // When back() reports true the press is used up, so leaving a screen never also pauses the
    // game.
    if (ScreenStack::Instance != nullptr && ScreenStack::Instance->back()) return;
    pauseGame();
}

void AppController::unpauseGame() {
    if (!isWired()) return;
    ScreenStack::hide(menuController->pauseMenu);
    world().setTimeScale(1.0);
    menuScene->setActive(false);
    setGameSceneActive(gameScene, true);
}

void AppController::setGameSceneActive(engine::GameObject* scene, bool isActive) {
    // The camera's whole object is switched, so the search has to include inactive objects;
    // without that, a camera once switched off could not be found to switch it on again.
    if (auto* camera = scene->getComponentInChildren<engine::Camera>(true)) {
        camera->gameObject().setActive(isActive);
    }
    std::vector<engine::Canvas*> canvases;
    // Canvases and sources are only disabled as components. Their objects stay active, so this
    // narrower search finds them again on resuming and leaves out those on hidden objects.
    scene->getComponentsInChildren(canvases);
    for (engine::Canvas* canvas : canvases)
        canvas->setEnabled(isActive);
    std::vector<engine::AudioSource*> sources;
    scene->getComponentsInChildren(sources);
    for (engine::AudioSource* source : sources)
        source->setEnabled(isActive);
}

void AppController::openMainMenu() {
    if (!isWired()) return;
    // Leaving a paused game would otherwise carry its time scale of 0 into the main menu.
    world().setTimeScale(1.0);
    gameController->clearGameField();
    miniGamePanelController->closeMiniGamePanel();
    menuScene->setActive(true);
    gameScene->setActive(false);
    menuController->activateMainMenu();
}

void AppController::openEpisodeMenu() {
    if (engine::wired(episodeMenuController, "AppController.episodeMenuController"))
        episodeMenuController->openEpisodesMenu();
}

void AppController::openOptionsMenu() {
    if (!isWired()) return;
    miniGamePanelController->openOptionsPanel();
}

void AppController::openMarketMenu() {
    if (!engine::wired(marketController, "AppController.marketController")) return;
    marketController->openMarket();
}

void AppController::openWeaponPanel(progress::WeaponType weaponType) {
    if (!engine::wired(weaponPanelController, "AppController.weaponPanelController")) return;
    weaponPanelController->openWeaponPanel(weaponType);
}
