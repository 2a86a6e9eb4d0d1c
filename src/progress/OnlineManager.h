#pragma once
// The facade of the online services: starts the game-services client and the sign-in, collects
// the player's name and picture, and is the common save point after a finished game and after
// every reward, purchase and unlock. Without a signed-in player every result is only saved
// locally; nothing ever waits for the platform.
//
// The platform is ticked from update(), so every answer it gives is handled on the game
// thread, inside this component's frame.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/World.h"
#include "platform/services/GameServices.h"

class LeaderBoardHandler;
class OnlineGameDataManager;

class OnlineManager : public engine::ComponentT<OnlineManager> {
  public:
    static inline OnlineManager* Instance = nullptr;

    // ---- fields ----
    bool isOnline = false;  // the player is signed in; never false again once true
    std::string username;   // the player's name on the platform; empty while none
    std::shared_ptr<const platform::services::Picture> userImage;  // null while none
    LeaderBoardHandler* leaderBoard = nullptr;                     // made at start, on this object
    OnlineGameDataManager* gameDataManager = nullptr;              // made at start, on this object
    // The platform; when none is set before start, the installed backend's (ServiceProvider).
    std::shared_ptr<platform::services::GameServices> platform;

    // ---- hooks ----
    void awake() override { Instance = this; }
    void start() override;
    void update() override;
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    // ---- operations ----
    // Configures and initialises the client with saved games, with its debug log in debug
    // mode.
    void activateGameService();
    // Asks the platform to sign the player in; on success loadUserData follows. Called at
    // start and again whenever the player asks to sign in.
    void loginUser();
    // Whether the leaderboards can be shown: true when signed in; otherwise a new sign-in is
    // asked for and the caller tells the player (see LeaderBoardHandler::showLeaderBoards).
    bool showLeaderBoards();
    // Saves the profile and raises how much it has been played; when signed in, also submits
    // the leaderboards and the cloud save.
    void submitGameResult();
    // How much the profile in use has been played (see PlayedAmount), read on first use.
    std::int64_t getPlayedAmount();
    // Keeps a new played amount for the profile in use (after a cloud profile was applied).
    void setPlayedAmount(std::int64_t amount);

    // ---- routines ----
    // Every 0.1 s until all are there: the sign-in state, name, picture and (once a run) the
    // cloud saved game.
    engine::Routine loadUserData();

  private:
    engine::Routine startUp();
    engine::RoutineHandle loading_;
    std::int64_t playedAmount_ = 0;
    bool playedAmountRead_ = false;
};
