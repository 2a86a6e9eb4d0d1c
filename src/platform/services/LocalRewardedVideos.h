#pragma once
// The rewarded videos of the desktop game: no advertising, a short clip of the game's own.
// A video "loads" LOAD_SECONDS after it was asked for; shown, it runs CLIP_SECONDS. Watched to
// the end it reports the reward, then the close; closed early (close()) it reports only the
// close. The clip's screen reads remainingSeconds() and offers close().
//
// Seconds come from an injectable clock (the monotonic clock when none), so tests and the
// game can run it on their own time.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/RewardedVideos.h"

namespace platform::services {

class LocalRewardedVideos : public RewardedVideoService {
  public:
    using Clock = std::function<double()>;  // seconds, never going back

    static constexpr double LOAD_SECONDS = 1.0;
    static constexpr double CLIP_SECONDS = 15.0;
    static constexpr double REWARD_AMOUNT = 1.0;
    static constexpr const char* REWARD_TYPE = "Reward";

    explicit LocalRewardedVideos(Clock clock = {});

    // ---- the clip on screen ----
    bool showing() const;             // a clip is on screen
    double remainingSeconds() const;  // until the reward; 0 when no clip is on screen
    void close();                     // the player closes the clip (reported at the next tick)

    // ---- RewardedVideoService ----
    void initialize(std::function<void()> done) override;
    std::shared_ptr<RewardedVideo> createRewardedVideo(std::string_view adUnit) override;
    void tick() override;

  private:
    class Video;
    std::shared_ptr<Video> onScreen() const;  // the video being shown, if any

    Clock clock_;
    std::function<void()> initialized_;
    std::vector<std::weak_ptr<Video>> videos_;
};

}  // namespace platform::services
