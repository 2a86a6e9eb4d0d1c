/*
 * Sends the loaded profile's results to the platform's boards and reads boards back, going through
 * an OnlineManager that is found by tag and then kept. Signing in and the platform itself belong
 * to that manager, so each operation fetches it first and gives up without it. Score reports are
 * answered later through a callback, which only logs the result.
 */
#include "progress/LeaderBoardHandler.h"

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progress/GameData.h"
#include "progress/OnlineManager.h"

void LeaderBoardHandler::start() {
    manager();
}

OnlineManager* LeaderBoardHandler::manager() {
    // A lookup that finds nothing is not remembered, so it is repeated at the next call until the
    // object exists.
    if (onlineManager == nullptr) {
        if (engine::GameObject* app = world().findWithTag("AppController"))
            onlineManager = app->getComponent<OnlineManager>();
    }
    return onlineManager;
}

bool LeaderBoardHandler::showLeaderBoards() {
    OnlineManager* online = manager();
    if (online == nullptr) return false;
    if (online->isOnline) return true;
    // The sign-in is answered through a callback, so this call still reports false; a later one
    // succeeds once isOnline is set.
    online->loginUser();
    return false;
}

void LeaderBoardHandler::submitGameResult() {
    OnlineManager* online = manager();
    const auto& profile = progress::GameData::loadedGame;
    if (online == nullptr || !online->isOnline || !profile) return;
    submitScore(HIGH_SCORE_BOARD, profile->highScore);
    // Whole seconds to milliseconds, in 64 bits so that no long game wraps round.
    submitScore(MAX_TIME_BOARD, static_cast<std::int64_t>(profile->highTime) * 1000);
    submitScore(MAX_KILL_BOARD, profile->maxNumOfKill);
}

void LeaderBoardHandler::submitScore(std::string_view boardName, std::int64_t score) {
    OnlineManager* online = manager();
    if (online == nullptr || !online->platform) return;
    online->platform->reportScore(boardName, score, [](engine::Status result) {
        engine::Log::write(std::string("Zerathon Score submit result -> ") +
                           (result.ok() ? "True" : "False"));
    });
}

void LeaderBoardHandler::loadBoard(
    std::string_view boardName, int topCount,
    std::function<void(engine::Result<platform::services::LeaderboardPage>)> done) {
    OnlineManager* online = manager();
    if (online == nullptr || !online->platform) return;
    online->platform->loadScores(boardName, topCount, std::move(done));
}
