// Saving after real finished games: a profile the game could not read is never replaced, a
// failed save is told to the player once and tried again at the next save point, and the
// headless game reports lost results and refuses a data directory it cannot use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <optional>

#include "TestSupport.h"
#include "app/GameController.h"
#include "app/GameOverManager.h"
#include "app/PopupMessageManager.h"
#include "autoplay/AutoplayRunner.h"
#include "engine/Application.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "progress/ProfileFile.h"
#include "progress/ProfileFormat.h"
#include "support/GameWorld.h"

using progress::GameData;
using progress::ProfileFile;
using progress::ProfileFormat;
using testing_support::GameWorld;

namespace {

// A profile worth keeping: episode 3 reached, two weapons.
std::vector<std::uint8_t> precious() {
    // Level, weapons and gold all differ from a new profile's, so its bytes can't be confused with
    // those of a freshly started one.
    GameData g;
    g.achievements->level = progress::GameLevel::EPISODE3;
    g.weapons->addWeapon(progress::WeaponType::AK47);
    g.numOfGold = 31337;
    return ProfileFormat::writeGameData(g).value();
}

// Ways the profile in place cannot be read, each as the test's user meets it.
enum class Unreadable { SymlinkLoop, NoPermission, EveryDamagedNameTaken };

// Makes the profile at `file` unreadable; false when this user cannot (root reads anything).
bool makeUnreadable(const std::filesystem::path& file, Unreadable how) {
    switch (how) {
        case Unreadable::SymlinkLoop:
            // The link's target is its own name, which resolves in the same directory back to the
            // link. Opening it fails for every user, root included.
            std::filesystem::create_symlink(file.filename(), file);
            return true;
        case Unreadable::NoPermission:
            profile_test::putFile(file, precious());
            std::filesystem::permissions(file, std::filesystem::perms::none);
            // Root passes over permission bits, so for root the file stays readable and the answer
            // is false. The file is in place either way, and the caller has to restore its
            // permissions.
            return ::geteuid() != 0;
        case Unreadable::EveryDamagedNameTaken:
            profile_test::putFile(
                file, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'o', 'f', 'i', 'l', 'e'});
            // Takes every name a damaged profile could be kept under: ".damaged" for 0, then
            // ".damaged.1", ".damaged.2" and so on up to MAX_KEPT_FILES - 1. With none free, the
            // damaged file can't be set aside.
            for (int n = 0; n < ProfileFile::MAX_KEPT_FILES; ++n) {
                std::filesystem::path name = file;
                name += n == 0 ? std::string(".damaged") : ".damaged." + std::to_string(n);
                profile_test::putFile(name, {});
            }
            return true;
    }
    // Reached only by a value that is none of the enumerators.
    return false;
}

// The test framework builds a new fixture, and with it a new GameWorld, for each test. Within one
// test the world is shared, so several games can follow each other in it.
class FinishedGame : public ::testing::Test {
  protected:
    GameController& controller() { return *g.game.gameController; }
    PopupMessageManager& popup() { return *PopupMessageManager::Instance; }
    bool popupShown() { return popup().popupMessagePanelCanvas->activeInHierarchy(); }

    // A survival game from the main menu, finished into the profile and the results panel.
    void playOneGame(int gold) {
        g.click("MenuScene/MainMenu/Survival");
        g.frames(2);
        // The score is the same in every game, which is why a stored high score of 40 can be
        // expected later.
        controller().addScore(40);
        controller().addGold(gold);
        controller().finishGame();
        g.frames(1);
    }
    void leaveResults() {
        // A popup left open would make popupShown true for the next game as well, so it is closed
        // here before the results are left.
        if (popupShown()) popup().okButtonClicked();
        g.click("Overlay/MiniGamePanel/GameOverPanel/Continue");
        g.frames(1);
    }

    GameWorld g;
};

}  // namespace

