#pragma once
// Leaderboards kept in an SQLite database ("scores.sqlite") in a directory that the players of
// one machine may share: one row per board and player with the best value and when it was
// reached. WAL journal and a short busy timeout let several games use it at once; a database
// that stays locked, or is damaged, is retried a few times (each attempt waits at most
// BUSY_TIMEOUT_MS), then reported and skipped: a game never waits long nor fails for it.
// Every value reaches SQL through bound parameters.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/Result.h"
#include "platform/services/GameServices.h"

struct sqlite3;

namespace platform::services {

class SqliteLeaderboards {
  public:
    static constexpr std::string_view FILE_NAME = "scores.sqlite";
    static constexpr int BUSY_TIMEOUT_MS = 50;  // per attempt
    static constexpr int ATTEMPTS = 3;

    explicit SqliteLeaderboards(std::filesystem::path directory);
    ~SqliteLeaderboards();
    SqliteLeaderboards(const SqliteLeaderboards&) = delete;
    SqliteLeaderboards& operator=(const SqliteLeaderboards&) = delete;

    // Keeps the better of the stored and the new value of the player on the board; the time
    // (seconds since 1970) is kept with a new best.
    engine::Status submit(std::string_view board, std::string_view playerId,
                          std::string_view playerName, std::int64_t value, std::int64_t reachedAt);
    // The best `topCount` lines (ties: the earlier first) and the player's own line.
    engine::Result<LeaderboardPage> read(std::string_view board, std::string_view playerId,
                                         int topCount);

    std::filesystem::path file() const { return directory_ / FILE_NAME; }

  private:
    engine::Status open();
    void close();
    // Runs `work` (which answers SQLITE_OK or the code that stopped it) up to ATTEMPTS times
    // while the database is busy.
    engine::Status withRetries(const std::function<int()>& work);

    // The lines of one read, inside its transaction; SQLITE_OK or the code that stopped it.
    int readPage(std::string_view board, std::string_view playerId, int topCount,
                 LeaderboardPage& page);

    std::filesystem::path directory_;
    sqlite3* db_ = nullptr;
};

}  // namespace platform::services
