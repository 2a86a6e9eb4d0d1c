// The scripted doubles and the "not available" services: answers come from the tick at the
// scripted frame, the doubles keep what a platform keeps, and refusals name their failure.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/services/ScriptedGameServices.h"
#include "platform/services/ScriptedRewardedVideos.h"
#include "platform/services/UnavailableServices.h"

using namespace platform::services;
using Call = ScriptedGameServices::Call;
using VideoCall = ScriptedRewardedVideos::Call;

namespace {

// Ticks until `answered` is set, at most `limit` times; the number of ticks it took, or -1.
template <class Service>
int ticksUntil(Service& service, const std::optional<engine::Status>& answered, int limit = 20) {
    // The tick comes before the look, so an answer given in the first tick counts as 1. With the
    // default limit, an answer due at tick 21 comes back as -1, the same as one that never comes.
    for (int t = 1; t <= limit; ++t) {
        service.tick();
        if (answered) return t;
    }
    return -1;
}

// Takes exactly one tick, which tests that count frames afterwards must allow for. It suits a
// platform whose next sign-in answer succeeds without delay. A failed ASSERT leaves just this
// helper, not the test that called it.
void signIn(ScriptedGameServices& platform) {
    std::optional<engine::Status> result;
    platform.authenticate([&](engine::Status s) { result = s; });
    ASSERT_EQ(ticksUntil(platform, result), 1);
    ASSERT_TRUE(result->ok());
}

}  // namespace

TEST(ScriptedGameServices, AnswersComeFromTheTickAtTheScriptedFrame) {
    const struct {
        Answer answer;
        int afterFrames;
        // One more than afterFrames when an answer comes at all: a delay of 0 is answered in tick
        // 1, a delay of 4 in tick 5.
        int expectedTick;  // -1: never
        bool ok;
    } cases[] = {
        {Answer::SUCCEED, 0, 1, true}, {Answer::SUCCEED, 4, 5, true}, {Answer::FAIL, 0, 1, false},
        {Answer::FAIL, 2, 3, false},   {Answer::NEVER, 0, -1, false},
    };
    for (const auto& c : cases) {
        // A fresh platform for each row, so that no sign-in or unused scripted answer carries over
        // to the next.
        ScriptedGameServices platform;
        platform.script(Call::SIGN_IN, c.answer, c.afterFrames, "Timeout");
        std::optional<engine::Status> result;
        platform.authenticate([&](engine::Status s) { result = s; });
        EXPECT_FALSE(result) << "nothing is answered inside the call";
        EXPECT_EQ(ticksUntil(platform, result), c.expectedTick);
        // Nothing was answered in such a row, so the optional is empty and must not be
        // dereferenced below.
        if (c.expectedTick < 0) continue;
        EXPECT_EQ(result->ok(), c.ok);
        EXPECT_EQ(platform.isSignedIn(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(statusName(*result), "Timeout");
        }
    }
}

TEST(ScriptedGameServices, OneOffAnswersComeFirstThenTheStandingOne) {
    ScriptedGameServices platform;
    // The standing answer is set first and still comes last. Calls 1 and 2 use up the two one-off
    // answers in the order they were scripted, and calls 3 and 4 fall back to this one. It is
    // given no failure name, and the expected list shows that it then reports "NetworkError".
    platform.scriptAlways(Call::SIGN_IN, Answer::FAIL);
    platform.script(Call::SIGN_IN, Answer::FAIL, 0, "NetworkError");
    platform.script(Call::SIGN_IN, Answer::SUCCEED);
    std::vector<std::string> answers;
    for (int i = 0; i < 4; ++i) {
        platform.authenticate([&](engine::Status s) { answers.push_back(statusName(s)); });
        // One tick per call lets each answer arrive before the next call is made, so the list
        // stands in call order.
        platform.tick();
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"NetworkError", "Success", "NetworkError",
                                                 "NetworkError"}));
    EXPECT_EQ(platform.callsOf(Call::SIGN_IN).size(), 4u);
}

TEST(ScriptedGameServices, CallsBeforeSignInFailWithoutUsingTheScript) {
    ScriptedGameServices platform;
    // A one-off answer for a call that is first made too early. The refusal has to leave it in
    // place, or the second report below would not get "Timeout".
    platform.script(Call::REPORT_SCORE, Answer::FAIL, 0, "Timeout");
    std::optional<engine::Status> early;
    platform.reportScore("board", 10, [&](engine::Status s) { early = s; });
    platform.tick();
    ASSERT_TRUE(early);
    EXPECT_EQ(statusName(*early), "NotSignedIn");
    // The refused report leaves no score at all, not a score of 0.
    EXPECT_FALSE(platform.playerScore("board"));

    signIn(platform);
    std::optional<engine::Status> later;
    platform.reportScore("board", 10, [&](engine::Status s) { later = s; });
    platform.tick();
    ASSERT_TRUE(later);
    EXPECT_EQ(statusName(*later), "Timeout") << "the scripted answer was kept for this call";
    // The log counts the refused call as well as the one that used the script.
    EXPECT_EQ(platform.callsOf(Call::REPORT_SCORE).size(), 2u);
}

