/*
 * Runs a cycle of loading, showing and loading again around one rewarded video. The service is
 * ticked from update, and its events come back through handlers bound to a weak reference; a close
 * or a failure leads to the next request. The failure count shared by the handlers decides whether
 * that request goes out at once or after the long wait. A caller hands over its reward callback
 * when it shows the video, and can watch endedShowings to learn that the showing is over.
 */
#include "ads/RewardedVideoAds.h"

#include <utility>

#include "engine/Log.h"
#include "platform/services/ServiceProvider.h"

using engine::Log;

namespace {
// The service reports amounts as doubles; whole ones read best without decimals.
std::string amountText(double amount) {
    // std::to_string writes six decimals, so 10.0 is "10.000000", then "10." and at last "10"; the
    // point stops the search before the zero of the ten. 2.5 stays "2.5".
    std::string text = std::to_string(amount);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
}  // namespace

void RewardedVideoAds::start() {
    startRoutine(startUp());
}

engine::Routine RewardedVideoAds::startUp() {
    if (!service) service = platform::services::ServiceProvider::makeRewardedVideos();
    service->initialize([] {});
    requestFailCount = 0;
    requestRewardedVideo();
    co_await engine::nextFrame();
}

void RewardedVideoAds::update() {
    if (service) service->tick();
}

void RewardedVideoAds::requestRewardedVideo() {
    if (!service) return;
    rewardedVideo = service->createRewardedVideo(AD_UNIT);
    // The component owns the video that is given these handlers, so a strong reference here could
    // keep both alive for good.
    std::weak_ptr<RewardedVideoAds> self = engine::sharedFrom(this);
    // Each event reaches this component only while it lives.
    const auto to = [self](auto handler) {
        return [self, handler](auto&&... args) {
            // Locking is not enough: another owner can still hold a component that is already
            // destroyed, so isDestroyed is asked too.
            const auto ads = self.lock();
            if (ads && !ads->isDestroyed()) ((*ads).*handler)(args...);
        };
    };
    platform::services::RewardedVideoEvents events;
    events.failedToLoad = to(&RewardedVideoAds::handleVideoFailedToLoad);
    events.failedToShow = to(&RewardedVideoAds::handleVideoFailedToShow);
    events.rewardEarned = to(&RewardedVideoAds::handleVideoEarnedReward);
    events.closed = to(&RewardedVideoAds::handleVideoClosed);
    // The handlers are in place before load, so that an early failure is not missed.
    rewardedVideo->setEvents(std::move(events));
    rewardedVideo->load(platform::services::rewardedVideoRequest(TEST_DEVICES));
}

bool RewardedVideoAds::showRewardBasedVideo(delegateMethod method) {
    rewardHandleMethod = std::move(method);
    if (!isVideoLoaded()) return false;
    rewardedVideo->show();
    return true;
}

bool RewardedVideoAds::isVideoLoaded() const {
    return rewardedVideo && rewardedVideo->isLoaded();
}

void RewardedVideoAds::handleVideoFailedToLoad(const std::string& message) {
    Log::write("Rewarded video ad failed to load: " + message);
    retryAfterFailure();
}

void RewardedVideoAds::handleVideoFailedToShow(const std::string& message) {
    Log::write("Rewarded video ad failed to show: " + message);
    // Counted although nothing was seen, so that an offer waiting for its video to end does not
    // wait forever. A failed load is not counted, as no showing had begun.
    ++endedShowings_;
    retryAfterFailure();
}

void RewardedVideoAds::handleVideoEarnedReward(double amount, const std::string& type) {
    Log::write("Rewarded video ad is earned reward for " + amountText(amount) + " " + type);
    // Only this event pays: handleVideoClosed never runs the callback, so a close without a reward
    // gives nothing.
    if (rewardHandleMethod) rewardHandleMethod();
}

void RewardedVideoAds::handleVideoClosed() {
    Log::write("Rewarded video ad is closed");
    ++endedShowings_;
    requestFailCount = 0;
    requestRewardedVideo();
}

void RewardedVideoAds::retryAfterFailure() {
    // Failures one to five find a count of 0 to 4 and ask again at once; the sixth finds 5 and
    // waits. The count stays at 5 after the wait, so each further failure waits again until a
    // video is closed.
    if (requestFailCount >= IMMEDIATE_RETRIES) {
        startRoutine(waitForFiveMinuteAndReload());
        return;
    }
    ++requestFailCount;
    requestRewardedVideo();
}

engine::Routine RewardedVideoAds::waitForFiveMinuteAndReload() {
    Log::write("Rewarded video ad failed " + std::to_string(requestFailCount) +
               "times so sleep 5 times before next request...");
    co_await engine::waitSeconds(RELOAD_WAIT_SECONDS);
    requestRewardedVideo();
    co_await engine::nextFrame();
}
