#include "app/GameOverManager.h"

#include "ads/AdsPanelManager.h"
#include "app/AppController.h"
#include "app/GameController.h"
#include "app/PopupMessageManager.h"
#include "engine/NumberFormat.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"

namespace {
constexpr double COUNT_UP_DELAY = 0.5;     // seconds before the gold starts counting
constexpr float COUNT_UP_DURATION = 1.5f;  // seconds the count-up is meant to take
}  // namespace

void GameOverManager::awake() {
    initialize();
    applyEffectVolume();
}

void GameOverManager::applyEffectVolume() {
    if (rewardAudio != nullptr && progress::GameData::loadedGame != nullptr) {
        rewardAudio->setVolume(progress::GameData::loadedGame->sfxVolume);
    }
}

void GameOverManager::onEnable() {
    // A save that failed before the panel opened (the finished game's own save is told by the
    // game controller right after it).
    tellIfSaveFailed();
}

void GameOverManager::tellIfSaveFailed() {
    if (PopupMessageManager::Instance == nullptr) return;
    if (const auto failure = progress::GameData::takeUntoldSaveFailure()) {
        PopupMessageManager::Instance->showInformationMessage("Your progress could not be saved: " +
                                                              failure->message);
    }
}

void GameOverManager::initialize() {
    scoreHigh->setEnabled(false);
    timeHigh->setEnabled(false);
    killsHigh->setEnabled(false);
}

std::string GameOverManager::getTimeInMinute(int deltaTime) {
    const int minutes = deltaTime / 60;
    const int seconds = deltaTime % 60;
    std::string text = (deltaTime < 600 ? "0" : "") + std::to_string(minutes) + ":";
    if (seconds <= 9) text += "0";
    return text + std::to_string(seconds);
}

void GameOverManager::finishGame(int score, float deltaTime, int numOfKills, int numOfCoin,
                                 int numOfCrystal, float accuracy) {
    initialize();
    // The panel is made before the profile is loaded, and the options may have changed since.
    applyEffectVolume();
    scoreText->text = std::to_string(score);
    goldText->text = std::to_string(numOfCoin);
    crystalText->text = std::to_string(numOfCrystal);
    const int seconds = static_cast<int>(deltaTime);
    timeText->text = getTimeInMinute(seconds);
    numOfKillsText->text = std::to_string(numOfKills);
    accuracyText->text = engine::NumberFormat::current().percent(accuracy);
    const progress::GameData& profile = *progress::GameData::loadedGame;
    // A mark beside a new best; a zero is no record, even on a fresh profile's zeros.
    scoreHigh->setEnabled(score > 0 && score == profile.highScore);
    timeHigh->setEnabled(seconds > 0 && seconds == profile.highTime);
    killsHigh->setEnabled(numOfKills > 0 && numOfKills == profile.maxNumOfKill);
    // The offer window opens only with a loaded video; without one nothing is offered.
    if (adsPanel != nullptr) {
        adsPanel->openAdsWindow("Double Your Golds",
                                "(" + std::to_string(numOfCoin) + " Golds x 2)",
                                [this] { handleAfterVideoWatch(); });
    }
}

void GameOverManager::handleAfterVideoWatch() {
    if (adsPanel != nullptr) adsPanel->adsVideoWindowClosed();
    engine::GameObject* found = world().findWithTag("GameController");
    if (found == nullptr) return;
    GameController* controller = found->getComponent<GameController>();
    progress::GameData& profile = *progress::GameData::loadedGame;
    profile.numOfGold = progress::GameData::addSaturated(profile.numOfGold, controller->numOfGold);
    controller->submitGameResult();
    tellIfSaveFailed();
    startRoutine(increaseTextFieldValue(controller->numOfGold, 2 * controller->numOfGold));
}

engine::Routine GameOverManager::increaseTextFieldValue(int fromVal, int toVal) {
    co_await engine::waitSeconds(COUNT_UP_DELAY);
    const float frame = static_cast<float>(world().deltaTime());
    const int step =
        static_cast<int>(frame / (COUNT_UP_DURATION / static_cast<float>(toVal - fromVal)) + 0.5f);
    int value = fromVal;
    while (true) {
        if (value > toVal) {
            goldText->text = std::to_string(toVal);
            co_return;
        }
        goldText->text = std::to_string(value);
        if (rewardAudio != nullptr) rewardAudio->play();
        co_await engine::waitSeconds(world().deltaTime());
        value += step + 1;
    }
}

void GameOverManager::playAgain() {
    if (AppController::Instance != nullptr) AppController::Instance->playAgain();
}

void GameOverManager::openMainMenu() {
    AppController::Instance->openMainMenu();
    // After an episode mission the episode map opens over the main menu.
    if (isEpisodePlaying) AppController::Instance->openEpisodeMenu();
}
