#pragma once
// A rewarded-video service for tests: every call is recorded and answered as scripted. A
// successful LOAD makes the video loaded; a successful SHOW reports the reward, then the
// close; a SHOW answered NEVER keeps the video on screen until finishShowing. Showing a video
// that is not loaded fails at the next tick, whatever the script says.

#include <memory>
#include <string>
#include <vector>

#include "platform/services/AnswerQueue.h"
#include "platform/services/RewardedVideos.h"
#include "platform/services/Script.h"

namespace platform::services {

class ScriptedRewardedVideos : public RewardedVideoService {
  public:
    enum class Call { INITIALIZE, LOAD, SHOW };

    struct Record {
        Call call;
        std::string adUnit;  // empty for INITIALIZE
        AdRequest request;   // for LOAD
    };

    // ---- scripting ----
    void script(Call call, Answer answer, int afterFrames = 0, std::string failure = "No fill");
    void scriptAlways(Call call, Answer answer, int afterFrames = 0,
                      std::string failure = "No fill");
    // The reward a watched video reports (at first 1 "Reward").
    void setReward(double amount, std::string type);
    // Ends the video on screen at the next tick: the reward (when watched to the end), then
    // the close. Nothing when no video is on screen.
    void finishShowing(bool watchedToEnd);

    // ---- what happened ----
    const std::vector<Record>& calls() const { return calls_; }
    std::vector<Record> callsOf(Call call) const;
    bool showing() const;  // a video is on screen

    // ---- RewardedVideoService ----
    void initialize(std::function<void()> done) override;
    std::shared_ptr<RewardedVideo> createRewardedVideo(std::string_view adUnit) override;
    void tick() override { queue_.tick(); }

  private:
    class Video;
    void end(const std::shared_ptr<Video>& video, bool watchedToEnd);

    Script<Call> script_;
    AnswerQueue queue_;
    std::vector<Record> calls_;
    std::weak_ptr<Video> onScreen_;
    double rewardAmount_ = 1.0;
    std::string rewardType_ = "Reward";
};

}  // namespace platform::services
