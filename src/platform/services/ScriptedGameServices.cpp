/*
 * Each service call is logged in calls_ and draws its answer from script_. The result is a closure
 * on queue_, which tick() runs later, so callbacks arrive from a tick and not from inside the
 * call. Sign-in, scores and committed saves change within those closures, so the getters show the
 * old state until delivery. Calls on boards and saved games pass through answer(), which refuses
 * them until a sign-in has been delivered.
 */
#include "platform/services/ScriptedGameServices.h"

#include <algorithm>
#include <utility>

namespace platform::services {

void ScriptedGameServices::script(Call call, Answer answer, int afterFrames, std::string failure) {
    script_.once(call, {answer, afterFrames, std::move(failure)});
}

void ScriptedGameServices::scriptAlways(Call call, Answer answer, int afterFrames,
                                        std::string failure) {
    script_.always(call, {answer, afterFrames, std::move(failure)});
}

void ScriptedGameServices::setPlayer(std::string name, std::shared_ptr<const Picture> picture,
                                     int pictureAfterFrames) {
    // Does not touch pictureReady_: after the first sign-in, a new name shows at once, and so does
    // a new picture if the old one was already readable.
    name_ = std::move(name);
    picture_ = std::move(picture);
    pictureAfterFrames_ = pictureAfterFrames;
}

void ScriptedGameServices::setSavedGame(const std::string& name, std::vector<std::uint8_t> bytes,
                                        std::int64_t playedAmount) {
    savedGames_[name] = {std::move(bytes), playedAmount};
}

void ScriptedGameServices::setBoard(const std::string& board,
                                    std::vector<LeaderboardEntry> others) {
    boards_[board] = std::move(others);
}

std::vector<ScriptedGameServices::Record> ScriptedGameServices::callsOf(Call call) const {
    std::vector<Record> found;
    for (const Record& r : calls_) {
        if (r.call == call) found.push_back(r);
    }
    return found;
}

std::optional<std::vector<std::uint8_t>> ScriptedGameServices::savedGameBytes(
    const std::string& name) const {
    const auto it = savedGames_.find(name);
    if (it == savedGames_.end()) return std::nullopt;
    return it->second.bytes;
}

std::int64_t ScriptedGameServices::savedGamePlayedAmount(const std::string& name) const {
    const auto it = savedGames_.find(name);
    return it == savedGames_.end() ? 0 : it->second.playedAmount;
}

std::optional<std::int64_t> ScriptedGameServices::playerScore(const std::string& board) const {
    const auto it = playerScores_.find(board);
    if (it == playerScores_.end()) return std::nullopt;
    return it->second;
}

void ScriptedGameServices::activate(const GameServicesConfig& config) {
    // Recorded only: activation takes no scripted answer and has no callback.
    calls_.push_back({Call::ACTIVATE, {}, 0, {}, {}});
    config_ = config;
}

void ScriptedGameServices::tick() {
    queue_.tick();
}

void ScriptedGameServices::authenticate(StatusCallback done) {
    calls_.push_back({Call::SIGN_IN, {}, 0, {}, {}});
    // The answer is taken when the call is made, so scripting another one afterwards does not
    // change a sign-in already under way. NEVER still uses up its answer.
    const ScriptedAnswer a = script_.take(Call::SIGN_IN);
    if (a.answer == Answer::NEVER) return;
    queue_.after(a.afterFrames, [this, a, done = std::move(done)] {
        if (a.answer == Answer::FAIL) {
            done(serviceError(a.failure));
            return;
        }
        // Only the first successful sign-in starts the wait for the picture; signing in again
        // neither restarts nor hides it. A failed attempt returns above and leaves an earlier
        // sign-in standing.
        const bool first = !signedIn_;
        signedIn_ = true;
        if (first && pictureAfterFrames_ == 0) pictureReady_ = true;
        if (first && pictureAfterFrames_ > 0) {
            // Readable from the pictureAfterFrames-th tick after this one.
            queue_.after(pictureAfterFrames_ - 1, [this] { pictureReady_ = true; });
        }
        // Runs after the flags are set, so the callback can already read the player's name, and
        // the picture if its delay is 0.
        done(engine::Status());
    });
}

std::string ScriptedGameServices::playerName() const {
    return signedIn_ ? name_ : std::string();
}

std::shared_ptr<const Picture> ScriptedGameServices::playerPicture() const {
    return signedIn_ && pictureReady_ ? picture_ : nullptr;
}

void ScriptedGameServices::answer(Call call, std::function<void()> succeed,
                                  std::function<void(engine::Error)> fail) {
    // Checked when the call is made, not when it is delivered: a call issued while the sign-in is
    // still queued is refused. The refusal comes before script_.take, so the scripted answer stays
    // for a later call.
    if (!signedIn_) {
        queue_.after(
            0, [fail = std::move(fail)] { fail(serviceError(ServiceFailure::NOT_SIGNED_IN)); });
        return;
    }
    const ScriptedAnswer a = script_.take(call);
    if (a.answer == Answer::NEVER) return;
    if (a.answer == Answer::FAIL) {
        queue_.after(a.afterFrames, [fail = std::move(fail), failure = a.failure] {
            fail(serviceError(failure));
        });
        return;
    }
    queue_.after(a.afterFrames, std::move(succeed));
}

void ScriptedGameServices::reportScore(std::string_view board, std::int64_t value,
                                       StatusCallback done) {
    calls_.push_back({Call::REPORT_SCORE, std::string(board), value, {}, {}});
    answer(
        Call::REPORT_SCORE,
        [this, board = std::string(board), value, done] {
            // Keeps the best: after 50, a report of 30 leaves 50 and a report of 70 stores 70. A
            // lower score still reports success.
            auto [it, added] = playerScores_.try_emplace(board, value);
            if (!added) it->second = std::max(it->second, value);
            done(engine::Status());
        },
        [done](engine::Error e) { done(std::move(e)); });
}

void ScriptedGameServices::loadScores(std::string_view board, int topCount,
                                      Callback<LeaderboardPage> done) {
    calls_.push_back({Call::LOAD_SCORES, std::string(board), topCount, {}, {}});
    answer(
        Call::LOAD_SCORES,
        [this, board = std::string(board), topCount, done] {
            // A copy, so that adding the player's line and sorting leave the scripted board as it
            // was. An unknown board gives an empty list.
            std::vector<LeaderboardEntry> lines = boards_[board];
            const std::optional<std::int64_t> own = playerScore(board);
            if (own) lines.push_back({0, name_, *own});
            // The player's line was added last and the sort is stable, so on equal values the
            // other players stay ahead. The rank 0 given above is a placeholder until the loop
            // below numbers the sorted lines.
            std::stable_sort(lines.begin(), lines.end(),
                             [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
                                 return a.value > b.value;
                             });
            LeaderboardPage page;
            // Runs over all lines, not just the top ones, so the player's line is found below the
            // cut too. With others at 90 and 50, an own score of 70 and topCount 1, top holds only
            // the 90 and player has rank 2.
            for (std::size_t i = 0; i < lines.size(); ++i) {
                lines[i].rank = static_cast<std::int64_t>(i + 1);
                if (own && lines[i].playerName == name_ && lines[i].value == *own && !page.player)
                    page.player = lines[i];
                if (static_cast<int>(i) < topCount) page.top.push_back(lines[i]);
            }
            done(std::move(page));
        },
        [done](engine::Error e) { done(std::move(e)); });
}

void ScriptedGameServices::openSavedGame(std::string_view name, DataSource, ConflictPolicy,
                                         Callback<SavedGame> done) {
    calls_.push_back({Call::OPEN_SAVED_GAME, std::string(name), 0, {}, {}});
    answer(
        Call::OPEN_SAVED_GAME,
        [this, name = std::string(name), done] {
            // Handles start at 1 and each open gets a new one, even for the same name. Opening a
            // name with no stored game succeeds with played amount 0 and stores nothing.
            const std::uint64_t handle = ++lastHandle_;
            opened_[handle] = name;
            done(SavedGame{name, savedGamePlayedAmount(name), handle});
        },
        [done](engine::Error e) { done(std::move(e)); });
}

// Looks up by handle alone; the name inside `game` is not consulted. The pointer leads into
// opened_, whose entries are not erased, so a handle stays usable after reads and commits.
const std::string* ScriptedGameServices::openedName(const SavedGame& game) const {
    const auto it = opened_.find(game.handle);
    return it == opened_.end() ? nullptr : &it->second;
}

void ScriptedGameServices::readSavedGame(const SavedGame& game,
                                         Callback<std::vector<std::uint8_t>> done) {
    calls_.push_back({Call::READ_SAVED_GAME, game.name, 0, {}, {}});
    answer(
        Call::READ_SAVED_GAME,
        [this, game, done] {
            const std::string* name = openedName(game);
            if (name == nullptr) {
                done(serviceError(ServiceFailure::BAD_REQUEST, "the saved game is not open"));
                return;
            }
            // A game that was opened but never stored reads as empty bytes, not as an error.
            done(savedGameBytes(*name).value_or(std::vector<std::uint8_t>{}));
        },
        [done](engine::Error e) { done(std::move(e)); });
}

void ScriptedGameServices::commitSavedGame(const SavedGame& game, std::vector<std::uint8_t> bytes,
                                           const SavedGameChange& change,
                                           Callback<SavedGame> done) {
    // Copies the bytes into the record; this has to come before the closure below moves them away.
    // The attempt is recorded even if it is then refused or fails.
    calls_.push_back({Call::COMMIT_SAVED_GAME, game.name, 0, bytes, change.playedAmount});
    answer(
        Call::COMMIT_SAVED_GAME,
        [this, game, bytes = std::move(bytes), change, done] {
            const std::string* name = openedName(game);
            if (name == nullptr) {
                done(serviceError(ServiceFailure::BAD_REQUEST, "the saved game is not open"));
                return;
            }
            // Creates the entry on the first commit of a name. When the change carries no played
            // amount, the stored one is kept, or 0 for a new entry.
            Stored& stored = savedGames_[*name];
            stored.bytes = bytes;
            if (change.playedAmount) stored.playedAmount = *change.playedAmount;
            done(SavedGame{*name, stored.playedAmount, game.handle});
        },
        [done](engine::Error e) { done(std::move(e)); });
}

}  // namespace platform::services
