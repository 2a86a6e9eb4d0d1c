/*
 * Stores and ranks scores over one SQLite connection that is opened on first use and kept between
 * calls. submit() and read() hand their SQL to withRetries(), which opens the database when
 * needed, repeats the work while it is locked, and closes the connection on other errors so that
 * the next call starts afresh. Statement carries the first error through binding and stepping, so
 * callers check only the final code.
 */
#include "platform/services/SqliteLeaderboards.h"

#include <sqlite3.h>

#include <string>
#include <utility>

namespace platform::services {

namespace {

// A prepared statement, finalised when it goes out of scope.
class Statement {
  public:
    // If preparing fails, stmt_ stays null, which sqlite3_finalize accepts, and the code makes
    // later binds and steps do nothing.
    Statement(sqlite3* db, const char* sql) {
        code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int code() const { return code_; }
    Statement& bind(int index, std::string_view text) {
        // Parameters count from 1, while result columns count from 0. The length is passed because
        // a string_view need not end in a null character, and SQLITE_TRANSIENT makes SQLite take
        // its own copy.
        if (code_ == SQLITE_OK)
            code_ = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                      SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, std::int64_t value) {
        if (code_ == SQLITE_OK) code_ = sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or the error.
    int step() {
        // Also stops after SQLITE_DONE: stepping a finished statement again could run it a second
        // time.
        if (code_ != SQLITE_OK && code_ != SQLITE_ROW) return code_;
        code_ = sqlite3_step(stmt_);
        return code_;
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string text(int column) const {
        // The text is fetched before its size, since sqlite3_column_bytes then counts the bytes of
        // that UTF-8 form. A NULL column becomes an empty string.
        const unsigned char* t = sqlite3_column_text(stmt_, column);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int code_ = SQLITE_OK;
};

bool busy(int code) {
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

engine::Error sqlError(int code, std::string_view what) {
    // Uses the code and not the connection for the text, so it still works after close().
    return serviceError(ServiceFailure::INTERNAL_ERROR,
                        std::string(what) + ": " + sqlite3_errstr(code));
}

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS scores ("
    " board TEXT NOT NULL, player TEXT NOT NULL, name TEXT NOT NULL,"
    " value INTEGER NOT NULL, reached INTEGER NOT NULL,"
    " PRIMARY KEY (board, player))";

}  // namespace

SqliteLeaderboards::SqliteLeaderboards(std::filesystem::path directory)
    : directory_(std::move(directory)) {}

SqliteLeaderboards::~SqliteLeaderboards() {
    close();
}

void SqliteLeaderboards::close() {
    if (db_ != nullptr) sqlite3_close_v2(db_);
    // The null pointer is what tells open() to connect again.
    db_ = nullptr;
}

engine::Status SqliteLeaderboards::open() {
    if (db_ != nullptr) return {};
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    if (ec)
        return serviceError(ServiceFailure::INTERNAL_ERROR,
                            directory_.string() + ": " + ec.message());
    const std::string path = file().string();
    int code = sqlite3_open_v2(
        path.c_str(), &db_,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX,
        nullptr);
    // Set before the journal mode and the schema, because both may have to wait for another game's
    // lock.
    if (code == SQLITE_OK) code = sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    if (code == SQLITE_OK)
        code = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(db_, SCHEMA, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        // A failed sqlite3_open_v2 can still leave a handle to release. Closing also keeps a
        // half-prepared connection from passing as open in the next call.
        close();
        return sqlError(code, path);
    }
    return {};
}

engine::Status SqliteLeaderboards::withRetries(const std::function<int()>& work) {
    int code = SQLITE_OK;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        // A file that is not a database cannot be opened: that is reported at once.
        if (const engine::Status opened = open(); !opened) return opened;
        // May run several times, so the work must be able to start over, and it must turn
        // SQLITE_DONE into SQLITE_OK to count as a success. On an open connection, a submit
        // against a lock that is never released waits about 3 x 50 ms before the error.
        code = work();
        if (code == SQLITE_OK) return {};
        if (!busy(code)) {
            // Closed, so that a repaired or replaced file is opened next time.
            close();
            break;
        }
    }
    return sqlError(code, "the score database");
}

engine::Status SqliteLeaderboards::submit(std::string_view board, std::string_view playerId,
                                          std::string_view playerName, std::int64_t value,
                                          std::int64_t reachedAt) {
    return withRetries([&]() -> int {
        // With 100 stored, 120 replaces value, name and time, while 80 or another 100 changes
        // nothing, not even the name. Keeping the earlier time on an equal value matters for the
        // order of ties in readPage().
        Statement insert(db_,
                         "INSERT INTO scores (board, player, name, value, reached)"
                         " VALUES (?1, ?2, ?3, ?4, ?5)"
                         " ON CONFLICT (board, player) DO UPDATE SET"
                         " name = excluded.name, value = excluded.value,"
                         " reached = excluded.reached"
                         " WHERE excluded.value > scores.value");
        insert.bind(1, board)
            .bind(2, playerId)
            .bind(3, playerName)
            .bind(4, value)
            .bind(5, reachedAt);
        const int code = insert.step();
        return code == SQLITE_DONE ? SQLITE_OK : code;
    });
}

engine::Result<LeaderboardPage> SqliteLeaderboards::read(std::string_view board,
                                                         std::string_view playerId, int topCount) {
    LeaderboardPage page;
    const engine::Status status = withRetries([&]() -> int {
        // Clears the lines that an interrupted attempt may have left, which would otherwise appear
        // twice and shift the ranks.
        page = {};
        // One read transaction, so that the top lines and the player's rank agree.
        int code = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return code;
        code = readPage(board, playerId, topCount, page);
        // Runs after a failed readPage() too: a transaction left open would make the next BEGIN
        // fail. The statements are already finalised by then.
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        return code;
    });
    if (!status) return status.error();
    return page;
}

int SqliteLeaderboards::readPage(std::string_view board, std::string_view playerId, int topCount,
                                 LeaderboardPage& page) {
    Statement top(db_,
                  "SELECT player, name, value FROM scores WHERE board = ?1"
                  " ORDER BY value DESC, reached ASC, player ASC LIMIT ?2");
    // SQLite takes a negative LIMIT as no limit, so a negative count is turned into 0 lines.
    top.bind(1, board).bind(2, static_cast<std::int64_t>(topCount < 0 ? 0 : topCount));
    int code = top.step();
    while (code == SQLITE_ROW) {
        const std::int64_t rank = static_cast<std::int64_t>(page.top.size()) + 1;
        page.top.push_back({rank, top.text(1), top.integer(2)});
        // Matched by player id, not by name, as two players may share a name. A hit here makes the
        // second query unnecessary.
        if (top.text(0) == playerId) page.player = page.top.back();
        code = top.step();
    }
    if (code != SQLITE_DONE) return code;
    if (page.player) return SQLITE_OK;
    // The player below the top lines: ranked by the lines ahead in the same order.
    Statement own(db_,
                  "SELECT s.name, s.value, (SELECT COUNT(*) FROM scores o"
                  "  WHERE o.board = s.board AND (o.value > s.value OR"
                  "  (o.value = s.value AND (o.reached < s.reached OR"
                  "  (o.reached = s.reached AND o.player < s.player)))))"
                  " FROM scores s WHERE s.board = ?1 AND s.player = ?2");
    own.bind(1, board).bind(2, playerId);
    code = own.step();
    if (code == SQLITE_ROW) {
        // The count is of the lines ahead, so 11 better lines give rank 12.
        page.player = LeaderboardEntry{own.integer(2) + 1, own.text(0), own.integer(1)};
        // The key allows one row per board and player, so this step is expected to give
        // SQLITE_DONE. A player with no score skips the branch, and the page is returned without a
        // player line.
        code = own.step();
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

}  // namespace platform::services
