// The game's side of the online services against the scripted platform: signed-out play, the
// sign-in and what it collects, the leaderboards, and the cloud saved game settled by how far
// each side was played.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/services/DesktopGameServices.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/services/ServiceProvider.h"
#include "progress/GameData.h"
#include "progress/LeaderBoardHandler.h"
#include "progress/OnlineGameDataManager.h"
#include "progress/OnlineManager.h"
#include "progress/PlayedAmount.h"
#include "progress/ProfileFormat.h"

using namespace progress;
using platform::services::Answer;
using platform::services::Picture;
using platform::services::ScriptedGameServices;
using Call = ScriptedGameServices::Call;

namespace {

constexpr double FRAME = 1.0 / 60.0;
const std::string SAVE_NAME(OnlineGameDataManager::filename);

// Runs the real OnlineManager in a small world against scripted services. A test sets the profile
// and the answers, calls start(), steps frames so that answers can arrive, then checks the
// profile, the stored file, the captured log and the platform's list of calls.
class OnlineServices : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = profile_test::makeTempDirectory();
        ASSERT_FALSE(dir_.empty());
        // The override comes before initialize(), so the profile is looked for in the empty
        // temporary directory and not in the player's own.
        engine::Application::setDataDirectoryOverride(dir_);
        engine::Log::setEnabled(true);
        // The sink captures the fixture itself, so TearDown removes it before log_ is destroyed.
        engine::Log::setSink([this](std::string_view l) { log_.emplace_back(l); });
        GameData::loadedGame.reset();
        GameData::initialize();
        platform_ = std::make_shared<ScriptedGameServices>();
        platform_->setPlayer("Ada", std::make_shared<Picture>(Picture{1, 1, {9, 9, 9, 255}}));
    }
    void TearDown() override {
        engine::Log::setSink(nullptr);
        engine::Application::setDataDirectoryOverride({});
        GameData::loadedGame.reset();
        std::filesystem::remove_all(dir_);
    }

    // The application object with its OnlineManager, started in the first frame.
    OnlineManager& start(std::shared_ptr<platform::services::GameServices> platform) {
        engine::GameObject* app = world_.createObject("AppController");
        app->setTag("AppController");
        online_ = app->addComponent<OnlineManager>();
        // Set before the first step, because the component starts in that step and needs its
        // platform for the sign-in.
        online_->platform = std::move(platform);
        step();
        return *online_;
    }
    OnlineManager& start() { return start(platform_); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world_.step(FRAME);
    }

    // Counts the log lines that contain the text; a line holding it twice counts once. Loops that
    // check these counts clear log_ at the start of each round.
    int logged(std::string_view text) const {
        return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }
    // The profile file as stored.
    GameData stored() const {
        // Reads the file instead of loadedGame, so a test can tell a saved value from one that is
        // only in memory. A file that cannot be read fails the test and gives a default profile.
        Result<GameData> read =
            ProfileFormat::readGameData(profile_test::fileBytes(GameData::filePath()));
        EXPECT_TRUE(read.ok());
        return read.ok() ? std::move(read.value()) : GameData();
    }
    // A cloud profile that differs from the local one in every value it carries.
    static std::vector<std::uint8_t> cloudPayload(int gold) {
        GameData cloud;
        cloud.numOfGold = gold;
        cloud.highScore = 5000;
        cloud.achievements->level = GameLevel::EPISODE3;
        return cloud.getGameDataForOnline();
    }

    std::filesystem::path dir_;
    std::vector<std::string> log_;
    engine::World world_;
    // Each manager started with it holds its own share of the pointer, so putting a new object
    // here takes effect only at the next start().
    std::shared_ptr<ScriptedGameServices> platform_;
    OnlineManager* online_ = nullptr;
};

}  // namespace