TEST(ScriptedGameServices, TheNameComesWithTheSignInAndThePictureLater) {
    ScriptedGameServices platform;
    auto picture = std::make_shared<Picture>(Picture{1, 1, {1, 2, 3, 4}});
    // The 3 is the number of ticks between the sign-in and the picture. The sign-in below uses a
    // tick of its own, then two ticks still show no picture and the third brings it.
    platform.setPlayer("Ada", picture, 3);
    EXPECT_EQ(platform.playerName(), "");
    signIn(platform);
    EXPECT_EQ(platform.playerName(), "Ada");
    EXPECT_EQ(platform.playerPicture(), nullptr);
    platform.tick();
    platform.tick();
    EXPECT_EQ(platform.playerPicture(), nullptr);
    platform.tick();
    // Compares pointers, so the platform must hand out the very picture it was given, not an equal
    // copy.
    EXPECT_EQ(platform.playerPicture(), picture);

    ScriptedGameServices never;
    // A delay of -1 means that the picture does not come, although the sign-in itself succeeds.
    // Ten ticks are well past the three used above.
    never.setPlayer("Bo", picture, -1);
    signIn(never);
    for (int i = 0; i < 10; ++i)
        never.tick();
    EXPECT_EQ(never.playerPicture(), nullptr);
}

TEST(ScriptedGameServices, SavedGamesKeepBytesAndPlayedAmount) {
    ScriptedGameServices platform;
    platform.setSavedGame("slot", {1, 2}, 7);
    signIn(platform);

    // The optional tells "not answered yet" from "answered", and the Result inside it tells
    // success from failure. The ASSERT after the tick checks both before the value is used.
    std::optional<engine::Result<SavedGame>> opened;
    platform.openSavedGame("slot", DataSource::READ_CACHE_OR_NETWORK,
                           ConflictPolicy::LONGEST_PLAYTIME,
                           [&](engine::Result<SavedGame> r) { opened = std::move(r); });
    platform.tick();
    ASSERT_TRUE(opened && opened->ok());
    EXPECT_EQ(opened->value().playedAmount, 7);

    std::optional<engine::Result<std::vector<std::uint8_t>>> read;
    // Reading takes the handle that the open call answered with, not the slot's name, so the order
    // is open, then read or commit.
    platform.readSavedGame(opened->value(), [&](auto r) { read = std::move(r); });
    platform.tick();
    ASSERT_TRUE(read && read->ok());
    EXPECT_EQ(read->value(), (std::vector<std::uint8_t>{1, 2}));

    std::optional<engine::Result<SavedGame>> committed;
    // The new bytes replace the old ones and are not added to them: {1, 2} becomes {9}. The played
    // amount goes from 7 to the 12 given in the change.
    platform.commitSavedGame(opened->value(), {9}, SavedGameChange{12},
                             [&](engine::Result<SavedGame> r) { committed = std::move(r); });
    platform.tick();
    ASSERT_TRUE(committed && committed->ok());
    EXPECT_EQ(committed->value().playedAmount, 12);
    EXPECT_EQ(platform.savedGameBytes("slot"), (std::vector<std::uint8_t>{9}));
    EXPECT_EQ(platform.savedGamePlayedAmount("slot"), 12);
    // The log keeps what was passed to the call, so a test can check the bytes sent apart from the
    // bytes stored.
    const auto commits = platform.callsOf(Call::COMMIT_SAVED_GAME);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].bytes, (std::vector<std::uint8_t>{9}));
    EXPECT_EQ(commits[0].playedAmount, 12);

    // A handle the platform never gave out is refused.
    std::optional<engine::Result<SavedGame>> stray;
    // The name is that of an existing slot, so a check of the name alone would let this commit
    // through and overwrite the {9} stored above.
    platform.commitSavedGame(SavedGame{"slot", 0, 999}, {1}, {},
                             [&](engine::Result<SavedGame> r) { stray = std::move(r); });
    platform.tick();
    ASSERT_TRUE(stray);
    EXPECT_FALSE(stray->ok());
    EXPECT_EQ(platform.savedGameBytes("slot"), (std::vector<std::uint8_t>{9}));
}

