/*
 * Sets up a game, keeps its counters and display, and closes it with results. The survival and
 * episode entries both pass a scenario to initializeGame, which ends the previous one, resets
 * counters and field, and only then starts the new one. During play the playfield's reports change
 * the counters, and update copies them to the texts. finishGame stops the scenario, writes the
 * results to the profile, and then fills the results panel from the same numbers. The survivor,
 * playfield, panel references and loaded profile must be set before a game starts, since they are
 * used without a null check.
 */
#include "app/GameController.h"

#include "app/AppController.h"
#include "app/GameOverManager.h"
#include "app/MiniGamePanelController.h"
#include "app/SceneObjectCleaner.h"
#include "collectables/CollectableCreator.h"
#include "engine/Log.h"
#include "engine/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "map/GroundTextureLoader.h"
#include "player/PlayerController.h"
#include "player/PlayerShoot.h"
#include "player/Weapon.h"
#include "player/WeaponDefinition.h"
#include "progress/GameData.h"
#include "progress/OnlineManager.h"
#include "scenarios/GameLevelDescription.h"
#include "scenarios/GameScenario.h"
#include "scenarios/SurvivalGame.h"

namespace {
constexpr float DROP_HEIGHT = 0.7f;
}

// Each pointer is cleared only if it still refers to this controller, so destroying an old one
// after a new one has awoken leaves the new registration in place.
void GameController::onDestroy() {
    if (Instance == this) Instance = nullptr;
    if (GameReports::Instance == this) GameReports::Instance = nullptr;
}

void GameController::awake() {
    Instance = this;
    GameReports::Instance = this;
    // Without the tagged object onlineManager keeps its value, and submitGameResult does nothing
    // while that is null.
    if (engine::GameObject* app = world().findWithTag("AppController")) {
        onlineManager = app->getComponent<OnlineManager>();
    }
    collectableCreator = gameObject().getComponentInParent<CollectableCreator>();
}

void GameController::update() {
    const engine::NumberFormat& format = engine::NumberFormat::current();
    if (coinText != nullptr) coinText->text = format.grouped(numOfGold);
    if (crystalText != nullptr) crystalText->text = format.grouped(numOfCrystal);
    if (scoreText != nullptr) scoreText->text = format.grouped(score);
    if (timeText != nullptr) {
        // A finished game's finish time is later than its start; a running game's is not.
        const bool finished = gameFinishTime >= gameStartTime;
        const float end = finished ? gameFinishTime : static_cast<float>(world().time());
        // The cast drops fractions: a start of 40 and a finish of 165.5 give 125 seconds, shown as
        // 02:05. Before the first game both times are 0, which shows 00:00.
        timeText->text = GameOverManager::getTimeInMinute(static_cast<int>(end - gameStartTime));
    }
}

// --- Set-up and end ---

void GameController::initializeSurvivalGame() {
    currentGameLevel = progress::GameLevel::SURVIVAL;
    currentGameLevelPart = 0;
    initializeGame(std::make_shared<SurvivalGame>(this, game, player));
}

void GameController::initializeEpisodeGame(progress::GameLevel level, int part) {
    currentGameLevel = level;
    currentGameLevelPart = part;
    initializeGame(GameLevelDescription::getGameScenarioForLevel(level, part, this, game, player));
}

void GameController::initializeGame(std::shared_ptr<GameScenario> gameScenario) {
    // A null scenario is refused before anything is reset, so the previous scenario, counters and
    // playfield stay as they were.
    if (!gameScenario) {
        engine::Log::write("GameController - no scenario to start");
        return;
    }
    if (scenario) scenario->endScenario();
    // Dropped before the reset, because clearGameField ends whatever scenario is held. The new one
    // is stored only after the reset for the same reason: otherwise it would be ended before it
    // started.
    scenario.reset();
    initializeGameController();
    scenario = std::move(gameScenario);
    scenario->startScenario();
}

void GameController::initializeGameController() {
    numOfShots = 0;
    score = 0;
    numOfKills = 0;
    numOfGold = 0;
    numOfCrystal = 0;
    numOfHits = 0;
    // Every game starts with the pistol; the same object goes to the shooting component's reset
    // and becomes the weapon in use.
    std::shared_ptr<Weapon> pistol =
        WeaponDefinition::Instance->getWeapon(progress::WeaponType::PISTOL);
    player->getComponent<PlayerShoot>()->initializeGameData(pistol);
    setWeapon(pistol);
    // gameFinishTime is not reset. The previous finish lies before this new start, which is how
    // update tells that the game is running again.
    gameStartTime = static_cast<float>(world().time());
    setRadar(progress::GameData::loadedGame->inGameRadarOn);
    miniGamePanelController->closeMiniGamePanel();
    if (groundTextureLoader != nullptr) groundTextureLoader->loadGroundTexture();
    clearGameField();
}

