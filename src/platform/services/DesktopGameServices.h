#pragma once
// The game-services platform of the desktop game: sign-in as the local account, the
// leaderboards in an SQLite database (SqliteLeaderboards) and the cloud saved games in a sync
// folder (FolderSavedGames). Nothing to set up: sign-in always works, and a store that fails
// answers with its failure without touching the game's own files. Every answer comes from a
// later tick; the picture follows the name `pictureDelayFrames` ticks after the sign-in.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/AnswerQueue.h"
#include "platform/services/FolderSavedGames.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalAccount.h"
#include "platform/services/SqliteLeaderboards.h"

namespace platform::services {

struct DesktopServicesConfig {
    std::filesystem::path scoresDirectory;  // where the score database lives
    std::filesystem::path cloudDirectory;   // the sync folder of the saved games
    std::optional<LocalAccount> account;    // the player; the running account when none
    int pictureDelayFrames = 3;             // ticks between the name and the picture
    std::function<std::int64_t()> now;      // seconds since 1970; the system clock when none
};

class DesktopGameServices : public GameServices {
  public:
    explicit DesktopGameServices(DesktopServicesConfig config);

    void activate(const GameServicesConfig& config) override;
    void tick() override { queue_.tick(); }
    void authenticate(StatusCallback done) override;
    bool isSignedIn() const override { return signedIn_; }
    std::string playerName() const override;
    std::shared_ptr<const Picture> playerPicture() const override { return picture_; }
    void reportScore(std::string_view board, std::int64_t value, StatusCallback done) override;
    void loadScores(std::string_view board, int topCount, Callback<LeaderboardPage> done) override;
    void openSavedGame(std::string_view name, DataSource source, ConflictPolicy policy,
                       Callback<SavedGame> done) override;
    void readSavedGame(const SavedGame& game, Callback<std::vector<std::uint8_t>> done) override;
    void commitSavedGame(const SavedGame& game, std::vector<std::uint8_t> bytes,
                         const SavedGameChange& change, Callback<SavedGame> done) override;

  private:
    // The name of an opened game, or null for a handle this client never gave out.
    const std::string* opened(const SavedGame& game) const;

    DesktopServicesConfig config_;
    LocalAccount account_;
    SqliteLeaderboards boards_;
    FolderSavedGames savedGames_;
    AnswerQueue queue_;
    bool signedIn_ = false;
    std::shared_ptr<const Picture> picture_;
    std::map<std::uint64_t, std::string> opened_;
    std::uint64_t lastHandle_ = 0;
};

// Installs the desktop backends as the game's services (see ServiceProvider): the score
// database in `scoresDirectory` (the data directory when empty), the saved games in
// `cloudDirectory` ("<data directory>/cloud" when empty), the rewarded videos of
// LocalRewardedVideos.
void installDesktopServices(std::filesystem::path scoresDirectory = {},
                            std::filesystem::path cloudDirectory = {});

}  // namespace platform::services
