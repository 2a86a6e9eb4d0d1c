/*
 * Imitates a video ad service with timers alone. Calls from the game change a video's state and
 * note the time; tick() takes one clock reading, moves each living video on and reports what
 * happened. The service holds its videos weakly, so the game's shared pointer decides how long one
 * lives.
 */
#include "platform/services/LocalRewardedVideos.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace platform::services {

// Keeps a plain reference to its service for the clock, so the service must still exist whenever
// load() or show() is called.
class LocalRewardedVideos::Video : public RewardedVideo {
  public:
    enum class State { NEW, LOADING, LOADED, SHOWING, CLOSING, DONE };

    Video(LocalRewardedVideos& service, std::string adUnit)
        : RewardedVideo(std::move(adUnit)), service_(service) {}

    void load(const AdRequest&) override {
        // A clip on screen, or waiting to report its close, ignores a new load, so that report is
        // not lost.
        if (state == State::SHOWING || state == State::CLOSING) return;
        state = State::LOADING;
        since = service_.clock_();
    }
    bool isLoaded() const override { return state == State::LOADED; }
    void show() override {
        if (state != State::LOADED) {
            showRefused = true;
            return;
        }
        state = State::SHOWING;
        since = service_.clock_();
    }

    // Moves the video on at the time `now`; events are reported here, from the tick.
    void advance(double now) {
        if (showRefused) {
            showRefused = false;
            reportFailedToShow("The video is not loaded");
        }
        if (state == State::LOADING && now - since >= LOAD_SECONDS) state = State::LOADED;
        if (state == State::SHOWING && now - since >= CLIP_SECONDS) {
            // The state changes before the handlers run, so a handler may call load() and the new
            // LOADING state is kept.
            state = State::DONE;
            reportRewardEarned(REWARD_AMOUNT, REWARD_TYPE);
            reportClosed();
        } else if (state == State::CLOSING) {
            state = State::DONE;
            reportClosed();
        }
    }

    State state = State::NEW;
    double since = 0.0;  // when loading or showing began
    bool showRefused = false;

  private:
    LocalRewardedVideos& service_;
};

LocalRewardedVideos::LocalRewardedVideos(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] {
            return std::chrono::duration<double>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
}

void LocalRewardedVideos::initialize(std::function<void()> done) {
    initialized_ = std::move(done);
}

std::shared_ptr<RewardedVideo> LocalRewardedVideos::createRewardedVideo(std::string_view adUnit) {
    auto video = std::make_shared<Video>(*this, std::string(adUnit));
    videos_.push_back(video);
    return video;
}

void LocalRewardedVideos::tick() {
    // Emptied before the call, so done runs once and may itself call initialize again.
    if (initialized_) std::exchange(initialized_, nullptr)();
    const double now = clock_();
    // A copy: a handler may create videos meanwhile (they move from the next tick on).
    const std::vector<std::weak_ptr<Video>> videos = videos_;
    for (const auto& weak : videos) {
        // The locked pointer keeps the video alive while its handlers run, even if one drops the
        // game's last reference.
        if (const auto video = weak.lock()) video->advance(now);
    }
    std::erase_if(videos_, [](const std::weak_ptr<Video>& v) { return v.expired(); });
}

std::shared_ptr<LocalRewardedVideos::Video> LocalRewardedVideos::onScreen() const {
    for (const auto& weak : videos_) {
        if (auto video = weak.lock(); video && video->state == Video::State::SHOWING) return video;
    }
    return nullptr;
}

bool LocalRewardedVideos::showing() const {
    const auto video = onScreen();
    return video != nullptr;
}

double LocalRewardedVideos::remainingSeconds() const {
    const auto video = onScreen();
    if (!video) return 0.0;
    // The clip can pass its end before a tick notices; the result is then 0, not negative.
    return std::max(0.0, CLIP_SECONDS - (clock_() - video->since));
}

// Leaving SHOWING forfeits the reward: after a close at 14 seconds the next tick finds CLOSING and
// reports just the close.
void LocalRewardedVideos::close() {
    if (const auto video = onScreen()) video->state = Video::State::CLOSING;
}

}  // namespace platform::services
