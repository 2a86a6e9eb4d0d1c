/*
 * Carries an offer from its window to its payment. Opening stores the reward callback; the watch
 * button starts the video and a polling routine. The ad's callback only raises a flag, and the
 * routine, on seeing it, calls the stored reward. The window itself is closed separately, through
 * the door if one is set.
 */
#include "ads/AdsPanelManager.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"

void AdsPanelManager::awake() {
    ads_ = gameObject().getComponent<RewardedVideoAds>();
}

bool AdsPanelManager::isAdsReady() const {
    return ads_ != nullptr && ads_->isVideoLoaded();
}

void AdsPanelManager::openAdsWindow(const std::string& rewardString,
                                    const std::string& rewardAmountInfo,
                                    RewardedVideoAds::delegateMethod method) {
    if (!isAdsReady()) {
        engine::Log::write("AdsPanelManager - openAdsWindow - Ads not loaded!!!");
        return;
    }
    if (rewardStringText != nullptr) rewardStringText->text = rewardString;
    if (rewardAmountInfoText != nullptr) rewardAmountInfoText->text = rewardAmountInfo;
    rewardMethod = std::move(method);
    if (adsView == nullptr) return;
    if (door.show) {
        door.show(adsView, [this] { adsVideoWindowClosed(); });
    } else {
        adsView->setActive(true);
    }
}

void AdsPanelManager::watchVideoClicked() {
    if (ads_ == nullptr || waiting_.running()) return;
    // Cleared before the showing, so a report left from an earlier video cannot pay for this one.
    videoWatched = false;
    // Read before the showing starts, so that even an immediate end changes the count: 3 here and
    // 4 at a later check means over.
    const int endedBefore = ads_->endedShowings();
    // The ad may report after this panel is gone; a weak pointer neither keeps the panel alive nor
    // dangles.
    std::weak_ptr<AdsPanelManager> self = engine::sharedFrom(this);
    const bool shown = ads_->showRewardBasedVideo([self] {
        if (const auto panel = self.lock(); panel && !panel->isDestroyed())
            panel->setVideoWatched();
    });
    if (shown) waiting_ = startRoutine(waitForVideoWatch(endedBefore));
}

engine::Routine AdsPanelManager::waitForVideoWatch(int endedShowingsBefore) {
    while (true) {
        co_await engine::waitSeconds(WATCH_CHECK_SECONDS);
        // The reward is reported before the close, so a finished showing has set the flag
        // by the check that sees it over.
        if (videoWatched) {
            // Lowered before the callback runs, so one report pays once.
            videoWatched = false;
            if (rewardMethod) rewardMethod();
            co_return;
        }
        if (ads_ == nullptr || ads_->endedShowings() != endedShowingsBefore) co_return;
    }
}

void AdsPanelManager::adsVideoWindowClosed() {
    if (adsView == nullptr) return;
    if (door.hide) {
        door.hide(adsView);
    } else {
        adsView->setActive(false);
    }
}
