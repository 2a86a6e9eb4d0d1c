#pragma once
// The services of a build without them: nobody is ever signed in and no video ever loads.
// Every call fails at the next tick (sign-in with NotAvailable, the rest with NotSignedIn;
// loads and shows with failedToLoad and failedToShow), so the game's failure paths run as
// they would against a real service that refuses.

#include "platform/services/AnswerQueue.h"
#include "platform/services/GameServices.h"
#include "platform/services/RewardedVideos.h"

namespace platform::services {

class UnavailableGameServices : public GameServices {
  public:
    void activate(const GameServicesConfig&) override {}
    void tick() override { queue_.tick(); }
    void authenticate(StatusCallback done) override;
    bool isSignedIn() const override { return false; }
    std::string playerName() const override { return {}; }
    std::shared_ptr<const Picture> playerPicture() const override { return nullptr; }
    void reportScore(std::string_view board, std::int64_t value, StatusCallback done) override;
    void loadScores(std::string_view board, int topCount, Callback<LeaderboardPage> done) override;
    void openSavedGame(std::string_view name, DataSource source, ConflictPolicy policy,
                       Callback<SavedGame> done) override;
    void readSavedGame(const SavedGame& game, Callback<std::vector<std::uint8_t>> done) override;
    void commitSavedGame(const SavedGame& game, std::vector<std::uint8_t> bytes,
                         const SavedGameChange& change, Callback<SavedGame> done) override;

  private:
    template <class Done>
    void refuse(Done done);

    AnswerQueue queue_;
};

class UnavailableRewardedVideos : public RewardedVideoService {
  public:
    static constexpr const char* NO_VIDEO = "No video is available";

    void initialize(std::function<void()> done) override;
    std::shared_ptr<RewardedVideo> createRewardedVideo(std::string_view adUnit) override;
    void tick() override { queue_.tick(); }

  private:
    class Video;
    AnswerQueue queue_;
};

}  // namespace platform::services