TEST_F(OnlineServices, SignedOutPlaySavesLocallyAndSkipsEveryService) {
    // The refusing platform, and the one the game gets when nothing is installed.
    platform_->scriptAlways(Call::SIGN_IN, Answer::FAIL);
    for (const bool scripted : {true, false}) {
        log_.clear();
        OnlineManager& online =
            scripted ? start() : start(platform::services::ServiceProvider::makeGameServices());
        step(30);
        EXPECT_FALSE(online.isOnline);
        EXPECT_EQ(logged("Zerathon Authentication Result : False"), 1);

        GameData::loadedGame->numOfGold = 4321;
        online.submitGameResult();
        EXPECT_EQ(stored().numOfGold, 4321);
        EXPECT_EQ(logged("OnlineManager - submitGameResult failed. Not online!!!"), 1);

        // Every press of the leaderboards asks for a new sign-in.
        EXPECT_FALSE(online.showLeaderBoards());
        EXPECT_FALSE(online.showLeaderBoards());
        step(2);
        // Three failed sign-ins: one at start, and one for each of the two showLeaderBoards()
        // calls.
        EXPECT_EQ(logged("Zerathon Authentication Result : False"), 3);
        world_.destroy(&online.gameObject());
        step();
    }
    EXPECT_EQ(platform_->callsOf(Call::REPORT_SCORE).size(), 0u);
    EXPECT_EQ(platform_->callsOf(Call::OPEN_SAVED_GAME).size(), 0u);
    ASSERT_TRUE(platform_->config());
    EXPECT_TRUE(platform_->config()->savedGames);
}

TEST_F(OnlineServices, SignInBringsTheNameAtOnceThePictureLaterAndLoadsTheCloudOnce) {
    auto picture = std::make_shared<Picture>(Picture{2, 1, std::vector<std::uint8_t>(8, 1)});
    platform_->setPlayer("Ada", picture, 30);
    platform_->script(Call::SIGN_IN, Answer::SUCCEED, 5);
    OnlineManager& online = start();
    // start() has already run one frame, so this makes 5, and the sign-in scripted with a delay of
    // 5 is still open. After 2 more frames it has been answered, while the picture, with its delay
    // of 30, has not come yet; the later 40 frames cover that.
    step(4);
    EXPECT_FALSE(online.isOnline) << "nothing waits for the sign-in";
    step(2);
    EXPECT_TRUE(online.isOnline);
    EXPECT_EQ(online.username, "Ada");
    EXPECT_EQ(online.userImage, nullptr);
    EXPECT_EQ(logged("Zerathon Authentication Result : True"), 1);
    step(40);
    EXPECT_EQ(online.userImage, picture);
    EXPECT_TRUE(online.gameDataManager->isLoaded);

    online.loginUser();
    step(20);
    EXPECT_EQ(platform_->callsOf(Call::OPEN_SAVED_GAME).size(), 1u)
        << "a later sign-in does not load the cloud again";
}

TEST_F(OnlineServices, TheBoardsReceiveTheProfilesBestsInOrder) {
    OnlineManager& online = start();
    step(2);
    ASSERT_TRUE(online.isOnline);
    GameData& profile = *GameData::loadedGame;
    profile.highScore = 900;
    profile.highTime = 125;
    profile.maxNumOfKill = 40;
    // A poor game leaves the bests as they were.
    profile.updateGameData(GameLevel::SURVIVAL, 0, 10, 3.5f, 1, 0.2f, 5, 0);
    platform_->script(Call::REPORT_SCORE, Answer::SUCCEED);
    // The scripted answers are used in order, one per report: the first succeeds, the second
    // fails, and the third gets the default success. That makes two True lines and one False, and
    // a refused report does not hold back the others.
    platform_->script(Call::REPORT_SCORE, Answer::FAIL);
    online.submitGameResult();
    step();

    const auto reports = platform_->callsOf(Call::REPORT_SCORE);
    ASSERT_EQ(reports.size(), 3u);
    // The time board takes thousandths: a highTime of 125 is sent as 125 * 1000 = 125000. The
    // other two values go out unchanged.
    const std::pair<std::string_view, std::int64_t> expected[] = {
        {LeaderBoardHandler::HIGH_SCORE_BOARD, 900},
        {LeaderBoardHandler::MAX_TIME_BOARD, 125000},
        {LeaderBoardHandler::MAX_KILL_BOARD, 40},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reports[i].name, expected[i].first);
        EXPECT_EQ(reports[i].value, expected[i].second);
    }
    EXPECT_EQ(logged("Zerathon Score submit result -> True"), 2);
    EXPECT_EQ(logged("Zerathon Score submit result -> False"), 1);
    EXPECT_TRUE(online.showLeaderBoards());
}