void GameController::finishGame() {
    // The pointer is kept after the end, so initializeGame or clearGameField can call endScenario
    // on the same scenario again; scenarios have to tolerate that.
    if (scenario) scenario->endScenario();
    gameFinishTime = static_cast<float>(world().time());
    // A fraction, not a percentage: 30 hits from 40 shots give 0.75. A game without shots counts
    // as 0 instead of dividing by zero.
    const float accuracy =
        numOfShots == 0 ? 0.0f : static_cast<float>(numOfHits) / static_cast<float>(numOfShots);
    const float duration = gameFinishTime - gameStartTime;
    // Must come before the results panel is filled, because the panel marks a record when a result
    // equals the best value held in the profile.
    progress::GameData::loadedGame->updateGameData(currentGameLevel, currentGameLevelPart, score,
                                                   duration, numOfKills, accuracy, numOfGold,
                                                   numOfCrystal);
    // The panel opens before it is filled, so that the double-gold offer opens over it and
    // closing the offer leaves the results in front.
    miniGamePanelController->openGameOverPanel();
    gameOverManager->finishGame(score, duration, numOfKills, numOfGold, numOfCrystal, accuracy);
    submitGameResult();
    gameOverManager->tellIfSaveFailed();  // the panel opened before the save
    // Read when the player leaves the results: after a mission the episode map opens over the main
    // menu.
    gameOverManager->isEpisodePlaying = currentGameLevel != progress::GameLevel::SURVIVAL;
}

// Can run twice for one game: at its end, and again when the double-gold reward has changed the
// profile.
void GameController::submitGameResult() {
    if (onlineManager != nullptr) onlineManager->submitGameResult();
}

void GameController::clearGameField() {
    if (scenario) scenario->endScenario();
    // The markers are gathered into a list first, so destroying objects does not disturb the walk
    // through the hierarchy. Objects under the playfield without a marker are left alone.
    std::vector<SceneObjectCleaner*> markers;
    game->getComponentsInChildren(markers);
    for (SceneObjectCleaner* marker : markers)
        marker->DestroyObject();
}

void GameController::openWeaponPanel(progress::WeaponType weaponType) {
    if (AppController::Instance != nullptr) AppController::Instance->openWeaponPanel(weaponType);
}

// Depends on the survivor's isAlive alone; neither the scenario nor the finish time is consulted.
bool GameController::isGameInPlayMode() const {
    const PlayerController* controller = player->getComponent<PlayerController>();
    return controller != nullptr && controller->isAlive;
}

// Each call also counts one kill, so points must be reported once per kill: two calls with 10
// points give a score of 20 and 2 kills.
void GameController::addScore(int point) {
    score += point;
    numOfKills += 1;
}

// --- Other services ---

void GameController::createCoins(int numberOfCoins, engine::Vector3 centerOfCreation,
                                 progress::WeaponType predefinedWeapon) {
    if (collectableCreator == nullptr) return;
    // The centre is a copy, so replacing its height leaves the caller's vector unchanged.
    centerOfCreation.y = DROP_HEIGHT;
    collectableCreator->createCoins(numberOfCoins, centerOfCreation, game, predefinedWeapon);
}

// Only the survivor is told of the change here; other code has to read the new factor through
// getGameSpeed.
void GameController::setSpeed(float speed) {
    gameSpeed = speed;
    if (auto* controller = player->getComponent<PlayerController>()) {
        controller->updateSpeedRatio(gameSpeed);
    }
}

void GameController::setRadar(bool isOn) {
    if (radar != nullptr) radar->setActive(isOn);
}

void GameController::setWeapon(std::shared_ptr<Weapon> weapon) {
    player->getComponent<PlayerShoot>()->setWeapon(std::move(weapon));
}

progress::WeaponType GameController::getActiveWeaponType() const {
    return player->getComponent<PlayerShoot>()->getActiveWeapon();
}

void GameController::updateAmmoWeaponImage(const std::string& weaponSprite) {
    if (weaponImage != nullptr) weaponImage->sprite = weaponSprite;
}
