#pragma once
// The three leaderboards: submits the profile's best results while signed in, and reads a
// board for the game's own leaderboards screen.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/World.h"
#include "platform/services/GameServices.h"

class OnlineManager;

class LeaderBoardHandler : public engine::ComponentT<LeaderBoardHandler> {
  public:
    // The platform's identifiers of the boards (configuration of the game-services account).
    static constexpr std::string_view HIGH_SCORE_BOARD = "zerathon_high_score";  // best score
    static constexpr std::string_view MAX_KILL_BOARD = "zerathon_max_kills";     // most kills
    static constexpr std::string_view MAX_TIME_BOARD = "zerathon_max_time";      // longest game, ms

    OnlineManager* onlineManager = nullptr;  // found at start on the "AppController" object

    void start() override;

    // Whether the leaderboards screen can open: true when signed in. Otherwise a new sign-in
    // is asked for, and the caller shows "You are not logged in. Try again later...".
    bool showLeaderBoards();
    // When signed in: the profile's best score, best time in milliseconds and most kills, in
    // that order. Nothing otherwise.
    void submitGameResult();
    // Reports a value to a board and logs the platform's answer.
    void submitScore(std::string_view boardName, std::int64_t score);
    // The best `topCount` lines of a board and the player's own, for the leaderboards screen;
    // fails with NotSignedIn while not signed in.
    void loadBoard(std::string_view boardName, int topCount,
                   std::function<void(engine::Result<platform::services::LeaderboardPage>)> done);

  private:
    OnlineManager* manager();
};