TEST_F(FinishedGame, AProfileThatCannotBeReadIsNeverReplacedAndThePlayerIsTold) {
    const std::filesystem::path file = g.profilePath();
    for (const Unreadable how :
         {Unreadable::SymlinkLoop, Unreadable::NoPermission, Unreadable::EveryDamagedNameTaken}) {
        // Each round starts from an empty directory, so the files of the previous way can't affect
        // the next one.
        std::filesystem::remove_all(g.dataDirectory);
        std::filesystem::create_directories(g.dataDirectory);
        if (!makeUnreadable(file, how)) {
            std::cout << "[ SKIPPED  ] unreadable by permission: root reads any file\n";
            // The file exists even when this way is skipped, so its access is given back before
            // moving on.
            std::filesystem::permissions(file, std::filesystem::perms::owner_all);
            continue;
        }
        // symlink_status looks at the link itself, where following the loop would fail. Comparing
        // the type also catches a link that was replaced by a regular file.
        const auto before = std::filesystem::symlink_status(file).type();
        const std::vector<std::uint8_t> bytes = profile_test::fileBytes(file);
        // Loading also starts the save record afresh: every round expects the popup again and
        // exactly two failures, though all rounds share one world.
        GameData::Load();  // the start-up, as when the application opens

        playOneGame(25);
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), before) << int(how);
        EXPECT_EQ(profile_test::fileBytes(file), bytes) << int(how) << ": left as it was";
        ASSERT_TRUE(popupShown()) << int(how);
        // rfind with position 0 can match only at the very start, so this asks whether the text
        // begins with the sentence.
        EXPECT_EQ(popup().message->text.rfind("Your progress could not be saved: ", 0), 0u)
            << popup().message->text;
        EXPECT_NE(popup().message->text.find("gamedat.sav"), std::string::npos)
            << popup().message->text;
        leaveResults();

        playOneGame(5);
        EXPECT_EQ(profile_test::fileBytes(file), bytes) << int(how) << ": after a second game";
        EXPECT_FALSE(popupShown()) << "a run of failing saves is told once";
        // The second failure is still counted although the player isn't told of it.
        EXPECT_EQ(GameData::saveRecord.failures, 2);
        leaveResults();
        if (how == Unreadable::NoPermission) {
            std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        }
    }
}

TEST_F(FinishedGame, AFailedSaveIsToldOnceAndTriedAgainAtTheNextSavePoint) {
    {
        // The disk is full only while this object lives. The block ends it before the reward below
        // tries to save again.
        const profile_test::FullDisk full;
        playOneGame(30);
    }
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(popup().message->text.rfind("Your progress could not be saved: ", 0), 0u)
        << popup().message->text;
    // This already includes the 30 earned in the game, which so far exist only in memory.
    const int gold = GameData::loadedGame->numOfGold;

    // The double-gold reward is the next save point: it succeeds and keeps both games' gold.
    popup().okButtonClicked();
    // The reward adds the game's gold a second time and then saves. From a new profile's 2000, the
    // game makes 2030 and the reward 2060, and 2060 is what must be on disk.
    g.game.results->handleAfterVideoWatch();
    EXPECT_FALSE(popupShown());
    // Read back from the file rather than from loadedGame, since memory would show the gold even
    // if nothing had been written.
    const auto stored = ProfileFormat::readGameData(profile_test::fileBytes(g.profilePath()));
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored.value().numOfGold, gold + 30);
    // The score came from the game whose own save failed, so the later save has to carry
    // everything still unsaved, not just the reward.
    EXPECT_EQ(stored.value().highScore, 40);
    leaveResults();

    // A failure after a successful save is told again.
    {
        // The successful save ended the run of failures, so this one counts as the first of a new
        // run and is shown.
        const profile_test::FullDisk full;
        playOneGame(1);
    }
    EXPECT_TRUE(popupShown());
}

TEST_F(FinishedGame, TheDoubleGoldRewardStopsAtTheLargestWallet) {
    playOneGame(100);
    // Set after the game's own 100 was added. The reward is another 100 with room for only 10, so
    // the sum has to stop at INT_MAX instead of overflowing.
    GameData::loadedGame->numOfGold = INT_MAX - 10;
    g.game.results->handleAfterVideoWatch();
    EXPECT_EQ(GameData::loadedGame->numOfGold, INT_MAX);
}

