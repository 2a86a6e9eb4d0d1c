#pragma once
// The offer window of the rewarded videos: what the reward is, a watch button and a close
// button. The watch button shows the video; once the service reports it watched to the end,
// the offer's reward callback runs, once. A video closed early pays nothing and ends the wait.
// Sits on the object of RewardedVideoAds.

#include <functional>
#include <string>

#include "ads/RewardedVideoAds.h"
#include "engine/World.h"

namespace engine {
class Text;
}

class AdsPanelManager : public engine::ComponentT<AdsPanelManager> {
  public:
    // How the window is shown and hidden: the application's screen stack in the game (set by
    // the scene, with the way back that closes the window); plain activation when unset.
    struct WindowDoor {
        std::function<void(engine::GameObject* window, std::function<void()> onBack)> show;
        std::function<void(engine::GameObject* window)> hide;
    };

    static constexpr double WATCH_CHECK_SECONDS = 0.2;

    // ---- scene references ----
    engine::GameObject* adsView = nullptr;          // the offer window
    engine::Text* rewardStringText = nullptr;       // the offer's title
    engine::Text* rewardAmountInfoText = nullptr;   // the offer's amount line
    WindowDoor door;

    // ---- state ----
    RewardedVideoAds::delegateMethod rewardMethod;  // the offer's reward
    bool videoWatched = false;  // the reward was reported for the video started here

    void awake() override;  // finds the ad component on this object

    // Fills and shows the window when a video is loaded; otherwise only logs.
    void openAdsWindow(const std::string& rewardString, const std::string& rewardAmountInfo,
                       RewardedVideoAds::delegateMethod method);
    // The ad component has a loaded video.
    bool isAdsReady() const;
    // The watch button: shows the video and waits for its end. While a video started here
    // plays, another press does nothing.
    void watchVideoClicked();
    void setVideoWatched() { videoWatched = true; }
    // Hides the window (its close button; the offers call it when they pay).
    void adsVideoWindowClosed();
    // A video started from the window is still being waited for.
    bool waitingForVideo() const { return waiting_.running(); }

    // ---- routines ----
    // Every 0.2 s: pays when the reward was reported; ends without paying once the video is
    // over without it.
    engine::Routine waitForVideoWatch(int endedShowingsBefore);

  private:
    RewardedVideoAds* ads_ = nullptr;
    engine::RoutineHandle waiting_;
};