TEST(ScriptedGameServices, BoardsKeepThePlayersBestAndRankIt) {
    ScriptedGameServices platform;
    platform.setPlayer("Ada", nullptr);
    // The ranks are given as 0 and are worked out when the page is loaded. With the player's 20
    // between 50 and 5, the player comes out second.
    platform.setBoard("kills", {{0, "Bo", 50}, {0, "Cy", 5}});
    signIn(platform);
    // The better score goes first. A board that kept the latest report would end at 8, and one
    // that added them up would end at 28.
    for (const std::int64_t value : {20, 8}) {
        platform.reportScore("kills", value, [](engine::Status) {});
    }
    platform.tick();
    EXPECT_EQ(platform.playerScore("kills"), 20);

    std::optional<engine::Result<LeaderboardPage>> page;
    // Three entries compete for a page of two, so Cy with 5 is cut off and the size check below
    // proves the limit.
    platform.loadScores("kills", 2, [&](auto r) { page = std::move(r); });
    platform.tick();
    ASSERT_TRUE(page && page->ok());
    ASSERT_EQ(page->value().top.size(), 2u);
    EXPECT_EQ(page->value().top[0].playerName, "Bo");
    EXPECT_EQ(page->value().top[1].playerName, "Ada");
    // The player's own entry comes in a field of its own beside the top list, and may be absent,
    // so it is checked before use.
    ASSERT_TRUE(page->value().player);
    EXPECT_EQ(page->value().player->rank, 2);
    EXPECT_EQ(page->value().player->value, 20);
}

TEST(UnavailableGameServices, EveryCallFailsAtTheNextTick) {
    UnavailableGameServices platform;
    platform.activate({});
    std::vector<std::string> failures;
    // A generic lambda, because the calls answer with a plain Status or with Results of different
    // types, and all of them offer ok() and error(). A success would show up as "ok" in the list
    // and break the comparison.
    auto note = [&](const auto& r) { failures.push_back(r.ok() ? "ok" : r.error().message); };
    platform.authenticate(note);
    platform.reportScore("b", 1, note);
    platform.loadScores("b", 10, note);
    platform.openSavedGame("s", DataSource::READ_CACHE_OR_NETWORK, ConflictPolicy::LONGEST_PLAYTIME,
                           note);
    platform.readSavedGame({}, note);
    platform.commitSavedGame({}, {1}, {}, note);
    EXPECT_TRUE(failures.empty());
    platform.tick();
    // The failures come in the order of the calls. The sign-in alone says "NotAvailable"; since it
    // cannot succeed, the other five calls are refused for want of a sign-in.
    EXPECT_EQ(failures, (std::vector<std::string>{"NotAvailable", "NotSignedIn", "NotSignedIn",
                                                  "NotSignedIn", "NotSignedIn", "NotSignedIn"}));
    EXPECT_FALSE(platform.isSignedIn());
    EXPECT_EQ(platform.playerName(), "");
    EXPECT_EQ(platform.playerPicture(), nullptr);
}

namespace {

// The events of one video, in the order they came.
struct EventLog {
    std::vector<std::string> events;
    // The handlers are given by position, and the first two have the same signature, so swapping
    // them would still compile and mix up the two failures. They hold this log's address: it must
    // stay where it is for as long as events can come.
    RewardedVideoEvents handlers() {
        return {
            [this](const std::string& m) { events.push_back("failedToLoad " + m); },
            [this](const std::string& m) { events.push_back("failedToShow " + m); },
            [this](double amount, const std::string& type) {
                // The cast drops the decimals that std::to_string writes for a double: 2.0 gives
                // "reward 2 Crystal", not "reward 2.000000 Crystal".
                events.push_back("reward " + std::to_string(static_cast<int>(amount)) + " " + type);
            },
            [this] { events.push_back("closed"); }};
    }
};

}  // namespace

TEST(ScriptedRewardedVideos, ALoadedVideoShowsAndRewardsThenCloses) {
    ScriptedRewardedVideos ads;
    ads.setReward(2, "Crystal");
    auto video = ads.createRewardedVideo("unit");
    EventLog log;
    video->setEvents(log.handlers());
    video->load(rewardedVideoRequest({"device"}));
    EXPECT_FALSE(video->isLoaded());
    ads.tick();
    EXPECT_TRUE(video->isLoaded());

    // Showing begins inside the call, while the reward and the closing wait for the tick, with the
    // reward first.
    video->show();
    EXPECT_TRUE(ads.showing());
    ads.tick();
    EXPECT_EQ(log.events, (std::vector<std::string>{"reward 2 Crystal", "closed"}));
    EXPECT_FALSE(video->isLoaded()) << "a video shows once";

    const auto loads = ads.callsOf(VideoCall::LOAD);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].adUnit, "unit");
    // The test passes only the device; the rating is put in by rewardedVideoRequest.
    EXPECT_EQ(loads[0].request.extra("max_ad_content_rating"), "T");
    EXPECT_EQ(loads[0].request.testDevices, (std::vector<std::string>{"device"}));
}

