// The rewarded videos against the scripted advertising service: a video kept loaded under the
// retry rule, the offer window paying once per watched video, and the extra-crystal offer's
// daily limit on the local calendar.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsPanelManager.h"
#include "ads/ExtraCrystalOffer.h"
#include "ads/RewardedVideoAds.h"
#include "core/PopupService.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "platform/services/ScriptedRewardedVideos.h"
#include "progress/GameData.h"

using platform::services::Answer;
using platform::services::ScriptedRewardedVideos;
using VideoCall = ScriptedRewardedVideos::Call;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Records the popups instead of drawing them.
class RecordedPopups : public PopupService {
  public:
    // The three kinds of popup land in one list, in the order shown. The continuation is dropped,
    // so whatever a caller hangs on the closing of a popup does not happen in these tests.
    void showConfirmationMessage(const std::string& text, Continuation) override {
        shown.push_back(text);
    }
    void showInformationMessage(const std::string& text, Continuation) override {
        shown.push_back(text);
    }
    void showPopupTextMessage(const std::string& text, float, Continuation) override {
        shown.push_back(text);
    }
    std::vector<std::string> shown;
};

// Records, every frame, whether the offer window has a video ready.
class ReadinessProbe : public engine::ComponentT<ReadinessProbe> {
  public:
    // The panel must be set before the first frame, as it is read without a check.
    void update() override { seen.push_back(panel->isAdsReady()); }
    AdsPanelManager* panel = nullptr;
    std::vector<bool> seen;
};

// Builds one object with the ads and the offer panel on it, a scripted service behind them, and a
// fresh profile in a temporary directory. Tests script the service's answers, step the world frame
// by frame and then read the service's calls, the log and the popups. The clock gives only the
// calendar date; waits are measured by the world's frames.
class RewardedVideos : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zerathon-ads-XXXXXX").string();
        // mkdtemp replaces the six X's in the string itself, which is why the pattern is a
        // modifiable string and is read back as the directory's name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The directory has to be replaced before the profile is initialized, so that the
        // profile's file belongs to this test.
        engine::Application::setDataDirectoryOverride(dir_);
        engine::Application::setClock([this] { return date_; });
        engine::Log::setEnabled(true);
        engine::Log::setSink([this](std::string_view line) { log_.emplace_back(line); });
        // Initializing keeps a profile that is already loaded, so one left by an earlier test has
        // to go first.
        progress::GameData::loadedGame.reset();
        progress::GameData::initialize();
        PopupService::Instance = &popups_;

        service_ = std::make_shared<ScriptedRewardedVideos>();
        engine::GameObject* app = world_.createObject("AppController");
        app->setTag("AppController");
        ads_ = app->addComponent<RewardedVideoAds>();
        // Set before the first frame, because the ads ask for their first video as soon as they
        // start.
        ads_->service = service_;
        panel_ = app->addComponent<AdsPanelManager>();
        window_ = world_.createObject("AdsWindow");
        // The window starts closed, so its active state later tells whether an offer opened it.
        window_->setActive(false);
        panel_->adsView = window_;
        panel_->rewardStringText = world_.createObject("Title", window_)->addComponent<engine::Text>();
        panel_->rewardAmountInfoText =
            world_.createObject("Amount", window_)->addComponent<engine::Text>();
    }
    // The popup service, the log sink and the clock are global and point into this fixture, so
    // they are cleared before its members are destroyed.
    void TearDown() override {
        PopupService::Instance = nullptr;
        engine::Log::setSink(nullptr);
        engine::Application::setClock(nullptr);
        engine::Application::setDataDirectoryOverride({});
        progress::GameData::loadedGame.reset();
        std::filesystem::remove_all(dir_);
    }

    void frames(int count = 1) {
        for (int i = 0; i < count; ++i)
            world_.step(FRAME);
    }
    // Rounds to the nearest whole frame: 0.1 s is 6 frames and 299 s is 17940.
    void seconds(double s) { frames(static_cast<int>(s / FRAME + 0.5)); }
    // Counts requests since the service was made, the one at start-up included.
    int loads() const { return static_cast<int>(service_->callsOf(VideoCall::LOAD).size()); }
    // Counts the lines that contain the text, so part of a message is enough.
    int logged(std::string_view text) const {
        return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const auto& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    void setDate(int year, int month, int day) { date_ = {year, month, day, 12, 0, 0}; }

    // The whole crystal offer as the player takes it: the plus sign, the watch button and the
    // video to its end. Whether the window opened.
    bool takeCrystalOffer() {
        ads::ExtraCrystalOffer::open(*panel_);
        // A refused offer leaves the window closed, and then no video is asked for.
        if (!window_->activeSelf()) return false;
        panel_->watchVideoClicked();
        service_->finishShowing(true);
        // Longer than the panel's 0.2 s check, so the reward has been paid on return, and the next
        // video has time to load for another call.
        seconds(0.5);
        return true;
    }

    std::filesystem::path dir_;
    engine::LocalDate date_{2026, 3, 14, 12, 0, 0};
    std::vector<std::string> log_;
    RecordedPopups popups_;
    engine::World world_{1};
    // Shared with the ads component, so that a test can change the answers and read the calls
    // while the ads use the service.
    std::shared_ptr<ScriptedRewardedVideos> service_;
    RewardedVideoAds* ads_ = nullptr;
    AdsPanelManager* panel_ = nullptr;
    engine::GameObject* window_ = nullptr;
};

}  // namespace

