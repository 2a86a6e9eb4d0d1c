/*
 * Videos made here share the service's script, call log and queue: load() and show() take an
 * answer and queue its effect, which tick() applies. The state of each video decides what a
 * delivered answer may still do. Queued closures and onScreen_ hold videos weakly, so the game
 * owns them and a dropped video gets no more events.
 */
#include "platform/services/ScriptedRewardedVideos.h"

#include <utility>

namespace platform::services {

// Must be owned by a shared_ptr, as createRewardedVideo makes it: weak_from_this() gives an empty
// pointer otherwise, and queued answers would be lost.
class ScriptedRewardedVideos::Video : public RewardedVideo,
                                      public std::enable_shared_from_this<Video> {
  public:
    enum class State { NEW, LOADING, LOADED, SHOWING, DONE };

    Video(ScriptedRewardedVideos& service, std::string adUnit)
        : RewardedVideo(std::move(adUnit)), service_(service) {}

    void load(const AdRequest& request) override {
        service_.calls_.push_back({Call::LOAD, adUnit(), request});
        const ScriptedAnswer a = service_.script_.take(Call::LOAD);
        state = State::LOADING;
        if (a.answer == Answer::NEVER) return;
        // A failed load goes back to NEW and reports the failure. A successful one reports no
        // event; the game sees it through isLoaded().
        service_.queue_.after(a.afterFrames, [self = weak_from_this(), a] {
            const auto video = self.lock();
            if (!video) return;
            if (a.answer == Answer::FAIL) {
                video->state = State::NEW;
                video->reportFailedToLoad(a.failure);
            } else {
                video->state = State::LOADED;
            }
        });
    }

    bool isLoaded() const override { return state == State::LOADED; }

    void show() override {
        service_.calls_.push_back({Call::SHOW, adUnit(), {}});
        // Taken before the state check, so showing a video that is not loaded also uses up a
        // scripted SHOW answer.
        const ScriptedAnswer a = service_.script_.take(Call::SHOW);
        if (state != State::LOADED) {
            service_.queue_.after(0, [self = weak_from_this()] {
                if (const auto video = self.lock())
                    video->reportFailedToShow("The video is not loaded");
            });
            return;
        }
        state = State::SHOWING;
        service_.onScreen_ = weak_from_this();
        if (a.answer == Answer::NEVER) return;
        // Captured as a reference to the service because the video, and service_ with it, may be
        // gone when the closure runs.
        ScriptedRewardedVideos& service = service_;
        service_.queue_.after(a.afterFrames, [&service, self = weak_from_this(), a] {
            const auto video = self.lock();
            // finishShowing may have ended the video before this answer came due; without the
            // state check the reward and the close would be reported twice.
            if (!video || video->state != State::SHOWING) return;
            if (a.answer == Answer::FAIL) {
                video->state = State::DONE;
                video->reportFailedToShow(a.failure);
                return;
            }
            service.end(video, true);
        });
    }

    State state = State::NEW;

  private:
    friend class ScriptedRewardedVideos;
    ScriptedRewardedVideos& service_;
};

void ScriptedRewardedVideos::script(Call call, Answer answer, int afterFrames,
                                    std::string failure) {
    script_.once(call, {answer, afterFrames, std::move(failure)});
}

void ScriptedRewardedVideos::scriptAlways(Call call, Answer answer, int afterFrames,
                                          std::string failure) {
    script_.always(call, {answer, afterFrames, std::move(failure)});
}

void ScriptedRewardedVideos::setReward(double amount, std::string type) {
    rewardAmount_ = amount;
    rewardType_ = std::move(type);
}

std::vector<ScriptedRewardedVideos::Record> ScriptedRewardedVideos::callsOf(Call call) const {
    std::vector<Record> found;
    for (const Record& r : calls_) {
        if (r.call == call) found.push_back(r);
    }
    return found;
}

bool ScriptedRewardedVideos::showing() const {
    const auto video = onScreen_.lock();
    return video && video->state == Video::State::SHOWING;
}

void ScriptedRewardedVideos::finishShowing(bool watchedToEnd) {
    // Remembers the video on screen at the time of the call, so one shown before the next tick is
    // not ended in its place. The state is checked again on delivery, as the scripted answer may
    // have ended the video first.
    queue_.after(0, [this, self = onScreen_, watchedToEnd] {
        const auto video = self.lock();
        if (video && video->state == Video::State::SHOWING) end(video, watchedToEnd);
    });
}

void ScriptedRewardedVideos::end(const std::shared_ptr<Video>& video, bool watchedToEnd) {
    // Set before the events, so a handler that asks showing() gets false and a second ending finds
    // nothing to end. The reward values are read here, so setReward still counts while the video
    // is on screen.
    video->state = Video::State::DONE;
    if (watchedToEnd) video->reportRewardEarned(rewardAmount_, rewardType_);
    video->reportClosed();
}

void ScriptedRewardedVideos::initialize(std::function<void()> done) {
    calls_.push_back({Call::INITIALIZE, {}, {}});
    const ScriptedAnswer a = script_.take(Call::INITIALIZE);
    // The callback carries no result, so FAIL calls it just as a success does; only NEVER holds it
    // back.
    if (a.answer == Answer::NEVER || !done) return;
    queue_.after(a.afterFrames, std::move(done));
}

std::shared_ptr<RewardedVideo> ScriptedRewardedVideos::createRewardedVideo(
    std::string_view adUnit) {
    return std::make_shared<Video>(*this, std::string(adUnit));
}

}  // namespace platform::services