TEST(HeadlessGame, ReportsLostResultsAndRefusesADataDirectoryItCannotUse) {
    const std::filesystem::path dir = profile_test::makeTempDirectory();
    ASSERT_FALSE(dir.empty());
    autoplay::AutoplayOptions options;
    options.maxSeconds = 3.0;
    std::string error;

    // A profile it cannot read: the games are played, every save fails and says so.
    options.dataDirectory = dir / "unreadable";
    std::filesystem::create_directories(options.dataDirectory);
    // The link loop works for every user, so the answer needs no check here.
    makeUnreadable(options.dataDirectory / "gamedat.sav", Unreadable::SymlinkLoop);
    options.games = 2;
    autoplay::AutoplayResult r = autoplay::runAutoplay(options, error);
    // A failed save doesn't stop the run: both games are played, with one failure counted for
    // each.
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.saveErrors, 2);
    EXPECT_NE(autoplay::toJson(r).find("\"saveErrors\":2,\"lastSaveError\":\"gamedat.sav"),
              std::string::npos)
        << autoplay::toJson(r);
    // The exit status tells the outcomes apart: 3 when games were played but saves failed, 0 when
    // all went well, 2 when the directory was refused.
    EXPECT_EQ(autoplay::exitStatus(r), 3);
    EXPECT_NE(error.find("2 saves of the profile failed"), std::string::npos) << error;

    // A good directory: no failure, status 0.
    options.dataDirectory = dir / "good";
    // This directory isn't created beforehand, so the run has to make it. The options are reused,
    // and only what changes is set again.
    options.games = 1;
    // The text is passed by reference and still holds the last run's message.
    error.clear();
    r = autoplay::runAutoplay(options, error);
    EXPECT_EQ(r.saveErrors, 0);
    EXPECT_NE(autoplay::toJson(r).find("\"saveErrors\":0"), std::string::npos);
    EXPECT_EQ(autoplay::exitStatus(r), 0) << error;

    // A file where the directory should be: refused before anything is played.
    options.dataDirectory = dir / "a-file";
    profile_test::putFile(options.dataDirectory, {'x'});
    error.clear();
    r = autoplay::runAutoplay(options, error);
    // One game was still asked for, so a count of 0 shows that the refusal came before play began.
    EXPECT_EQ(r.games, 0);
    EXPECT_EQ(autoplay::exitStatus(r), 2);
    EXPECT_NE(error.find((dir / "a-file").string()), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST(DataDirectory, IsCheckedAtStartForWhatWouldLoseTheResults) {
    const std::filesystem::path dir = profile_test::makeTempDirectory();
    ASSERT_FALSE(dir.empty());
    profile_test::putFile(dir / "a-file", {'x'});
    const struct {
        // `says` is a part of the expected error message, and null marks a directory that must be
        // accepted.
        const char* name;
        std::filesystem::path directory;
        bool full;
        const char* says;
    } cases[] = {
        {"a directory to be made", dir / "new" / "zerathon", false, nullptr},
        {"a file", dir / "a-file", false, "a-file"},
        {"beneath a file", dir / "a-file" / "zerathon", false, "cannot create"},
        {"a full disk", dir, true, "cannot write"},
    };
    for (const auto& c : cases) {
        engine::Application::setDataDirectoryOverride(c.directory);
        std::optional<profile_test::FullDisk> full;
        // The optional lets a full disk begin for the one row that needs it. It is reset right
        // after the check, before an assertion can leave the test or the next row begins.
        if (c.full) full.emplace();
        const engine::Status usable = engine::Application::checkDataDirectory();
        full.reset();
        if (c.says == nullptr) {
            EXPECT_TRUE(usable.ok()) << c.name << ": " << usable.error().message;
            // Neither "new" nor "zerathon" existed, so the check creates missing parents too.
            EXPECT_TRUE(std::filesystem::is_directory(c.directory)) << c.name;
        } else {
            ASSERT_FALSE(usable.ok()) << c.name;
            EXPECT_NE(usable.error().message.find(c.says), std::string::npos)
                << c.name << ": " << usable.error().message;
        }
    }
    // Root can write whatever the permission bits say, so this case only means something for other
    // users.
    if (::geteuid() != 0) {
        std::filesystem::create_directory(dir / "read-only");
        // Read and execute let the directory be listed and entered, while the missing write bit
        // prevents new files in it.
        std::filesystem::permissions(dir / "read-only", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
        engine::Application::setDataDirectoryOverride(dir / "read-only");
        EXPECT_FALSE(engine::Application::checkDataDirectory().ok()) << "a read-only directory";
    }
    // Directly under the temporary directory there may be only "a-file" and "new", plus
    // "read-only" when not root. A trial file left by the full-disk row would be counted as well,
    // since that row used this directory itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              ::geteuid() != 0 ? 3 : 2)
        << "the check leaves nothing behind";
    // The override is shared by the whole process, so it is cleared before later tests can meet a
    // directory that is about to be removed.
    engine::Application::setDataDirectoryOverride({});
    std::filesystem::remove_all(dir);
}