TEST_F(RewardedVideos, StartAsksForAVideoOfTheAdUnitRatedForTeens) {
    // Enough for the request to go out and its answer to arrive; the exact count of one below also
    // shows that a loaded video is not asked for again.
    frames(2);
    const auto calls = service_->callsOf(VideoCall::LOAD);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].adUnit, RewardedVideoAds::AD_UNIT);
    EXPECT_EQ(calls[0].request.extra("max_ad_content_rating"), "T");
    EXPECT_EQ(calls[0].request.testDevices, RewardedVideoAds::TEST_DEVICES);
    EXPECT_EQ(service_->callsOf(VideoCall::INITIALIZE).size(), 1u);
    EXPECT_TRUE(ads_->isVideoLoaded());
}

// Five failures are each followed by a new request at once, and the sixth starts the wait. From
// then on the count stands at 5, so a single further failure is enough to wait again. Closing a
// shown video sets the count back to 0.
TEST_F(RewardedVideos, SixFailuresInARowWaitFiveMinutesAndOnlyAClosedVideoResetsTheCount) {
    service_->scriptAlways(VideoCall::LOAD, Answer::FAIL);
    frames(20);
    EXPECT_EQ(loads(), 6) << "the first request and five retries at once";
    EXPECT_EQ(logged("Rewarded video ad failed to load: No fill"), 6);
    EXPECT_EQ(logged("Rewarded video ad failed 5times so sleep 5 times before next request..."),
              1);
    // The 20 frames above took a third of a second, so this stops at about 299.3 s, short of the
    // 300 s wait. The next 1.5 s go past its end.
    seconds(299.0);
    EXPECT_EQ(loads(), 6) << "nothing is asked for during the wait";
    seconds(1.5);
    EXPECT_EQ(loads(), 7);
    EXPECT_EQ(ads_->requestFailCount, 5) << "the wait does not reset the count";
    seconds(1.0);
    EXPECT_EQ(loads(), 7) << "each later failure waits again";
    EXPECT_EQ(logged("so sleep 5 times"), 2);

    // A later success, shown and closed, starts the count afresh.
    service_->scriptAlways(VideoCall::LOAD, Answer::SUCCEED);
    // The second wait began a little after 300 s and about 1.5 s of it have passed, so 301 s reach
    // its end and the request that now succeeds.
    seconds(301.0);
    ASSERT_TRUE(ads_->isVideoLoaded());
    ASSERT_TRUE(ads_->showRewardBasedVideo(nullptr));
    frames(2);
    EXPECT_EQ(ads_->requestFailCount, 0);
    EXPECT_EQ(logged("Rewarded video ad is closed"), 1);
    // Seven failed requests, the one that was shown, and the one made after it closed.
    EXPECT_EQ(loads(), 9) << "a fresh video after the showing";
}

// The call to show returns true because a video was loaded; the failure arrives afterwards, counts
// as one and brings a new request at once.
TEST_F(RewardedVideos, AShowFailureIsRetriedLikeALoadFailure) {
    frames(2);
    service_->script(VideoCall::SHOW, Answer::FAIL, 0, "Internal");
    ASSERT_TRUE(ads_->showRewardBasedVideo(nullptr));
    frames(2);
    EXPECT_EQ(logged("Rewarded video ad failed to show: Internal"), 1);
    EXPECT_EQ(ads_->requestFailCount, 1);
    EXPECT_EQ(loads(), 2);
}

