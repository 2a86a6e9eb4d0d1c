#pragma once
// The rewarded-video advertising service as the game sees it. The game creates one video
// object per request, sets its events and loads it; the events are delivered from tick(),
// which the game calls once a frame on its one thread. A video object the game has let go of
// receives no more events.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::services {

// What the game asks for with a load.
struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;  // key, value
    std::vector<std::string> testDevices;                     // identifiers of test devices

    // The value of an extra; empty when it is not set.
    std::string extra(std::string_view key) const;
};

// The request of the game's rewarded videos: content rated for teens ("max_ad_content_rating"
// = "T"), with the given test devices.
AdRequest rewardedVideoRequest(std::vector<std::string> testDevices);

// What a video reports. Any of them may be left empty.
struct RewardedVideoEvents {
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void(const std::string& message)> failedToShow;
    std::function<void(double amount, const std::string& type)> rewardEarned;  // watched to the end
    std::function<void()> closed;  // after a showing, rewarded or not
};

// One rewarded video of an ad unit.
class RewardedVideo {
  public:
    explicit RewardedVideo(std::string adUnit) : adUnit_(std::move(adUnit)) {}
    virtual ~RewardedVideo() = default;
    RewardedVideo(const RewardedVideo&) = delete;
    RewardedVideo& operator=(const RewardedVideo&) = delete;

    const std::string& adUnit() const { return adUnit_; }
    void setEvents(RewardedVideoEvents events) { events_ = std::move(events); }

    // Starts loading; isLoaded turns true, or failedToLoad follows.
    virtual void load(const AdRequest& request) = 0;
    // Loaded and not yet shown.
    virtual bool isLoaded() const = 0;
    // Shows a loaded video: rewardEarned (when watched to the end) then closed, or failedToShow.
    virtual void show() = 0;

  protected:
    // For the service: report an event (nothing when the game set no handler).
    void reportFailedToLoad(const std::string& message) const;
    void reportFailedToShow(const std::string& message) const;
    void reportRewardEarned(double amount, const std::string& type) const;
    void reportClosed() const;

  private:
    std::string adUnit_;
    RewardedVideoEvents events_;
};

class RewardedVideoService {
  public:
    virtual ~RewardedVideoService() = default;

    // Initialises the service; `done` follows from a later tick.
    virtual void initialize(std::function<void()> done) = 0;
    // A new, unloaded video of the ad unit.
    virtual std::shared_ptr<RewardedVideo> createRewardedVideo(std::string_view adUnit) = 0;
    // Delivers every event that is due; called once a frame on the game thread.
    virtual void tick() = 0;
};

}  // namespace platform::services
