#pragma once
// The game-services platform as the game sees it: sign-in, the player's name and picture, the
// leaderboards and the cloud saved games. Every answer is a callback delivered from tick(),
// which the game calls once a frame on its one thread; nothing is answered inside the call
// that asked, so a callback may itself ask again.
//
// Failures arrive as an engine::Error whose message is the platform's name for the failure
// (see ServiceFailure), optionally followed by ": " and a detail.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Result.h"

namespace platform::services {

// The platform's names for its failures.
namespace ServiceFailure {
inline constexpr std::string_view NOT_AVAILABLE = "NotAvailable";    // no platform on this build
inline constexpr std::string_view NOT_SIGNED_IN = "NotSignedIn";     // needs a signed-in player
inline constexpr std::string_view NETWORK_ERROR = "NetworkError";    // could not be reached
inline constexpr std::string_view TIMEOUT = "Timeout";               // no answer in time
inline constexpr std::string_view INTERNAL_ERROR = "InternalError";  // its storage failed
inline constexpr std::string_view BAD_REQUEST = "BadRequest";        // a name or value it refuses
}  // namespace ServiceFailure

// An error with the platform's name for it (and a detail after ": " when there is one).
engine::Error serviceError(std::string_view failure, std::string_view detail = {});
// "Success", or the error's message.
std::string statusName(const engine::Status& status);

// A picture in memory: rows top down, 4 bytes a pixel (red, green, blue, alpha).
struct Picture {
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::vector<std::uint8_t> rgba;
};

// Set up of the client.
struct GameServicesConfig {
    bool savedGames = true;  // the cloud saved games are used
    bool debugLog = false;   // the platform writes its own diagnostics to the engine log
};

// Where an opened saved game is read from.
enum class DataSource { READ_CACHE_OR_NETWORK, READ_NETWORK_ONLY };
// Which version wins when the platform holds two of one saved game.
enum class ConflictPolicy { LONGEST_PLAYTIME, MOST_RECENTLY_SAVED };

// An opened saved game. `playedAmount` is kept by the platform beside the bytes: how much had
// been played when they were committed (the game decides the unit); 0 for a game never
// committed with one.
struct SavedGame {
    std::string name;
    std::int64_t playedAmount = 0;
    std::uint64_t handle = 0;  // the platform's token for read and commit; 0: not opened
};

// What a commit changes besides the bytes; an empty field keeps the stored value.
struct SavedGameChange {
    std::optional<std::int64_t> playedAmount;
};

// One line of a leaderboard.
struct LeaderboardEntry {
    std::int64_t rank = 0;  // 1 is the best
    std::string playerName;
    std::int64_t value = 0;
};

// A leaderboard as the game draws it.
struct LeaderboardPage {
    std::vector<LeaderboardEntry> top;       // best first, at most the number asked for
    std::optional<LeaderboardEntry> player;  // the signed-in player's line; none before a score
};

class GameServices {
  public:
    using StatusCallback = std::function<void(engine::Status)>;
    template <class T>
    using Callback = std::function<void(engine::Result<T>)>;

    virtual ~GameServices() = default;

    // ---- client ----
    // Configures and initialises the client. Called once, before anything else.
    virtual void activate(const GameServicesConfig& config) = 0;
    // Delivers every answer that is due; called once a frame on the game thread.
    virtual void tick() = 0;

    // ---- the player ----
    // Asks to sign the local player in; `done` tells whether it worked.
    virtual void authenticate(StatusCallback done) = 0;
    virtual bool isSignedIn() const = 0;
    // The signed-in player's name; empty while not signed in.
    virtual std::string playerName() const = 0;
    // The signed-in player's picture; null until it is available, which may be some frames
    // after the name.
    virtual std::shared_ptr<const Picture> playerPicture() const = 0;

    // ---- leaderboards (boards named by the platform's identifiers) ----
    // Reports a value for the signed-in player; the board keeps the player's best.
    virtual void reportScore(std::string_view board, std::int64_t value, StatusCallback done) = 0;
    // The best `topCount` lines of a board and the player's own line.
    virtual void loadScores(std::string_view board, int topCount,
                            Callback<LeaderboardPage> done) = 0;

    // ---- the cloud saved game ----
    // Opens (creating when new) the saved game of that name.
    virtual void openSavedGame(std::string_view name, DataSource source, ConflictPolicy policy,
                               Callback<SavedGame> done) = 0;
    // The bytes of an opened saved game; empty for one never committed.
    virtual void readSavedGame(const SavedGame& game, Callback<std::vector<std::uint8_t>> done) = 0;
    // Replaces the bytes of an opened saved game; answers the game as now stored.
    virtual void commitSavedGame(const SavedGame& game, std::vector<std::uint8_t> bytes,
                                 const SavedGameChange& change, Callback<SavedGame> done) = 0;
};

}  // namespace platform::services