TEST_F(RewardedVideos, TheWindowOpensOnlyWithALoadedVideo) {
    // The answer is held back, so that the first attempt to open comes while the video is still on
    // its way.
    service_->script(VideoCall::LOAD, Answer::SUCCEED, 3);
    frames(1);
    int paid = 0;
    panel_->openAdsWindow("Title", "(1 + 1)", [&] { ++paid; });
    EXPECT_FALSE(window_->activeSelf());
    EXPECT_EQ(logged("AdsPanelManager - openAdsWindow - Ads not loaded!!!"), 1);
    frames(4);
    // The refused attempt is not remembered: the window has to be asked for again once the video
    // is there.
    panel_->openAdsWindow("Title", "(1 + 1)", [&] { ++paid; });
    EXPECT_TRUE(window_->activeSelf());
    panel_->adsVideoWindowClosed();
    EXPECT_FALSE(window_->activeSelf());
    // Opening and closing the window pays nothing; only a watched video does.
    EXPECT_EQ(paid, 0);
}

TEST_F(RewardedVideos, AWatchedVideoPaysExactlyOnceHoweverOftenWatchIsPressed) {
    // The showing does not end by itself here, so the test decides with finishShowing when it ends
    // and whether the reward was earned.
    service_->scriptAlways(VideoCall::SHOW, Answer::NEVER);
    frames(2);
    int paid = 0;
    panel_->openAdsWindow("Title", "(1 + 1)", [&] { ++paid; });
    // The first press shows the video and starts a wait that looks for the reward; the second must
    // neither show another nor start a second wait, which would pay twice.
    panel_->watchVideoClicked();
    panel_->watchVideoClicked();
    EXPECT_EQ(service_->callsOf(VideoCall::SHOW).size(), 1u) << "a second press shows nothing";
    seconds(1.0);
    EXPECT_EQ(paid, 0) << "nothing before the end of the video";
    service_->finishShowing(true);
    // Half a check interval is too short for the reward to be noticed here; the 0.2 s after it
    // make 0.3 s in all, more than one whole interval.
    seconds(0.1);
    EXPECT_EQ(paid, 0) << "the reward is noticed at the next 0.2 s check";
    seconds(0.2);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(panel_->waitingForVideo());

    // The next video's reward pays once more, not twice.
    panel_->watchVideoClicked();
    service_->finishShowing(true);
    seconds(1.0);
    EXPECT_EQ(paid, 2);
}

TEST_F(RewardedVideos, AVideoClosedEarlyEndsTheWaitWithoutPaying) {
    service_->scriptAlways(VideoCall::SHOW, Answer::NEVER);
    frames(2);
    int paid = 0;
    panel_->openAdsWindow("Title", "(1 + 1)", [&] { ++paid; });
    panel_->watchVideoClicked();
    // False means that the video was closed before the reward was earned.
    service_->finishShowing(false);
    seconds(0.5);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(panel_->waitingForVideo()) << "the closed video ended the wait";
    EXPECT_TRUE(window_->activeSelf()) << "the window stays for another try";

    // A video that fails to show ends it too.
    service_->script(VideoCall::SHOW, Answer::FAIL);
    panel_->watchVideoClicked();
    seconds(0.5);
    EXPECT_FALSE(panel_->waitingForVideo());

    // Watched to the end, the next one pays once: the early close left no wait behind.
    panel_->watchVideoClicked();
    service_->finishShowing(true);
    seconds(1.0);
    EXPECT_EQ(paid, 1);
}

// A wait started here would have no video to end it, so the press must be ignored before the
// waiting begins.
TEST_F(RewardedVideos, WatchWithoutALoadedVideoWaitsForNothing) {
    service_->scriptAlways(VideoCall::LOAD, Answer::NEVER);
    frames(2);
    panel_->watchVideoClicked();
    EXPECT_FALSE(panel_->waitingForVideo());
    EXPECT_TRUE(service_->callsOf(VideoCall::SHOW).empty());
}

TEST_F(RewardedVideos, AComponentAfterTheAdsSeesTheVideoReadyInTheFrameItLoads) {
    // As the menus' top bar colours its plus sign: every frame, after the ads have ticked.
    service_->script(VideoCall::LOAD, Answer::SUCCEED, 3);
    // Created after the object with the ads, so its update comes later in the same frame.
    auto* topBar = world_.createObject("TopBar")->addComponent<ReadinessProbe>();
    topBar->panel = panel_;
    std::vector<bool> loadedAfterFrame;
    for (int frame = 0; frame < 8; ++frame) {
        frames(1);
        // Read after the whole frame, so equal lists mean that the probe, in the middle of the
        // frame, already saw its final state. An answer delivered after the updates would leave
        // the probe one frame behind.
        loadedAfterFrame.push_back(ads_->isVideoLoaded());
    }
    ASSERT_EQ(topBar->seen.size(), loadedAfterFrame.size());
    EXPECT_EQ(topBar->seen, loadedAfterFrame);
    // The first and last values make sure that the load fell within the eight frames; two lists of
    // nothing but false would be equal too.
    EXPECT_FALSE(topBar->seen.front());
    EXPECT_TRUE(topBar->seen.back());
}

