#pragma once
// The facade of the online services. Without a signed-in player every result is only saved
// locally; this is the common save point after a finished game and after every reward,
// purchase and unlock.

#include <string>

#include "engine/World.h"

class OnlineManager : public engine::ComponentT<OnlineManager> {
  public:
    static inline OnlineManager* Instance = nullptr;

    bool isOnline = false;  // the player is signed in
    std::string username;   // the player's name on the platform; empty when none

    void awake() override { Instance = this; }
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    // Saves the profile; when signed in, also submits the leaderboards and the cloud save.
    // Answers whether the profile file was written (the profile in memory stays as it is
    // either way, and the next save point writes it again).
    bool submitGameResult();
};
