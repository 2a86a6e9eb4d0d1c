/*
 * Runs the online side of the game from one component. Start-up makes the two helper components,
 * activates the platform and asks for a sign-in; the platform's answers arrive as update ticks it.
 * A successful sign-in starts loadUserData, which polls until the player's details are there and
 * the cloud profile has been requested. Finished games come in through submitGameResult, which
 * saves locally first and goes online only when signed in.
 */
#include "progress/OnlineManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/services/ServiceProvider.h"
#include "progress/GameData.h"
#include "progress/LeaderBoardHandler.h"
#include "progress/OnlineGameDataManager.h"
#include "progress/PlayedAmount.h"

using engine::Log;

void OnlineManager::start() {
    startRoutine(startUp());
}

engine::Routine OnlineManager::startUp() {
    isOnline = false;
    username.clear();
    userImage.reset();
    // A platform set beforehand is kept. The helpers are made before loginUser because the routine
    // that follows a sign-in uses gameDataManager.
    if (!platform) platform = platform::services::ServiceProvider::makeGameServices();
    leaderBoard = gameObject().addComponent<LeaderBoardHandler>();
    gameDataManager = gameObject().addComponent<OnlineGameDataManager>();
    activateGameService();
    loginUser();
    co_await engine::nextFrame();
}

void OnlineManager::update() {
    if (platform) platform->tick();
}

void OnlineManager::activateGameService() {
    platform::services::GameServicesConfig config;
    config.savedGames = true;
    config.debugLog = engine::Application::debugMode();
    platform->activate(config);
}

void OnlineManager::loginUser() {
    if (!platform) return;
    std::weak_ptr<OnlineManager> self = engine::sharedFrom(this);
    platform->authenticate([self](engine::Status result) {
        // The component may be gone by the time the platform answers, hence the weak reference and
        // the check for destruction.
        const auto manager = self.lock();
        if (!manager || manager->isDestroyed()) return;
        // One collecting routine at a time: a second sign-in while it runs changes nothing.
        if (result.ok() && !manager->loading_.running())
            manager->loading_ = manager->startRoutine(manager->loadUserData());
        Log::write(std::string("Zerathon Authentication Result : ") +
                   (result.ok() ? "True" : "False"));
    });
}

engine::Routine OnlineManager::loadUserData() {
    while (true) {
        if (!isOnline) isOnline = platform->isSignedIn();
        if (username.empty()) username = platform->playerName();
        if (!userImage) userImage = platform->playerPicture();
        if (gameDataManager != nullptr && !gameDataManager->isLoaded) gameDataManager->loadGame();
        // Each value is kept once found, so a round asks only for what is still missing. A player
        // without a picture keeps the routine polling.
        if (isOnline && !username.empty() && userImage && gameDataManager != nullptr &&
            gameDataManager->isLoaded)
            co_return;
        co_await engine::waitSeconds(0.1);
    }
}

bool OnlineManager::showLeaderBoards() {
    return leaderBoard != nullptr && leaderBoard->showLeaderBoards();
}

void OnlineManager::submitGameResult() {
    progress::GameData::Save();
    // Raised before the online check, so games played offline count too, and before saveGame,
    // which compares this count with the cloud's: going from 5 to 6 lets the save replace a cloud
    // profile at 5 or 6.
    if (progress::GameData::loadedGame) setPlayedAmount(getPlayedAmount() + 1);
    if (!isOnline) {
        Log::write("OnlineManager - submitGameResult failed. Not online!!!");
        return;
    }
    if (leaderBoard != nullptr) leaderBoard->submitGameResult();
    if (gameDataManager != nullptr) gameDataManager->saveGame();
}

std::int64_t OnlineManager::getPlayedAmount() {
    // Until a profile is loaded the answer is 0 and is not marked as read, so the file is still
    // consulted later.
    if (!playedAmountRead_ && progress::GameData::loadedGame) {
        playedAmount_ = progress::PlayedAmount::load(*progress::GameData::loadedGame);
        playedAmountRead_ = true;
    }
    return playedAmount_;
}

void OnlineManager::setPlayedAmount(std::int64_t amount) {
    playedAmount_ = amount;
    playedAmountRead_ = true;
    if (progress::GameData::loadedGame)
        progress::PlayedAmount::store(amount, *progress::GameData::loadedGame);
}
