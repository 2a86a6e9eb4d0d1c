// The online services' screens through the real scene: the main menu's leaderboards button
// signed out and signed in, the leaderboards screen's lines, and the results' double-gold
// offer paid through the offer window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsPanelManager.h"
#include "app/GameController.h"
#include "app/GameOverManager.h"
#include "app/LeaderboardsController.h"
#include "app/PopupMessageManager.h"
#include "app/ScreenStack.h"
#include "content/StartScreens.h"
#include "engine/ui/Text.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/services/ScriptedRewardedVideos.h"
#include "platform/services/ServiceProvider.h"
#include "progress/GameData.h"
#include "progress/LeaderBoardHandler.h"
#include "support/GameWorld.h"

using platform::services::Answer;
using platform::services::LeaderboardEntry;
using platform::services::LeaderboardPage;
using platform::services::ScriptedGameServices;
using platform::services::ScriptedRewardedVideos;
using platform::services::ServiceProvider;
using testing_support::GameWorld;

namespace {

// Drives the game scene by clicking objects by their path and running frames, then compares popup
// text, visible screens, board rows and the player's profile with the expected values. Scripted
// services answer the sign-in, score and video calls, and they have to be installed before the
// world is built, because the scene starts signing in by itself. The fixture therefore declares
// them ahead of the world, while the tests of absent services and of a failed sign-in build their
// own world. The row formatting is checked directly, without a scene.
const std::string NOT_LOGGED_IN = "You are not logged in. Try again later...";
const std::string POPUP = "Popups/PopupMessageManager/PopupMessagePanel";
const std::string LEADERBOARDS = "MenuScene/MainMenu/Leaderboards";

// Installs the scripted services before the scene is built, and removes them after.
struct ScriptedServices {
    // The members below are already constructed when this body runs, so platform can be used
    // although it is declared later. The factories capture this, so the object must stay in place
    // until the destructor clears them. They hand out the same shared objects the test holds,
    // which is how a test can script and inspect what the scene is using.
    ScriptedServices() {
        platform->setPlayer("Ada", nullptr, -1);
        ServiceProvider::setGameServicesFactory([this] { return platform; });
        ServiceProvider::setRewardedVideosFactory([this] { return videos; });
    }
    // Left installed, the factories would keep a dangling pointer, and a later test that installs
    // nothing would still be offered services.
    ~ScriptedServices() {
        ServiceProvider::setGameServicesFactory(nullptr);
        ServiceProvider::setRewardedVideosFactory(nullptr);
    }
    std::shared_ptr<ScriptedGameServices> platform = std::make_shared<ScriptedGameServices>();
    std::shared_ptr<ScriptedRewardedVideos> videos = std::make_shared<ScriptedRewardedVideos>();
};

class OnlineScreens : public ::testing::Test {
  protected:
    // Must stay declared before g: members are built in order and destroyed in reverse, so the
    // factories are ready when the world starts and are cleared after it is gone.
    ScriptedServices services;
    GameWorld g;
    bool shown(const std::string& path) { return g.object(path)->activeInHierarchy(); }
    // Each line of a board's column with its value, as "rank. name  value".
    std::vector<std::string> lines(int board) {
        const auto& view = g.game.leaderboards->boards[board];
        std::vector<std::string> written;
        for (std::size_t i = 0; i < view.lines.size(); ++i) {
            const std::string& value = view.values[i]->text;
            // A row without a value gets no trailing gap, so an unused row reads as an empty
            // string and can be compared with "".
            written.push_back(view.lines[i]->text + (value.empty() ? "" : "  " + value));
        }
        return written;
    }
};

}  // namespace

TEST(OnlineScreensUnavailable, SignedOutTheGamePlaysSavesAndTheButtonSaysSoEveryTime) {
    GameWorld g;  // no services installed: the platform is not available
    g.click("MenuScene/MainMenu/Survival");
    g.game.gameController->addScore(50);
    g.game.gameController->finishGame();
    progress::GameData::Load();
    EXPECT_EQ(progress::GameData::loadedGame->highScore, 50) << "saved locally";
    EXPECT_FALSE(g.game.adsPanel->adsView->activeSelf()) << "no video, no offer";
    g.click("Overlay/MiniGamePanel/GameOverPanel/Continue");
    g.frames(1);

    // The popup is closed at the end of each pass, so a message that appeared for the first press
    // alone would fail on the second.
    for (int press = 0; press < 3; ++press) {
        g.click(LEADERBOARDS);
        g.frames(1);
        EXPECT_TRUE(g.object(POPUP)->activeInHierarchy()) << "press " << press;
        EXPECT_EQ(PopupMessageManager::Instance->message->text, NOT_LOGGED_IN);
        EXPECT_FALSE(g.object("MenuScene/Leaderboards")->activeInHierarchy());
        g.click(POPUP + "/Box/Ok/OK");
        g.frames(1);
    }
}

