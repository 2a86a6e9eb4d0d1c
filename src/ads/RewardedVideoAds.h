#pragma once
// Keeps one rewarded video loaded at all times: a new one is asked for after every showing,
// and a failed load or show is retried at once up to five times, then only after five
// minutes. The service is ticked from update(), so its events are handled on the game thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/World.h"
#include "platform/services/RewardedVideos.h"

class RewardedVideoAds : public engine::ComponentT<RewardedVideoAds> {
  public:
    using delegateMethod = std::function<void()>;

    // The rewarded ad unit and the test devices (configuration of the advertising account).
    static constexpr std::string_view AD_UNIT = "zerathon_rewarded_video";
    static inline const std::vector<std::string> TEST_DEVICES = {"zerathon-test-device-1",
                                                                 "zerathon-test-device-2"};
    // Failures retried at once before the long wait.
    static constexpr int IMMEDIATE_RETRIES = 5;
    static constexpr double RELOAD_WAIT_SECONDS = 300.0;

    // ---- fields ----
    delegateMethod rewardHandleMethod;  // run when the service reports the reward
    std::shared_ptr<platform::services::RewardedVideo> rewardedVideo;  // none before a request
    int requestFailCount = 0;  // consecutive failures; 0 after every closed video
    // The service; when none is set before start, the installed backend's (ServiceProvider).
    std::shared_ptr<platform::services::RewardedVideoService> service;

    // ---- hooks ----
    void start() override;
    void update() override;

    // ---- operations ----
    // A new video of the ad unit, its events set, loading.
    void requestRewardedVideo();
    // Keeps `method` as the reward callback and shows the loaded video; false (nothing shown)
    // when no video is loaded.
    bool showRewardBasedVideo(delegateMethod method);
    // A video is there and loaded.
    bool isVideoLoaded() const;
    // How many showings have ended (closed, or failed to show) so far: a waiting offer knows
    // from it that its video is over.
    int endedShowings() const { return endedShowings_; }

    void handleVideoFailedToLoad(const std::string& message);
    void handleVideoFailedToShow(const std::string& message);
    void handleVideoEarnedReward(double amount, const std::string& type);
    void handleVideoClosed();

    // ---- routines ----
    engine::Routine waitForFiveMinuteAndReload();

  private:
    engine::Routine startUp();
    void retryAfterFailure();
    int endedShowings_ = 0;
};