TEST_F(OnlineServices, AnEmptyCloudLeavesTheProfileAndTheNextSubmitUploadsIt) {
    GameData::loadedGame->numOfGold = 777;
    const std::vector<std::uint8_t> before = GameData::loadedGame->getGameDataForOnline();
    OnlineManager& online = start();
    step(3);
    EXPECT_EQ(GameData::loadedGame->numOfGold, 777);
    EXPECT_EQ(logged("Zerathon - Game load loadGame status : Success"), 1);
    // An empty saved game counts as a successful load, but it neither replaces the local profile
    // nor starts an upload.
    EXPECT_EQ(platform_->callsOf(Call::COMMIT_SAVED_GAME).size(), 0u);

    online.submitGameResult();
    step(3);
    const auto commits = platform_->callsOf(Call::COMMIT_SAVED_GAME);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].bytes, before);
    // The submit raised the count from 0 to 1, and the commit stores that new count beside the
    // bytes.
    EXPECT_EQ(commits[0].playedAmount, 1);
    EXPECT_EQ(platform_->savedGamePlayedAmount(SAVE_NAME), 1);
    EXPECT_EQ(logged("Zerathon - Game saved saveGame status : Success"), 1);
}

TEST_F(OnlineServices, OnSignInTheFurtherPlayedSideWins) {
    // The cloud wins when its count is at least the local one, so a tie goes to the cloud. With
    // local 4 and cloud 4 the gold becomes 9999; with local 5 and cloud 4 it stays 111 and the
    // local profile is uploaded with count 5.
    const struct {
        std::int64_t local;
        std::int64_t cloud;
        bool cloudApplied;
    } cases[] = {
        {0, 0, true},  // a new device takes a saved game that carries no count
        {0, 4, true}, {4, 4, true}, {5, 4, false}, {9, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("local " + std::to_string(c.local) + ", cloud " + std::to_string(c.cloud));
        GameData::loadedGame = std::make_shared<GameData>();
        GameData::loadedGame->numOfGold = 111;
        ASSERT_TRUE(GameData::Save());
        // The gold is set before the count is stored, since a count belongs to one profile and
        // reads as 0 for another.
        ASSERT_TRUE(PlayedAmount::store(c.local, *GameData::loadedGame));
        const std::vector<std::uint8_t> local = GameData::loadedGame->getGameDataForOnline();
        platform_ = std::make_shared<ScriptedGameServices>();
        platform_->setSavedGame(SAVE_NAME, cloudPayload(9999), c.cloud);

        OnlineManager& online = start();
        step(5);
        const auto commits = platform_->callsOf(Call::COMMIT_SAVED_GAME);
        if (c.cloudApplied) {
            EXPECT_EQ(GameData::loadedGame->numOfGold, 9999);
            EXPECT_EQ(GameData::loadedGame->achievements->level, GameLevel::EPISODE3);
            EXPECT_EQ(stored().numOfGold, 9999) << "an applied cloud profile is saved";
            // The cloud's count is taken over with its profile, in the manager and on disk.
            // Otherwise the next sign-in would judge the new profile by the old count.
            EXPECT_EQ(online.getPlayedAmount(), c.cloud);
            EXPECT_EQ(PlayedAmount::load(*GameData::loadedGame), c.cloud);
            EXPECT_TRUE(commits.empty());
        } else {
            EXPECT_EQ(GameData::loadedGame->numOfGold, 111);
            ASSERT_EQ(commits.size(), 1u) << "the local profile is uploaded";
            EXPECT_EQ(commits[0].bytes, local);
            EXPECT_EQ(commits[0].playedAmount, c.local);
            EXPECT_EQ(platform_->savedGameBytes(SAVE_NAME), local);
        }
        world_.destroy(&online.gameObject());
        step();
    }
}

TEST_F(OnlineServices, ASaveNeverWritesOverACloudProfilePlayedFurther) {
    platform_->setSavedGame(SAVE_NAME, cloudPayload(9999), 10);
    // The load at sign-in uses up the one hanging open, so the cloud profile is not applied and
    // the local count stays at 0. The submit raises it to 1, its own open succeeds, and 1 against
    // the cloud's 10 stops the save before a commit.
    platform_->script(Call::OPEN_SAVED_GAME, Answer::NEVER);  // the load's open hangs
    OnlineManager& online = start();
    step(3);
    online.submitGameResult();
    step(3);
    EXPECT_TRUE(platform_->callsOf(Call::COMMIT_SAVED_GAME).empty());
    EXPECT_EQ(platform_->savedGamePlayedAmount(SAVE_NAME), 10);
    EXPECT_EQ(logged("Zerathon - Game not saved saveGame: the cloud profile was played further"),
              1);
}

TEST_F(OnlineServices, CloudFailuresAreLoggedWithTheirStatusAndChangeNothing) {
    const struct {
        Call failing;
        bool duringLoad;
        const char* line;
    } cases[] = {
        {Call::OPEN_SAVED_GAME, true, "Zerathon - Game cannot be opened loadGame status : Timeout"},
        {Call::READ_SAVED_GAME, true, "Zerathon - Game cannot be loaded loadGame status : Timeout"},
        {Call::OPEN_SAVED_GAME, false,
         "Zerathon - Game cannot be opened saveGame status : Timeout"},
        {Call::COMMIT_SAVED_GAME, false,
         "Zerathon - Game cannot be saved saveGame status : Timeout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        log_.clear();
        GameData::loadedGame = std::make_shared<GameData>();
        GameData::loadedGame->numOfGold = 111;
        platform_ = std::make_shared<ScriptedGameServices>();
        // In the load cases a count of 3 would make the cloud win, so gold that stays at 111 shows
        // that the failure stopped it. In the save cases the cloud stands at 0, behind the count
        // the submit raises, so the save gets as far as the failing call.
        platform_->setSavedGame(SAVE_NAME, cloudPayload(9999), c.duringLoad ? 3 : 0);
        // This must be scripted before the failure: the load's open takes NEVER, and the failure
        // is left for the submit. The other way round, the load's open would get the timeout in
        // the third case.
        if (!c.duringLoad) platform_->script(Call::OPEN_SAVED_GAME, Answer::NEVER);
        platform_->script(c.failing, Answer::FAIL, 0, "Timeout");
        OnlineManager& online = start();
        step(3);
        if (!c.duringLoad) {
            online.submitGameResult();
            step(3);
        }
        EXPECT_EQ(logged(c.line), 1);
        EXPECT_EQ(GameData::loadedGame->numOfGold, 111);
        world_.destroy(&online.gameObject());
        step();
    }
}

TEST_F(OnlineServices, ADamagedCloudProfileLeavesTheLocalOne) {
    std::vector<std::uint8_t> damaged = cloudPayload(9999);
    // Half of the bytes cannot be read as a profile, while the count of 50 would beat the local 0.
    // So it is the failed read that keeps the gold at 111.
    damaged.resize(damaged.size() / 2);
    platform_->setSavedGame(SAVE_NAME, damaged, 50);
    GameData::loadedGame->numOfGold = 111;
    start();
    step(3);
    EXPECT_EQ(GameData::loadedGame->numOfGold, 111);
    EXPECT_EQ(logged("Zerathon - Game cannot be loaded loadGame: the saved game is damaged"), 1);
    EXPECT_TRUE(platform_->callsOf(Call::COMMIT_SAVED_GAME).empty());
}

TEST_F(OnlineServices, EverySavePointRaisesThePlayedAmountForThatProfileOnly) {
    platform_->scriptAlways(Call::SIGN_IN, Answer::FAIL);
    OnlineManager& online = start();
    // Sign-in fails, yet each submit raises the count by one, so games played offline weigh in
    // when the two sides are compared at a later sign-in.
    for (int i = 0; i < 3; ++i)
        online.submitGameResult();
    EXPECT_EQ(online.getPlayedAmount(), 3);
    EXPECT_EQ(PlayedAmount::load(*GameData::loadedGame), 3) << "kept for the next run";

    // A count is not lent to another profile (one started anew after a damaged file, say).
    GameData other;
    other.numOfGold = 1;
    EXPECT_EQ(PlayedAmount::load(other), 0);
    // Nor read from a damaged record.
    profile_test::putFile(PlayedAmount::filePath(), {'x', '\n'});
    // A record that is not a number reads as 0, the same as a profile without a count.
    EXPECT_EQ(PlayedAmount::load(*GameData::loadedGame), 0);
}

TEST_F(OnlineServices, TwoMachinesSharingACloudFolderKeepTheFurtherPlayedProfile) {
    const std::filesystem::path cloud = dir_ / "shared-cloud";
    // Builds the services of one machine: the scores directory is its own, while the cloud
    // directory and the account are the same for both. Each call makes a new object, so the
    // profile passes between machines through the cloud directory.
    auto machine = [&](const std::string& name) {
        platform::services::DesktopServicesConfig config;
        config.scoresDirectory = dir_ / name;
        config.cloudDirectory = cloud;
        config.account = platform::services::LocalAccount{"ada", "Ada", {}};
        return std::make_shared<platform::services::DesktopGameServices>(std::move(config));
    };
    const std::filesystem::path first = dir_ / "first", second = dir_ / "second";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);

    // The first machine plays three games.
    engine::Application::setDataDirectoryOverride(first);
    // The data directory and loadedGame are static, so one process can play two machines in turn.
    // The override is switched first; emptying loadedGame then makes initialize() start from that
    // directory and not from the profile still in memory.
    GameData::loadedGame.reset();
    GameData::initialize();
    OnlineManager& one = start(machine("first"));
    step(3);
    ASSERT_TRUE(one.isOnline);
    // Three submits raise the count to 3, and the cloud ends up with the last profile, the one
    // with 300 gold.
    for (int gold : {100, 200, 300}) {
        GameData::loadedGame->numOfGold = gold;
        one.submitGameResult();
    }
    step(3);
    // Removed before the directory changes, so that this manager cannot act on the second
    // machine's files.
    world_.destroy(&one.gameObject());
    step();

    // The second, new, takes that profile at sign-in.
    engine::Application::setDataDirectoryOverride(second);
    GameData::loadedGame.reset();
    GameData::initialize();
    OnlineManager& two = start(machine("second"));
    step(5);
    EXPECT_EQ(GameData::loadedGame->numOfGold, 300);
    EXPECT_EQ(two.getPlayedAmount(), 3);
    EXPECT_EQ(stored().numOfGold, 300);
    world_.destroy(&two.gameObject());
    step();

    // Back on the first, which played further offline meanwhile: its profile stays and wins.
    engine::Application::setDataDirectoryOverride(first);
    GameData::loadedGame.reset();
    GameData::initialize();
    ASSERT_EQ(GameData::loadedGame->numOfGold, 300);
    GameData::loadedGame->numOfGold = 900;
    GameData::Save();
    // Saving and storing a count directly represents games played without a manager. The local 7
    // then beats the cloud's 3, so sign-in uploads the 900 gold instead of applying the 300.
    ASSERT_TRUE(PlayedAmount::store(7, *GameData::loadedGame));
    OnlineManager& again = start(machine("first"));
    step(6);
    EXPECT_EQ(GameData::loadedGame->numOfGold, 900);
    // Opens the cloud directory with an object of its own, so the check sees what was really
    // stored there and not what a manager holds in memory.
    platform::services::FolderSavedGames folder(cloud);
    EXPECT_EQ(folder.playedAmount(SAVE_NAME).value(), 7);
    const auto uploaded = ProfileFormat::readOnlineGameData(folder.read(SAVE_NAME).value());
    ASSERT_TRUE(uploaded.ok());
    EXPECT_EQ(uploaded.value().numOfGold, 900);
    world_.destroy(&again.gameObject());
    step();
}