// The profile keeps the dates of the last two free crystals, and a further one needs the older of
// them to lie before today. Two on the 14th set both dates to the 14th and refuse the third; on
// the 15th the same happens again, which makes four crystals in all.
TEST_F(RewardedVideos, TwoCrystalsADayTheThirdRefusedTwoMoreTheNextDay) {
    frames(2);
    const std::string limit = "You reach the daily crystal reward limit. Try again later...";
    auto& profile = *progress::GameData::loadedGame;
    const int crystals = profile.numOfCrystal;

    setDate(2026, 3, 14);
    ads::ExtraCrystalOffer::open(*panel_);
    EXPECT_EQ(panel_->rewardStringText->text, "Gain Extra Crystal");
    EXPECT_EQ(panel_->rewardAmountInfoText->text,
              "(" + std::to_string(crystals) + " Crystals + 1)");
    // Looking at the offer without watching uses up none of the day's two.
    panel_->adsVideoWindowClosed();

    EXPECT_TRUE(takeCrystalOffer());
    EXPECT_FALSE(window_->activeSelf()) << "the reward closes the window";
    EXPECT_TRUE(takeCrystalOffer());
    EXPECT_EQ(profile.numOfCrystal, crystals + 2);
    EXPECT_EQ(profile.last1FreeCrystalDate, "20260314");
    EXPECT_EQ(profile.last2FreeCrystalDate, "20260314");
    EXPECT_FALSE(takeCrystalOffer());
    // The list holds this one message, so the accepted offers showed no popup.
    EXPECT_EQ(popups_.shown, std::vector<std::string>{limit});
    EXPECT_EQ(profile.numOfCrystal, crystals + 2);

    setDate(2026, 3, 15);
    EXPECT_TRUE(takeCrystalOffer());
    EXPECT_TRUE(takeCrystalOffer());
    EXPECT_FALSE(takeCrystalOffer());
    EXPECT_EQ(profile.numOfCrystal, crystals + 4);

    // Saved: the file holds the crystals and the dates.
    progress::GameData::Load();
    EXPECT_EQ(progress::GameData::loadedGame->numOfCrystal, crystals + 4);
    EXPECT_EQ(progress::GameData::loadedGame->last2FreeCrystalDate, "20260315");
}

TEST_F(RewardedVideos, AClockSetBackRefusesTheOfferUntilItPassesTheOlderDate) {
    frames(2);
    auto& profile = *progress::GameData::loadedGame;
    // The first date is the newer and the second the older; only the older decides. The 18th
    // itself is refused, and the 19th is allowed although it lies before the newer date.
    profile.last1FreeCrystalDate = "20260320";
    profile.last2FreeCrystalDate = "20260318";
    const struct {
        int month, day;
        bool allowed;
    } days[] = {
        {3, 1, false},  {3, 17, false}, {3, 18, false}, {3, 19, true},
        {2, 28, false}, {4, 1, true},   {12, 31, true},
    };
    for (const auto& d : days) {
        setDate(2026, d.month, d.day);
        EXPECT_EQ(ads::ExtraCrystalOffer::allowedToday(), d.allowed) << d.month << "/" << d.day;
    }
    setDate(2026, 3, 19);
    EXPECT_TRUE(takeCrystalOffer());
    // Taking a crystal moves the first date into the second place. That is now the 20th, later
    // than today's 19th, so the next offer is refused.
    EXPECT_EQ(profile.last2FreeCrystalDate, "20260320") << "the newer date moves down";
    EXPECT_FALSE(takeCrystalOffer()) << "still before the older stored date";
}

// Month and day are padded to two digits, which keeps the dates in calendar order when compared.
// The last second of the day still belongs to that day.
TEST(ExtraCrystalOfferDate, TodayIsTheLocalDateAsYearMonthDay) {
    engine::Application::setClock([] { return engine::LocalDate{2027, 1, 5, 23, 59, 59}; });
    EXPECT_EQ(ads::ExtraCrystalOffer::today(), "20270105");
    // There is no fixture here to clear the global clock for the tests that follow.
    engine::Application::setClock(nullptr);
}