TEST_F(OnlineScreens, TheScreenShowsTheTopTenAndThePlayerBelowItHighlighted) {
    std::vector<LeaderboardEntry> others;
    // Scores fall from 10000 to 8900 in steps of 100. Rival9 is tenth with 10000 - 900 = 9100, the
    // last two rivals miss the top ten, and Ada's 50 comes after all twelve, which gives her rank
    // 13. The rank of 0 in the entries is not what the screen shows.
    for (int i = 0; i < 12; ++i)
        others.push_back({0, "Rival" + std::to_string(i), 10000 - 100 * i});
    services.platform->setBoard(std::string(LeaderBoardHandler::HIGH_SCORE_BOARD), others);
    services.platform->setBoard(std::string(LeaderBoardHandler::MAX_TIME_BOARD),
                                {{0, "Rival", 600000}});
    g.frames(5);  // signed in
    progress::GameData::loadedGame->highScore = 50;
    // The profile holds seconds while the board holds milliseconds: 125 here is shown as 02:05,
    // and the rival's 600000 as 10:00.
    progress::GameData::loadedGame->highTime = 125;
    progress::GameData::loadedGame->maxNumOfKill = 7;
    g.game.gameController->submitGameResult();
    g.frames(3);

    g.click(LEADERBOARDS);
    g.frames(3);
    ASSERT_TRUE(shown("MenuScene/Leaderboards"));
    const std::vector<std::string> score = lines(0);
    EXPECT_EQ(score[0], "1. Rival0  10000");
    EXPECT_EQ(score[9], "10. Rival9  9100");
    EXPECT_EQ(score[10], "13. Ada  50") << "the player's rank even outside the top ten";
    const auto& scoreLines = g.game.leaderboards->boards[0].lines;
    EXPECT_EQ(scoreLines[10]->color.r, g.game.leaderboards->playerColor.r);
    EXPECT_EQ(g.game.leaderboards->boards[0].values[10]->color.r,
              g.game.leaderboards->playerColor.r);
    EXPECT_EQ(scoreLines[0]->color.r, g.game.leaderboards->lineColor.r);

    // No rivals were set for this board, so Ada leads it and is highlighted in the first row
    // instead of in an extra row below the top.
    EXPECT_EQ(lines(1)[0], "1. Ada  7");
    EXPECT_EQ(g.game.leaderboards->boards[1].lines[0]->color.g,
              g.game.leaderboards->playerColor.g);
    EXPECT_EQ(lines(1)[1], "") << "no line repeats the player";
    EXPECT_EQ(lines(2)[0], "1. Rival  10:00");
    EXPECT_EQ(lines(2)[1], "2. Ada  02:05");

    ScreenStack::Instance->back();
    g.frames(1);
    EXPECT_FALSE(shown("MenuScene/Leaderboards"));
    EXPECT_TRUE(shown("MenuScene/MainMenu"));
}

TEST(OnlineScreensSignIn, AFailedSignInIsTriedAgainFromTheButton) {
    ScriptedServices services;
    // Has to be scripted before the world exists, since the first sign-in comes from the scene's
    // start. This is why the test does not use the fixture, whose world is already built when the
    // body runs.
    services.platform->script(ScriptedGameServices::Call::SIGN_IN, Answer::FAIL);
    GameWorld g;
    g.frames(3);
    g.click(LEADERBOARDS);
    g.frames(3);
    EXPECT_EQ(PopupMessageManager::Instance->message->text, NOT_LOGGED_IN);
    // One call came from the start and one from the press. The press that retries still shows the
    // message; the screen opens on the next press.
    EXPECT_EQ(services.platform->callsOf(ScriptedGameServices::Call::SIGN_IN).size(), 2u);
    g.click(POPUP + "/Box/Ok/OK");
    g.frames(3);
    g.click(LEADERBOARDS);
    g.frames(3);
    EXPECT_TRUE(g.object("MenuScene/Leaderboards")->activeInHierarchy())
        << "the second sign-in worked";
}

