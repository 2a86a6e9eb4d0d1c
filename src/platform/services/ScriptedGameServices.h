#pragma once
// A game-services platform for tests: every call is recorded and answered as scripted
// (succeed, fail or never, after chosen frames). It keeps what a real platform would: the
// signed-in flag, the player, the saved games with their played amounts and the player's best
// on each board. Calls that need a signed-in player fail with NotSignedIn before sign-in,
// whatever the script says.
//
//   ScriptedGameServices platform;
//   platform.script(ScriptedGameServices::Call::SIGN_IN, Answer::FAIL, 3);
//   ... platform.tick() once a frame ...
//   EXPECT_EQ(platform.callsOf(ScriptedGameServices::Call::REPORT_SCORE).size(), 3u);

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AnswerQueue.h"
#include "platform/services/GameServices.h"
#include "platform/services/Script.h"

namespace platform::services {

class ScriptedGameServices : public GameServices {
  public:
    enum class Call {
        ACTIVATE,
        SIGN_IN,
        REPORT_SCORE,
        LOAD_SCORES,
        OPEN_SAVED_GAME,
        READ_SAVED_GAME,
        COMMIT_SAVED_GAME,
    };

    // One call as the game made it.
    struct Record {
        Call call;
        std::string name;                 // board or saved game
        std::int64_t value = 0;           // reported score, or the number of lines asked for
        std::vector<std::uint8_t> bytes;  // committed bytes
        std::optional<std::int64_t> playedAmount;  // committed played amount
    };

    // ---- scripting ----
    // The answer to the next call of that kind.
    void script(Call call, Answer answer, int afterFrames = 0,
                std::string failure = std::string(ServiceFailure::NETWORK_ERROR));
    // The answer to every later call of that kind that has no one-off answer.
    void scriptAlways(Call call, Answer answer, int afterFrames = 0,
                      std::string failure = std::string(ServiceFailure::NETWORK_ERROR));
    // The player signed in by a successful SIGN_IN; the picture follows `pictureAfterFrames`
    // ticks after the sign-in (negative: never).
    void setPlayer(std::string name, std::shared_ptr<const Picture> picture,
                   int pictureAfterFrames = 0);
    // A saved game as the platform holds it.
    void setSavedGame(const std::string& name, std::vector<std::uint8_t> bytes,
                      std::int64_t playedAmount);
    // Lines of other players on a board.
    void setBoard(const std::string& board, std::vector<LeaderboardEntry> others);

    // ---- what happened ----
    const std::vector<Record>& calls() const { return calls_; }
    std::vector<Record> callsOf(Call call) const;
    const std::optional<GameServicesConfig>& config() const { return config_; }
    // The stored saved game; none when never set or committed.
    std::optional<std::vector<std::uint8_t>> savedGameBytes(const std::string& name) const;
    std::int64_t savedGamePlayedAmount(const std::string& name) const;
    // The player's best on a board; none before a successful report.
    std::optional<std::int64_t> playerScore(const std::string& board) const;

    // ---- GameServices ----
    void activate(const GameServicesConfig& config) override;
    void tick() override;
    void authenticate(StatusCallback done) override;
    bool isSignedIn() const override { return signedIn_; }
    std::string playerName() const override;
    std::shared_ptr<const Picture> playerPicture() const override;
    void reportScore(std::string_view board, std::int64_t value, StatusCallback done) override;
    void loadScores(std::string_view board, int topCount, Callback<LeaderboardPage> done) override;
    void openSavedGame(std::string_view name, DataSource source, ConflictPolicy policy,
                       Callback<SavedGame> done) override;
    void readSavedGame(const SavedGame& game, Callback<std::vector<std::uint8_t>> done) override;
    void commitSavedGame(const SavedGame& game, std::vector<std::uint8_t> bytes,
                         const SavedGameChange& change, Callback<SavedGame> done) override;

  private:
    struct Stored {
        std::vector<std::uint8_t> bytes;
        std::int64_t playedAmount = 0;
    };

    // Queues the scripted answer of a call that needs a signed-in player: `succeed` when it
    // works, `fail` with the failure name otherwise.
    void answer(Call call, std::function<void()> succeed, std::function<void(engine::Error)> fail);
    const std::string* openedName(const SavedGame& game) const;

    Script<Call> script_;
    AnswerQueue queue_;
    std::vector<Record> calls_;
    std::optional<GameServicesConfig> config_;
    bool signedIn_ = false;
    bool pictureReady_ = false;
    std::string name_ = "Player";
    std::shared_ptr<const Picture> picture_;
    int pictureAfterFrames_ = 0;
    std::map<std::string, Stored> savedGames_;
    std::map<std::uint64_t, std::string> opened_;  // handle -> saved game name
    std::uint64_t lastHandle_ = 0;
    std::map<std::string, std::vector<LeaderboardEntry>> boards_;
    std::map<std::string, std::int64_t> playerScores_;
};

}  // namespace platform::services
