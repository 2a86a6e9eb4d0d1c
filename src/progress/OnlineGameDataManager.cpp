/*
 * Carries the profile between the game and one named saved game on the platform, as a chain of
 * callbacks: open, then read or commit. Loading hands the bytes and their played amount to settle,
 * which applies them, keeps the local profile, or turns round and calls saveGame. Both directions
 * compare played amounts, so the less played side does not replace the other. Failures are logged
 * and end the chain, leaving the profile as it was.
 */
#include "progress/OnlineGameDataManager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progress/GameData.h"
#include "progress/OnlineManager.h"
#include "progress/ProfileFormat.h"

namespace {

using engine::Log;
using platform::services::ConflictPolicy;
using platform::services::DataSource;
using platform::services::SavedGame;
using platform::services::SavedGameChange;
using platform::services::statusName;

// Loading and saving open the saved game with the same source and conflict policy, so a conflict
// is resolved by the same rule in both directions.
constexpr DataSource SOURCE = DataSource::READ_CACHE_OR_NETWORK;
constexpr ConflictPolicy POLICY = ConflictPolicy::LONGEST_PLAYTIME;

std::string nameOf(const engine::Error& error) {
    return statusName(engine::Status(error));
}

}  // namespace

OnlineManager* OnlineGameDataManager::manager() const {
    return gameObject().getComponent<OnlineManager>();
}

void OnlineGameDataManager::loadGame() {
    OnlineManager* online = manager();
    if (online == nullptr || !online->platform) return;
    // Weak: the answers wait inside the platform, which must not keep itself alive.
    const std::weak_ptr<platform::services::GameServices> weakPlatform = online->platform;
    // This component can be destroyed before the answer arrives, so the callback holds it weakly
    // and checks it again before calling settle.
    const std::weak_ptr<OnlineGameDataManager> self = engine::sharedFrom(this);
    online->platform->openSavedGame(
        filename, SOURCE, POLICY, [weakPlatform, self](engine::Result<SavedGame> opened) {
            if (!opened) {
                Log::write("Zerathon - Game cannot be opened loadGame status : " +
                           nameOf(opened.error()));
                return;
            }
            const auto platform = weakPlatform.lock();
            if (!platform) return;
            const std::int64_t cloudPlayed = opened.value().playedAmount;
            platform->readSavedGame(
                opened.value(),
                [self, cloudPlayed](engine::Result<std::vector<std::uint8_t>> read) {
                    if (!read) {
                        Log::write("Zerathon - Game cannot be loaded loadGame status : " +
                                   nameOf(read.error()));
                        return;
                    }
                    // settle dereferences the loaded profile without a check of its own, so its
                    // presence is established here.
                    if (!progress::GameData::loadedGame) {
                        Log::write("Zerathon - GameData Not Loaded loadGame");
                        return;
                    }
                    const auto keeper = self.lock();
                    if (!keeper || keeper->isDestroyed()) return;
                    keeper->settle(read.value(), cloudPlayed);
                });
        });
    // Set when the request is made, not when it is answered: OnlineManager::loadUserData polls
    // this flag every 0.1 s and would otherwise ask again on each round. An open or read that
    // fails is therefore not retried by that routine.
    isLoaded = true;
}

void OnlineGameDataManager::settle(const std::vector<std::uint8_t>& bytes,
                                   std::int64_t cloudPlayed) {
    OnlineManager* online = manager();
    const std::int64_t localPlayed = online != nullptr ? online->getPlayedAmount() : 0;
    // Only a strictly smaller cloud count loses: 5 in the cloud against 7 here uploads the local
    // profile, while 7 against 7 goes on and applies the cloud's. saveGame opens the saved game
    // anew and compares the counts once more.
    if (cloudPlayed < localPlayed) {
        Log::write("Zerathon - Game load loadGame: the local profile was played further (" +
                   std::to_string(localPlayed) + " against " + std::to_string(cloudPlayed) +
                   "); uploading it");
        saveGame();
        return;
    }
    if (bytes.empty()) {
        // A new saved game: the profile stays as it is, and the next save fills it.
        Log::write("Zerathon - Game load loadGame status : Success");
        return;
    }
    // A trial decoding, used only for its success or failure: damaged bytes are turned away before
    // the profile is touched.
    const auto payload = progress::ProfileFormat::readOnlineGameData(bytes);
    if (!payload) {
        Log::write("Zerathon - Game cannot be loaded loadGame: the saved game is damaged (" +
                   payload.error().message() + "); the profile is kept");
        return;
    }
    progress::GameData::loadedGame->setGameDataFromOnline(bytes);
    // Must follow setGameDataFromOnline: the count is stored with a digest of the profile as it is
    // at that moment. Stored earlier, it would be tied to the replaced profile and read as 0 in
    // the next run.
    if (online != nullptr) online->setPlayedAmount(cloudPlayed);
    Log::write("Zerathon - Game load loadGame status : Success");
}

void OnlineGameDataManager::saveGame() {
    OnlineManager* online = manager();
    if (online == nullptr || !online->platform || !progress::GameData::loadedGame) return;
    // The payload and its count are taken now, before the open is answered, so later changes to
    // the profile cannot separate the two.
    std::vector<std::uint8_t> payload = progress::GameData::loadedGame->getGameDataForOnline();
    const std::int64_t played = online->getPlayedAmount();
    const std::weak_ptr<platform::services::GameServices> weakPlatform = online->platform;
    online->platform->openSavedGame(
        filename, SOURCE, POLICY,
        [weakPlatform, played,
         payload = std::move(payload)](engine::Result<SavedGame> opened) mutable {
            if (!opened) {
                Log::write("Zerathon - Game cannot be opened saveGame status : " +
                           nameOf(opened.error()));
                return;
            }
            // An equal count may be overwritten: with 7 played here, a cloud profile at 7 is
            // replaced and one at 8 is kept.
            if (opened.value().playedAmount > played) {
                Log::write(
                    "Zerathon - Game not saved saveGame: the cloud profile was played "
                    "further (" +
                    std::to_string(opened.value().playedAmount) + " against " +
                    std::to_string(played) + ")");
                return;
            }
            const auto platform = weakPlatform.lock();
            if (!platform) return;
            platform->commitSavedGame(
                opened.value(), std::move(payload), SavedGameChange{played},
                [](engine::Result<SavedGame> committed) {
                    if (committed) {
                        Log::write("Zerathon - Game saved saveGame status : Success");
                    } else {
                        Log::write("Zerathon - Game cannot be saved saveGame status : " +
                                   nameOf(committed.error()));
                    }
                });
        });
}
