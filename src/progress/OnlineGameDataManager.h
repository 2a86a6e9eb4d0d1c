#pragma once
// The cloud saved game: loads it once a run after sign-in and writes the profile's cloud
// payload to it at every save point while signed in.
//
// Beside its bytes the saved game carries how much its profile had been played (the count of
// PlayedAmount). On loading, the further-played side wins: a cloud profile played at least as
// far as the local one is applied; a local profile played further stays and is uploaded. A
// save never writes over a cloud profile that was played further than the local one.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/World.h"

class OnlineManager;

class OnlineGameDataManager : public engine::ComponentT<OnlineGameDataManager> {
  public:
    static constexpr std::string_view filename = "zerathon_savegame";  // the saved game's name

    bool isLoaded = false;  // the cloud saved game has been asked for in this run

    // Asks for the cloud saved game and settles it with the local profile; sets isLoaded at
    // once.
    void loadGame();
    // Writes the profile's cloud payload, with its played amount, to the cloud saved game.
    void saveGame();

  private:
    OnlineManager* manager() const;
    // Settles the cloud profile read (with its played amount) with the local one.
    void settle(const std::vector<std::uint8_t>& bytes, std::int64_t cloudPlayed);
};
