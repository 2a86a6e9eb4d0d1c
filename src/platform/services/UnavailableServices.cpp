/*
 * Turns requests for game services and rewarded videos into failure answers. Each answer goes
 * through the owning service's AnswerQueue, which tick() runs, so a callback comes out of tick()
 * and not out of the request itself. The exception is setting up the videos, which reports that it
 * is done like any other service.
 */
#include "platform/services/UnavailableServices.h"

#include <utility>

namespace platform::services {

// A template because the callbacks take different results (a status, a page, a saved game, bytes);
// the same serviceError value is handed to each.
template <class Done>
void UnavailableGameServices::refuse(Done done) {
    queue_.after(0,
                 [done = std::move(done)] { done(serviceError(ServiceFailure::NOT_SIGNED_IN)); });
}

void UnavailableGameServices::authenticate(StatusCallback done) {
    queue_.after(0,
                 [done = std::move(done)] { done(serviceError(ServiceFailure::NOT_AVAILABLE)); });
}

void UnavailableGameServices::reportScore(std::string_view, std::int64_t, StatusCallback done) {
    refuse(std::move(done));
}

void UnavailableGameServices::loadScores(std::string_view, int, Callback<LeaderboardPage> done) {
    refuse(std::move(done));
}

void UnavailableGameServices::openSavedGame(std::string_view, DataSource, ConflictPolicy,
                                            Callback<SavedGame> done) {
    refuse(std::move(done));
}

void UnavailableGameServices::readSavedGame(const SavedGame&,
                                            Callback<std::vector<std::uint8_t>> done) {
    refuse(std::move(done));
}

void UnavailableGameServices::commitSavedGame(const SavedGame&, std::vector<std::uint8_t>,
                                              const SavedGameChange&, Callback<SavedGame> done) {
    refuse(std::move(done));
}

// Keeps a reference to the service's queue, so load() and show() must not be called once the
// service is gone.
class UnavailableRewardedVideos::Video : public RewardedVideo,
                                         public std::enable_shared_from_this<Video> {
  public:
    Video(AnswerQueue& queue, std::string adUnit)
        : RewardedVideo(std::move(adUnit)), queue_(queue) {}

    void load(const AdRequest&) override {
        // The queued answer holds only a weak pointer: a video dropped before the tick is not kept
        // alive and gets no report.
        queue_.after(0, [self = weak_from_this()] {
            if (const auto video = self.lock()) video->reportFailedToLoad(NO_VIDEO);
        });
    }
    bool isLoaded() const override { return false; }
    void show() override {
        queue_.after(0, [self = weak_from_this()] {
            if (const auto video = self.lock()) video->reportFailedToShow(NO_VIDEO);
        });
    }

  private:
    AnswerQueue& queue_;
};

void UnavailableRewardedVideos::initialize(std::function<void()> done) {
    // An empty std::function would throw when called, so it is never queued.
    if (done) queue_.after(0, std::move(done));
}

std::shared_ptr<RewardedVideo> UnavailableRewardedVideos::createRewardedVideo(
    std::string_view adUnit) {
    // weak_from_this() yields a usable pointer only for an object owned by a shared_ptr, hence
    // make_shared.
    return std::make_shared<Video>(queue_, std::string(adUnit));
}

}  // namespace platform::services
