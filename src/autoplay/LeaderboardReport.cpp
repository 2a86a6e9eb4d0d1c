/*
 * Builds the report by reading three boards for the local login and appending each one to a single
 * growing string. Commas are decided from what the string already holds, so the pieces must be
 * added in order. One board that cannot be read discards the whole report: the caller gets either
 * complete JSON or an empty string with the reason in `error`, which is left untouched on success.
 */
#include "autoplay/LeaderboardReport.h"

#include <cstdio>
#include <string_view>

#include "platform/services/LocalAccount.h"
#include "platform/services/SqliteLeaderboards.h"
#include "progress/LeaderBoardHandler.h"

namespace autoplay {

namespace {

constexpr int TOP_COUNT = 10;

// A JSON string: quotes, backslashes and control characters escaped (names are the
// players' own).
std::string jsonText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string line(const platform::services::LeaderboardEntry& entry) {
    return "{\"player\":" + jsonText(entry.playerName) + ",\"value\":" +
           std::to_string(entry.value) + ",\"rank\":" + std::to_string(entry.rank) + "}";
}

}  // namespace

std::string leaderboardsJson(const std::filesystem::path& scoresDirectory, std::string& error) {
    platform::services::SqliteLeaderboards boards(scoresDirectory);
    const std::string player = platform::services::LocalAccount::current().login;
    const struct {
        const char* key;
        std::string_view board;
    } lists[] = {
        {"highScore", LeaderBoardHandler::HIGH_SCORE_BOARD},
        {"maxKill", LeaderBoardHandler::MAX_KILL_BOARD},
        {"maxTime", LeaderBoardHandler::MAX_TIME_BOARD},
    };
    std::string out = "{";
    for (const auto& list : lists) {
        const auto page = boards.read(list.board, player, TOP_COUNT);
        if (!page.ok()) {
            error = "cannot read the leaderboards in " + scoresDirectory.string() + ": " +
                    page.error().message;
            return {};
        }
        // Before the first list the string is just the opening brace, so that list gets no comma.
        if (out.size() > 1) out += ",";
        out += jsonText(list.key) + ":[";
        bool playerListed = false;
        for (const auto& entry : page.value().top) {
            // A finished entry ends in a brace, so a bracket at the end means this list is still
            // empty.
            if (out.back() != '[') out += ",";
            out += line(entry);
            playerListed = playerListed || (page.value().player &&
                                            page.value().player->rank == entry.rank);
        }
        // A player ranked 14th matches none of the top ranks and gets an extra line after them;
        // without an entry for the player nothing is added.
        if (page.value().player && !playerListed) {
            if (out.back() != '[') out += ",";
            out += line(*page.value().player);
        }
        out += "]";
    }
    return out + "}";
}

}  // namespace autoplay
