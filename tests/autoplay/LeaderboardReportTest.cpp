// Autoplay games with the desktop's game services: the score database ends up holding the
// profile's bests, and the leaderboards' JSON report reads them back as submitted.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "autoplay/AutoplayRunner.h"
#include "autoplay/LeaderboardReport.h"
#include "engine/Application.h"
#include "platform/services/DesktopGameServices.h"
#include "platform/services/LocalAccount.h"
#include "platform/services/ServiceProvider.h"
#include "platform/services/SqliteLeaderboards.h"
#include "progress/GameData.h"
#include "progress/LeaderBoardHandler.h"

namespace {

std::filesystem::path freshDirectory() {
    // mkdtemp replaces the six X's inside this string and creates the directory, so the string has
    // to be writable and holds the final path afterwards. A failure is recorded with ADD_FAILURE
    // because the fatal assertions cannot be used in a function that returns a value.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zerathon-boards-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a directory";
    return pattern;
}

// Gives each test its own directory tree with the desktop services installed on it. The service
// factories, the data directory override and the loaded profile are static and outlive a test, so
// the teardown resets each of them before it removes the tree.
class DesktopBoards : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = freshDirectory();
        platform::services::installDesktopServices(root_ / "scores", root_ / "cloud");
    }
    void TearDown() override {
        platform::services::ServiceProvider::setGameServicesFactory(nullptr);
        platform::services::ServiceProvider::setRewardedVideosFactory(nullptr);
        engine::Application::setDataDirectoryOverride({});
        progress::GameData::loadedGame.reset();
        std::filesystem::remove_all(root_);
    }
    std::filesystem::path root_;
};

}  // namespace

TEST_F(DesktopBoards, ThreeSurvivalGamesLeaveTheBoardsHoldingTheProfilesBests) {
    // The longest game first: the later, shorter ones still submit the best time.
    const double lengths[] = {50.0, 20.0, 10.0};
    std::uint64_t seed = 3;
    for (const double seconds : lengths) {
        autoplay::AutoplayOptions options;
        options.seed = seed++;
        options.maxSeconds = seconds;
        options.invincible = true;
        // The three games share one profile, so its bests build up from game to game, while the
        // seeds 3, 4 and 5 make the games differ.
        options.dataDirectory = root_ / "data";
        std::string error;
        ASSERT_TRUE(autoplay::runAutoplay(options, error).completed) << error;
    }
    engine::Application::setDataDirectoryOverride(root_ / "data");
    // Dropping the profile held in memory and loading again makes the comparison use what was
    // saved to disk, not what the last game left behind.
    progress::GameData::loadedGame.reset();
    progress::GameData::Load();
    const progress::GameData& profile = *progress::GameData::loadedGame;
    ASSERT_GT(profile.highScore, 0);
    EXPECT_EQ(profile.highTime, 56) << "50 s of play and the 6 s of the death";

    std::string error;
    const std::string json = autoplay::leaderboardsJson(root_ / "scores", error);
    ASSERT_EQ(error, "");
    const std::string name =
        platform::services::LocalAccount::current().displayName();
    // Each board should hold exactly one entry, the local player at rank 1, however many games
    // were submitted. The whole report is compared as text, so the order of boards and fields
    // counts too.
    const auto entry = [&](long long value) {
        return "[{\"player\":\"" + name + "\",\"value\":" + std::to_string(value) +
               ",\"rank\":1}]";
    };
    EXPECT_EQ(json, "{\"highScore\":" + entry(profile.highScore) +
                        ",\"maxKill\":" + entry(profile.maxNumOfKill) +
                        ",\"maxTime\":" + entry(profile.highTime * 1000LL) + "}");
    EXPECT_TRUE(std::filesystem::exists(root_ / "cloud" / "zerathon_savegame.sav"))
        << "the cloud saved game went to its own directory";
}

TEST_F(DesktopBoards, TheReportListsTheTopTenThenThePlayerAndEscapesNames) {
    platform::services::SqliteLeaderboards boards(root_ / "scores");
    // Eleven rivals score 1000 down to 990, which puts R9 tenth with 991 and R10 eleventh with
    // 990.
    for (int i = 0; i < 11; ++i) {
        ASSERT_TRUE(boards
                        .submit(LeaderBoardHandler::HIGH_SCORE_BOARD, "rival" + std::to_string(i),
                                i == 0 ? "Quote \"Q\"\n" : "R" + std::to_string(i), 1000 - i, 1)
                        .ok());
    }
    const std::string login = platform::services::LocalAccount::current().login;
    // The report recognises the player by the account's login, not by the shown name. A score of 5
    // places the player twelfth, below all the rivals.
    ASSERT_TRUE(boards.submit(LeaderBoardHandler::HIGH_SCORE_BOARD, login, "Me", 5, 1).ok());
    std::string error;
    const std::string json = autoplay::leaderboardsJson(root_ / "scores", error);
    ASSERT_EQ(error, "");
    EXPECT_NE(json.find("{\"player\":\"Quote \\\"Q\\\"\\u000a\",\"value\":1000,\"rank\":1}"),
              std::string::npos)
        << json;
    // The rank jumps from 10 to 12 because the player keeps the true rank when listed after the
    // top ten. A board without scores appears as an empty list.
    EXPECT_NE(json.find("{\"player\":\"R9\",\"value\":991,\"rank\":10},"
                        "{\"player\":\"Me\",\"value\":5,\"rank\":12}],\"maxKill\":[]"),
              std::string::npos)
        << "the top ten, then the player below them: " << json;
    EXPECT_EQ(json.find("\"R10\""), std::string::npos) << "the eleventh rival is left out";

    // A database that cannot be opened is reported, not printed as empty boards.
    { std::ofstream plain(root_ / "plain"); }
    // A plain file stands where a parent directory is needed, so nothing can be created or opened
    // below it.
    EXPECT_EQ(autoplay::leaderboardsJson(root_ / "plain" / "below", error), "");
    EXPECT_NE(error, "");
}
