/*
 * Answers the game's requests from local stores. Each request puts a closure in queue_, and tick
 * runs it, so the store work and the callback both happen there. Sign-in opens the way to scores
 * and saved games. Opening a saved game yields a handle, which reading and committing then look
 * up.
 */
#include "platform/services/DesktopGameServices.h"

#include <ctime>
#include <utility>

#include "engine/Application.h"
#include "platform/services/LocalRewardedVideos.h"
#include "platform/services/ServiceProvider.h"

namespace platform::services {

// The members below are built from config_, not from the parameter, which has been moved from.
// This works because config_ is declared first.
DesktopGameServices::DesktopGameServices(DesktopServicesConfig config)
    : config_(std::move(config)),
      account_(config_.account ? *config_.account : LocalAccount::current()),
      boards_(config_.scoresDirectory),
      savedGames_(config_.cloudDirectory) {
    if (!config_.now) config_.now = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
}

void DesktopGameServices::activate(const GameServicesConfig&) {}

void DesktopGameServices::authenticate(StatusCallback done) {
    // A repeated sign-in also succeeds but does not fetch the picture again.
    queue_.after(0, [this, done = std::move(done)] {
        if (!signedIn_) {
            signedIn_ = true;
            // Drawn or decoded a few frames later, as a platform downloads it.
            queue_.after(config_.pictureDelayFrames - 1, [this] {
                // With a delay of 3, a sign-in answered at tick 10 calls after(2), which is due at
                // tick 13. A delay of 0 still means the next tick.
                picture_ = std::make_shared<const Picture>(account_.picture());
            });
        }
        done(engine::Status());
    });
}

std::string DesktopGameServices::playerName() const {
    return signedIn_ ? account_.displayName() : std::string();
}

void DesktopGameServices::reportScore(std::string_view board, std::int64_t value,
                                      StatusCallback done) {
    // The board is copied because the view may be gone by the time the answer runs.
    queue_.after(0, [this, board = std::string(board), value, done = std::move(done)] {
        // Tested when the answer runs, not when the request is made. An authenticate queued just
        // before in the same frame therefore already counts.
        if (!signedIn_) return done(serviceError(ServiceFailure::NOT_SIGNED_IN));
        done(boards_.submit(board, account_.login, account_.displayName(), value, config_.now()));
    });
}

void DesktopGameServices::loadScores(std::string_view board, int topCount,
                                     Callback<LeaderboardPage> done) {
    queue_.after(0, [this, board = std::string(board), topCount, done = std::move(done)] {
        if (!signedIn_) return done(serviceError(ServiceFailure::NOT_SIGNED_IN));
        done(boards_.read(board, account_.login, topCount));
    });
}

void DesktopGameServices::openSavedGame(std::string_view name, DataSource, ConflictPolicy,
                                        Callback<SavedGame> done) {
    // One folder holds one version of a saved game: there is no conflict to settle.
    queue_.after(0, [this, name = std::string(name), done = std::move(done)] {
        if (!signedIn_) return done(serviceError(ServiceFailure::NOT_SIGNED_IN));
        const engine::Result<std::int64_t> played = savedGames_.playedAmount(name);
        if (!played) return done(played.error());
        // Handles start at 1, and opening the same name twice gives two that both work.
        const std::uint64_t handle = ++lastHandle_;
        opened_[handle] = name;
        done(SavedGame{name, played.value(), handle});
    });
}

// The pointer leads into the map, whose entries keep their place when others are added.
const std::string* DesktopGameServices::opened(const SavedGame& game) const {
    const auto it = opened_.find(game.handle);
    return it == opened_.end() ? nullptr : &it->second;
}

void DesktopGameServices::readSavedGame(const SavedGame& game,
                                        Callback<std::vector<std::uint8_t>> done) {
    queue_.after(0, [this, game, done = std::move(done)] {
        // The name comes from the handle's entry, not from the caller's struct. A handle is given
        // out only after sign-in, so that needs no second test.
        const std::string* name = opened(game);
        if (name == nullptr)
            return done(serviceError(ServiceFailure::BAD_REQUEST, "the saved game is not open"));
        done(savedGames_.read(*name));
    });
}

void DesktopGameServices::commitSavedGame(const SavedGame& game, std::vector<std::uint8_t> bytes,
                                          const SavedGameChange& change, Callback<SavedGame> done) {
    queue_.after(0, [this, game, bytes = std::move(bytes), change, done = std::move(done)] {
        const std::string* name = opened(game);
        if (name == nullptr)
            return done(serviceError(ServiceFailure::BAD_REQUEST, "the saved game is not open"));
        if (const engine::Status written = savedGames_.write(*name, bytes, change.playedAmount);
            !written)
            return done(written.error());
        // The amount is read back from the store. If only that fails, the commit still counts as
        // done and answers with the amount asked for, or 0 when none was given.
        const engine::Result<std::int64_t> played = savedGames_.playedAmount(*name);
        done(SavedGame{*name, played ? played.value() : change.playedAmount.value_or(0),
                       game.handle});
    });
}

void installDesktopServices(std::filesystem::path scoresDirectory,
                            std::filesystem::path cloudDirectory) {
    ServiceProvider::setGameServicesFactory([scoresDirectory, cloudDirectory]()
                                                -> std::shared_ptr<GameServices> {
        // Asked when the factory runs, not at installation, so the data directory need not be
        // known before then.
        const std::filesystem::path data = engine::Application::dataDirectory();
        if (data.empty()) return nullptr;  // nowhere to keep anything: not available
        DesktopServicesConfig config;
        config.scoresDirectory = scoresDirectory.empty() ? data : scoresDirectory;
        // With a data directory of /home/data and no folder given, the saved games go to
        // /home/data/cloud.
        config.cloudDirectory = cloudDirectory.empty() ? data / "cloud" : cloudDirectory;
        return std::make_shared<DesktopGameServices>(std::move(config));
    });
    ServiceProvider::setRewardedVideosFactory(
        [] { return std::make_shared<LocalRewardedVideos>(); });
}

}  // namespace platform::services