TEST_F(OnlineScreens, TheResultsOfferDoubleGoldAndAWatchedVideoPaysItOnce) {
    // Without an answer the video stays on until finishShowing, so the test decides when it counts
    // as watched.
    services.videos->scriptAlways(ScriptedRewardedVideos::Call::SHOW, Answer::NEVER);
    g.frames(3);
    g.click("MenuScene/MainMenu/Survival");
    g.game.gameController->addGold(120);
    g.game.gameController->finishGame();
    g.frames(1);
    ASSERT_TRUE(shown("AdsScreens/AdsWindow"));
    EXPECT_EQ(g.game.adsPanel->rewardStringText->text, "Double Your Golds");
    EXPECT_EQ(g.game.adsPanel->rewardAmountInfoText->text, "(120 Golds x 2)");
    // Taken after the game has ended, so the later checks measure what the video adds: one payment
    // is +120, two would be +240.
    const int goldAfterGame = progress::GameData::loadedGame->numOfGold;

    g.click("AdsScreens/AdsWindow/Box/Watch");
    // A second press before the video has finished must not lead to a second payment.
    g.click("AdsScreens/AdsWindow/Box/Watch");
    g.seconds(1.0);
    services.videos->finishShowing(true);
    g.seconds(3.0);
    EXPECT_EQ(progress::GameData::loadedGame->numOfGold, goldAfterGame + 120);
    EXPECT_FALSE(shown("AdsScreens/AdsWindow")) << "the reward closes the window";
    EXPECT_EQ(g.game.results->goldText->text, "240");
    progress::GameData::Load();
    EXPECT_EQ(progress::GameData::loadedGame->numOfGold, goldAfterGame + 120) << "saved";
}

TEST_F(OnlineScreens, BackClosesTheOfferWindowAndLeavesTheResults) {
    g.frames(3);
    g.click("MenuScene/MainMenu/Survival");
    g.game.gameController->finishGame();
    g.frames(1);
    ASSERT_TRUE(shown("AdsScreens/AdsWindow")) << "offered with 0 gold too";
    // One step back closes the offer window alone; the results under it must stay open.
    ScreenStack::Instance->back();
    g.frames(1);
    EXPECT_FALSE(shown("AdsScreens/AdsWindow"));
    EXPECT_TRUE(shown("Overlay/MiniGamePanel/GameOverPanel"));
}

TEST(LeaderboardLines, TopThenThePlayerTimesAsMinutes) {
    const std::string_view score = LeaderBoardHandler::HIGH_SCORE_BOARD;
    const std::string_view time = LeaderBoardHandler::MAX_TIME_BOARD;
    // Times are cut to whole seconds, not rounded, so 59999 gives 00:59. Minutes do not roll over
    // into hours: 6000000 ms is 6000 s, shown as 100:00.
    const struct {
        std::string_view board;
        std::int64_t value;
        std::string text;
    } values[] = {
        {score, 0, "0"},          {score, 123456, "123456"}, {time, 0, "00:00"},
        {time, 59999, "00:59"},   {time, 125000, "02:05"},   {time, 600000, "10:00"},
        {time, 6000000, "100:00"},
    };
    for (const auto& v : values)
        EXPECT_EQ(LeaderboardsController::formatValue(v.board, v.value), v.text) << v.value;

    LeaderboardPage page;
    EXPECT_TRUE(LeaderboardsController::linesOf(score, page).empty());
    // The player is also the top entry here, and the two must merge into a single line that still
    // carries the player flag.
    page.player = LeaderboardEntry{1, "Ada", 5};
    page.top = {{1, "Ada", 5}};
    auto lines = LeaderboardsController::linesOf(score, page);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].player);
    page.top.clear();
    // Twelve ranks go in, but index 9 is the last line from the top and index 10 is the player at
    // rank 40, so ranks 11 and 12 are dropped.
    for (int rank = 1; rank <= 12; ++rank)
        page.top.push_back({rank, "P" + std::to_string(rank), 100 - rank});
    page.player = LeaderboardEntry{40, "Ada", 1};
    lines = LeaderboardsController::linesOf(score, page);
    ASSERT_EQ(lines.size(), 11u) << "ten of the top at most, then the player";
    EXPECT_EQ(lines[10].text, "40. Ada");
    EXPECT_EQ(lines[10].value, "1");
    EXPECT_TRUE(lines[10].player);
    EXPECT_FALSE(lines[9].player);
}

TEST_F(OnlineScreens, TheStartScreensOpenTheLeaderboardsTheOfferAndTheVideo) {
    services.videos->scriptAlways(ScriptedRewardedVideos::Call::SHOW, Answer::NEVER);
    g.frames(3);
    content::findStartScreen("leaderboards")->open(g.game);
    g.frames(2);
    EXPECT_TRUE(shown("MenuScene/Leaderboards"));
    g.game.leaderboards->closeLeaderBoards();

    content::findStartScreen("rewarded-video")->open(g.game);
    g.seconds(7.0);
    EXPECT_TRUE(shown("Overlay/MiniGamePanel/GameOverPanel")) << "the game was lost at once";
    EXPECT_TRUE(shown("AdsScreens/AdsWindow"));
    // The window is checked first, then the video a moment later. It is still showing because its
    // call was scripted to get no answer.
    g.seconds(0.2);
    EXPECT_TRUE(services.videos->showing()) << "and the watch button pressed";
}