TEST(ScriptedRewardedVideos, ScriptedOutcomesOfLoadAndShow) {
    const struct {
        Answer load;
        Answer show;
        // Has three states: empty leaves the video alone, false ends it early and brings no
        // reward, true ends it watched and brings the reward before the closing.
        std::optional<bool> finish;  // finishShowing(watched) after the show, if set
        std::vector<std::string> expected;
    } cases[] = {
        {Answer::FAIL,
         Answer::SUCCEED,
         {},
         {"failedToLoad No fill", "failedToShow The video is not loaded"}},
        {Answer::NEVER, Answer::SUCCEED, {}, {"failedToShow The video is not loaded"}},
        {Answer::SUCCEED, Answer::FAIL, {}, {"failedToShow No fill"}},
        {Answer::SUCCEED, Answer::NEVER, false, {"closed"}},
        {Answer::SUCCEED, Answer::NEVER, true, {"reward 1 Reward", "closed"}},
    };
    for (const auto& c : cases) {
        ScriptedRewardedVideos ads;
        ads.script(VideoCall::LOAD, c.load);
        ads.script(VideoCall::SHOW, c.show);
        auto video = ads.createRewardedVideo("unit");
        EventLog log;
        video->setEvents(log.handlers());
        video->load({});
        ads.tick();
        // Called whatever became of the load. That is why the first row expects two failures, one
        // from each call, and the row whose load is never answered expects just the one from the
        // show.
        video->show();
        ads.tick();
        // A show scripted as NEVER leaves the video up, with no event, until finishShowing ends
        // it.
        if (c.finish) {
            EXPECT_TRUE(ads.showing());
            EXPECT_EQ(log.events, std::vector<std::string>{}) << "nothing before the end";
            ads.finishShowing(*c.finish);
            ads.tick();
        }
        EXPECT_EQ(log.events, c.expected);
        EXPECT_FALSE(ads.showing());
    }
}

TEST(ScriptedRewardedVideos, AVideoLetGoOfGetsNoMoreEvents) {
    ScriptedRewardedVideos ads;
    // With a delay of 2 the failure falls due in the third tick, long after the block below has
    // let go of the video.
    ads.script(VideoCall::LOAD, Answer::FAIL, 2);
    EventLog log;
    {
        auto video = ads.createRewardedVideo("unit");
        video->setEvents(log.handlers());
        video->load({});
    }
    // Five ticks go past the third one, so an event still on its way would have reached the log.
    for (int i = 0; i < 5; ++i)
        ads.tick();
    EXPECT_TRUE(log.events.empty());
}

TEST(UnavailableRewardedVideos, NoVideoEverLoads) {
    UnavailableRewardedVideos ads;
    bool initialised = false;
    ads.initialize([&] { initialised = true; });
    auto video = ads.createRewardedVideo("unit");
    EventLog log;
    video->setEvents(log.handlers());
    video->load(rewardedVideoRequest({}));
    // Asked for before any tick, so the load has not failed yet. Both failures are expected in the
    // order of the calls.
    video->show();
    ads.tick();
    EXPECT_TRUE(initialised);
    EXPECT_FALSE(video->isLoaded());
    EXPECT_EQ(log.events, (std::vector<std::string>{"failedToLoad No video is available",
                                                    "failedToShow No video is available"}));
}

TEST(AnswerQueue, AnswersQueuedWhileTickingWaitForTheNextTick) {
    AnswerQueue queue;
    std::vector<int> order;
    queue.after(1, [&] { order.push_back(2); });
    // Queued second but due first. Tick 1 runs it and leaves the delay of 1 waiting. Tick 2 runs
    // that older answer and then the one queued from in here. Had the inner answer run in the same
    // tick, the first check would see {1, 3}.
    queue.after(0, [&] {
        order.push_back(1);
        queue.after(0, [&] { order.push_back(3); });
    });
    queue.tick();
    EXPECT_EQ(order, (std::vector<int>{1}));
    queue.tick();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(queue.empty());
}
