// The profile file: first start, loading without rewriting, the reset of old profiles, damaged
// files kept aside, saves that cannot leave a broken file, and the cloud payload.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>

#include "ProfileDump.h"
#include "TestSupport.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/nrbf/Writer.h"
#include "progress/GameData.h"
#include "progress/ProfileFile.h"
#include "progress/ProfileFormat.h"

using namespace progress;
using engine::Application;
using engine::Log;
using profile_test::dump;
using profile_test::fileBytes;
using profile_test::putFile;
namespace nrbf = platform::nrbf;

namespace {

std::vector<std::uint8_t> bytesOf(const GameData& g) {
    return ProfileFormat::writeGameData(g).value();
}

// Gives each test an empty directory of its own and captures the log lines. The loaded profile,
// the directory override and the log sink are global, so they are set up before and cleared after
// each test to keep one from showing in the next.
class ProfileStorage : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = profile_test::makeTempDirectory();
        ASSERT_FALSE(dir_.empty());
        Application::setDataDirectoryOverride(dir_);
        GameData::loadedGame.reset();
        Log::setEnabled(true);
        Log::setSink([this](std::string_view l) { log_.emplace_back(l); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed before the fixture goes away; a later
        // log line would otherwise write into a destroyed vector.
        Log::setSink(nullptr);
        Application::setDataDirectoryOverride({});
        GameData::loadedGame.reset();
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path file() const { return dir_ / "gamedat.sav"; }
    // The first damaged file has no number and later ones count from 1: aside(0) is
    // gamedat.sav.damaged and aside(2) is gamedat.sav.damaged.2.
    std::filesystem::path aside(int n) const {
        return dir_ / (n == 0 ? "gamedat.sav.damaged" : "gamedat.sav.damaged." + std::to_string(n));
    }
    // Reads the file itself and not loadedGame, so it shows what a save really put on disk. An
    // unreadable file records a failure and gives an empty string, which matches no dump.
    std::string storedDump() const {
        const Result<GameData> stored = ProfileFormat::readGameData(fileBytes(file()));
        EXPECT_TRUE(stored.ok()) << stored.error().message();
        return stored.ok() ? dump(stored.value()) : std::string();
    }
    bool logged(std::string_view text) const {
        for (const std::string& l : log_) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::filesystem::path dir_;
    std::vector<std::string> log_;
};

}  // namespace

TEST_F(ProfileStorage, TheFirstStartCreatesAndSavesANewProfile) {
    GameData::initialize();
    ASSERT_NE(GameData::loadedGame, nullptr);
    EXPECT_EQ(dump(*GameData::loadedGame), dump(GameData()));
    ASSERT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(storedDump(), dump(GameData()));

    // Holding the first profile keeps its address in use, so equal pointers after the second call
    // do mean the same object.
    const auto loaded = GameData::loadedGame;
    GameData::initialize();
    EXPECT_EQ(GameData::loadedGame, loaded) << "initialize loads only once";
}

TEST_F(ProfileStorage, AProfileOfVersion18LoadsUnchangedAndIsNotRewritten) {
    const GameData played = profile_test::playedProfile();
    const std::vector<std::uint8_t> bytes = bytesOf(played);
    putFile(file(), bytes);
    struct stat before {};
    ASSERT_EQ(::stat(file().c_str(), &before), 0);

    GameData::Load();
    EXPECT_EQ(dump(*GameData::loadedGame), dump(played));
    struct stat after {};
    ASSERT_EQ(::stat(file().c_str(), &after), 0);
    // Equal bytes alone would not reveal a rewrite with the same content. A save puts a new file
    // in place by renaming, which would change the inode number.
    EXPECT_EQ(after.st_ino, before.st_ino) << "a save would have renamed a new file over it";
    EXPECT_EQ(fileBytes(file()), bytes);
}

TEST_F(ProfileStorage, OldProfilesAreResetKeepingOnlyTheUnlockingOfEpisode2) {
    // Any numbered episode past the first comes back as EPISODE2, even EPISODE11. SURVIVAL does
    // not count as having passed the first episode and gives EPISODE1. Versions of zero and below
    // are treated as old in the same way.
    const struct {
        int version;
        GameLevel reached;
        GameLevel kept;
    } cases[] = {
        {17, GameLevel::EPISODE4, GameLevel::EPISODE2},
        {17, GameLevel::EPISODE1, GameLevel::EPISODE1},
        {17, GameLevel::EPISODE2, GameLevel::EPISODE2},
        {17, GameLevel::SURVIVAL, GameLevel::EPISODE1},
        {17, GameLevel::EPISODE11, GameLevel::EPISODE2},
        {0, GameLevel::EPISODE10, GameLevel::EPISODE2},
        {-3, GameLevel::EPISODE3, GameLevel::EPISODE2},
    };
    for (const auto& c : cases) {
        GameData old = profile_test::playedProfile();
        old.gameVersion = c.version;
        old.achievements->level = c.reached;
        putFile(file(), bytesOf(old));
        // Unlike initialize, Load reads the file again although a profile is already loaded, so
        // each round works on the file just put there.
        GameData::Load();

        // Apart from the level, the result must equal a new profile: gold, crystals, scores,
        // weapons and settings of the old one are all gone.
        GameData expected;
        expected.achievements->level = c.kept;
        EXPECT_EQ(dump(*GameData::loadedGame), dump(expected)) << c.version;
        EXPECT_EQ(storedDump(), dump(expected)) << "the reset profile is saved";
    }
}

TEST_F(ProfileStorage, WeaponLevelsBeyondTheMarketsRangeLoadAsItsEndsAndAreSavedSoLater) {
    const struct {
        int stored, loaded;
    } cases[] = {{INT_MAX, 5}, {6, 5}, {5, 5}, {0, 0}, {-1, 0}, {INT_MIN, 0}};
    // The allowed levels run from 0 to 5. The rows take both ends, the first value beyond each (6
    // and -1) and the extremes of int.
    for (const auto& c : cases) {
        GameData g;
        g.weapons->weaponAchievementList[0].ammoLevel = c.stored;
        g.weapons->weaponAchievementList[0].hitPointLevel = c.stored;
        const std::vector<std::uint8_t> bytes = bytesOf(g);
        putFile(file(), bytes);
        GameData::Load();
        const GameData::WeaponData& pistol =
            GameData::loadedGame->weapons->weaponAchievementList[0];
        EXPECT_EQ(pistol.ammoLevel, c.loaded) << c.stored;
        EXPECT_EQ(pistol.hitPointLevel, c.loaded) << c.stored;
        // Loading corrects the levels in memory only. The file keeps its out-of-range numbers
        // until the Save below writes the corrected ones.
        EXPECT_EQ(fileBytes(file()), bytes) << c.stored << ": the file is kept until a save";
        ASSERT_TRUE(GameData::Save());
        const auto stored = ProfileFormat::readGameData(fileBytes(file()));
        EXPECT_EQ(stored.value().weapons->weaponAchievementList[0].ammoLevel, c.loaded);
    }
}

TEST_F(ProfileStorage, AResetProfileIsKeptAsOldBeforeTheResetIsSaved) {
    GameData old = profile_test::playedProfile();
    old.gameVersion = 17;
    // The root's gameVersion missing, or of another type: the same reset.
    nrbf::Stream noVersion = ProfileFormat::gameDataToStream(old);
    nrbf::Stream floatVersion = ProfileFormat::gameDataToStream(old);
    for (nrbf::Stream* s : {&noVersion, &floatVersion}) {
        auto& root = std::get<nrbf::ClassObject>(s->find(s->rootId)->body);
        // Layouts are shared and held as const, so the root gets an altered copy. For the missing
        // version, the name, type and value at the same index must all go, or the members after it
        // would no longer line up.
        nrbf::ClassLayout layout = *root.layout;
        const auto at = static_cast<std::size_t>(layout.memberIndex("gameVersion"));
        if (s == &noVersion) {
            layout.memberNames.erase(layout.memberNames.begin() + static_cast<long>(at));
            layout.memberTypes.erase(layout.memberTypes.begin() + static_cast<long>(at));
            root.values.erase(root.values.begin() + static_cast<long>(at));
        } else {
            layout.memberTypes[at].primitiveType = nrbf::PrimitiveType::Single;
            // The number equals the current version, 18, but it is a Single and not an Int32, so
            // the profile still has to be reset.
            root.values[at] = nrbf::Value::single(18.0f);
        }
        root.layout = std::make_shared<const nrbf::ClassLayout>(std::move(layout));
    }
    const std::vector<std::uint8_t> files[] = {bytesOf(old), nrbf::write(noVersion).value(),
                                               nrbf::write(floatVersion).value()};
    GameData reset;
    reset.achievements->level = GameLevel::EPISODE2;  // the played profile had gone further
    // The directory is not emptied between rounds, so the replaced files collect as .old, .old.1
    // and .old.2. Comparing each with its input shows that the original bytes are kept, not a
    // profile written anew.
    for (int n = 0; n < 3; ++n) {
        putFile(file(), files[n]);
        GameData::Load();
        EXPECT_EQ(dump(*GameData::loadedGame), dump(reset)) << n;
        EXPECT_EQ(storedDump(), dump(reset)) << n;
        std::filesystem::path kept = file();
        kept += n == 0 ? std::string(".old") : ".old." + std::to_string(n);
        EXPECT_EQ(fileBytes(kept), files[n]) << n << ": the replaced file, as it was";
    }
}

TEST_F(ProfileStorage, UnreadableFilesAreKeptAsideAndANewProfileIsSaved) {
    const std::vector<std::uint8_t> good = bytesOf(profile_test::playedProfile());
    GameData::OnlineGameData payload;
    payload.getFromGameData(profile_test::playedProfile());
    // The same graph with one class renamed (to a name of the same length) wherever it stands.
    std::vector<std::uint8_t> otherClass = good;
    const std::string name = "GameData+WeaponAchievements";
    // copy_n returns the position after the replaced name, where the next search goes on; the loop
    // ends when search returns end(). Strings in this format carry their length in front, so a
    // name of another length would break the records instead of only naming an unknown class.
    for (auto at = otherClass.begin();
         (at = std::search(at, otherClass.end(), name.begin(), name.end())) != otherClass.end();) {
        at = std::copy_n("GameData+WeaponAchievementX", name.size(), at);
    }

    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"cut after its header", {good.begin(), good.begin() + 17}},
        {"cut in half", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}},
        {"one byte short", {good.begin(), good.end() - 1}},
        {"not a profile at all", {'{', '"', 'x', '"', ':', '1', '}'}},
        {"the cloud payload", ProfileFormat::writeOnlineGameData(payload).value()},
        {"a class outside the profile", otherClass},
        {"over the size limit", std::vector<std::uint8_t>(ProfileFile::MAX_FILE_SIZE + 1, 0)},
    };
    int n = 0;
    for (const auto& c : cases) {
        putFile(file(), c.bytes);
        // Lines of the previous case are dropped, so the "kept as" message found below belongs to
        // this one.
        log_.clear();
        GameData::Load();
        EXPECT_EQ(dump(*GameData::loadedGame), dump(GameData())) << c.name;
        EXPECT_EQ(storedDump(), dump(GameData())) << c.name;
        // The directory is shared by all cases, so case n must get the nth name; a reused name
        // would overwrite the file kept before it.
        EXPECT_EQ(fileBytes(aside(n)), c.bytes) << c.name << ": kept as it was";
        EXPECT_TRUE(logged("kept as " + aside(n).filename().string())) << c.name;
        ++n;
    }
    for (int k = 0; k < n; ++k)
        EXPECT_TRUE(std::filesystem::exists(aside(k))) << "earlier ones kept";
}

TEST_F(ProfileStorage, AFileThatCannotBeReadIsNeverOverwrittenAndEverySaveSaysWhy) {
    // The link points to its own name, so opening it fails whatever rights the user has.
    // Permission bits would not stop a test that runs as root.
    std::filesystem::create_symlink("gamedat.sav", file());  // a loop: nobody can open it
    GameData::Load();
    EXPECT_EQ(dump(*GameData::loadedGame), dump(GameData()));
    // A file that cannot be opened is not known to be damaged, so it is left where it is. The game
    // goes on with a new profile in memory only.
    EXPECT_FALSE(std::filesystem::exists(aside(0)));
    EXPECT_TRUE(logged("nothing is saved over it"));

    GameData::loadedGame->numOfGold = 5;  // a game was played
    for (int save = 1; save <= 2; ++save) {
        const engine::Status saved = GameData::Save();
        ASSERT_FALSE(saved.ok());
        EXPECT_NE(saved.error().message.find("gamedat.sav cannot be looked at"), std::string::npos)
            << saved.error().message;
        EXPECT_TRUE(std::filesystem::is_symlink(file())) << "save " << save;
        // Loading counts no failure of its own: the first Save makes it 1 and the second 2.
        EXPECT_EQ(GameData::saveRecord.failures, save);
    }
    // Two saves have failed by now, yet the player is to be told once, so the first call hands
    // over the failure and the second finds none.
    EXPECT_TRUE(GameData::takeUntoldSaveFailure().has_value());
    EXPECT_FALSE(GameData::takeUntoldSaveFailure().has_value()) << "told once";

    // Mended (here: the loop removed) and started again, the game saves normally.
    std::filesystem::remove(file());
    // A new Load lifts the block on saving and starts the failure count again at 0.
    GameData::Load();
    EXPECT_EQ(GameData::saveRecord.failures, 0);
    EXPECT_TRUE(GameData::Save().ok());
}

TEST_F(ProfileStorage, AnythingButARegularFileIsKeptAsideWithoutWaiting) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a directory",
         [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        c.make(file());
        // In a child with an alarm: a start-up that waits on the FIFO is killed, not hung.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(5);
            // Opening a FIFO for reading normally waits until somebody opens it for writing, which
            // nobody does here. The alarm then ends the child by a signal, and WIFEXITED is false
            // in the parent. Exit code 3 means that the load ended but a save failed.
            GameData::Load();
            ::_exit(GameData::saveRecord.failures == 0 ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.name << ": the start-up hung or crashed";
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
        EXPECT_EQ(storedDump(), dump(GameData())) << c.name << ": a new profile in its place";
        // The type is read without following or opening anything. Finding a FIFO or a directory
        // under the new name shows that the thing itself was moved, not its content copied.
        EXPECT_EQ(std::filesystem::symlink_status(aside(n)).type(),
                  n == 0 ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory)
            << c.name;
        // The child saved a new profile here; it has to go before the next case can create its own
        // entry under the same name.
        std::filesystem::remove(file());
        ++n;
    }
}

TEST_F(ProfileStorage, SavesNeverWriteThroughLinksOrLeaveTemporaryFiles) {
    const std::filesystem::path target = dir_ / "elsewhere";
    // Two links lead to this file. Its four bytes must survive, whether a save writes to a link's
    // name or the clean-up deletes the link.
    putFile(target, {'k', 'e', 'e', 'p'});
    std::filesystem::path fixed = file();
    fixed += ".tmp";
    std::filesystem::create_symlink(target, fixed);  // where older builds wrote
    std::filesystem::path stale = file();
    stale += ".tmp.1234-1-5-0";  // left by a save that was killed
    putFile(stale, {'x'});
    std::filesystem::path staleLink = file();
    staleLink += ".tmp.99-9-9-9";
    std::filesystem::create_symlink(target, staleLink);

    GameData::Load();
    // symlink_status looks at the name itself, so a link that was left behind would be found even
    // if its target were gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(stale)));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(staleLink)));
    GameData::loadedGame->numOfGold = 7;
    ASSERT_TRUE(GameData::Save().ok());

    EXPECT_EQ(fileBytes(target), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(std::filesystem::is_symlink(file()));
    EXPECT_EQ(ProfileFormat::readGameData(fileBytes(file())).value().numOfGold, 7);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The plain .tmp name stays, since only temporary names with the numbers after .tmp are
    // cleared away. The save has used neither that name nor left one of its own.
    EXPECT_EQ(names, (std::vector<std::string>{"elsewhere", "gamedat.sav", "gamedat.sav.tmp"}));
}

TEST_F(ProfileStorage, AFailedSaveKeepsThePreviousFileAndIsLogged) {
    const std::vector<std::uint8_t> previous = bytesOf(GameData());
    putFile(file(), previous);
    GameData::loadedGame = std::make_shared<GameData>(profile_test::playedProfile());
    {
        // The simulated full disk lasts only as long as this block, so the second Save below can
        // succeed with the same profile.
        const profile_test::FullDisk full;
        const engine::Status saved = GameData::Save();
        EXPECT_FALSE(saved.ok());
    }
    EXPECT_EQ(fileBytes(file()), previous);
    EXPECT_TRUE(logged("could not be saved"));
    ASSERT_TRUE(GameData::saveRecord.latest.has_value());
    EXPECT_NE(GameData::saveRecord.latest->message.find("cannot write"), std::string::npos)
        << GameData::saveRecord.latest->message;

    EXPECT_TRUE(GameData::Save());
    EXPECT_EQ(storedDump(), dump(profile_test::playedProfile()));
    EXPECT_FALSE(GameData::saveRecord.latest.has_value()) << "a successful save ends the failure";
    // The earlier failure was never handed out, but the successful save has made it obsolete, so
    // there is nothing left to tell.
    EXPECT_FALSE(GameData::takeUntoldSaveFailure().has_value());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file left";
}

// A child process saves a new profile with its files limited to `cut` bytes: the write fails
// there (disk full) or, with the signal's default action, the process dies there (a crash).
TEST_F(ProfileStorage, ASaveCutShortAtAnyByteLeavesALoadableProfile) {
    const GameData older = profile_test::playedProfile();
    GameData newer = older;
    newer.numOfGold += 1000;
    // The newer profile gets its own AchievementData, so that setting levelPart below cannot
    // change the older one too.
    newer.achievements = std::make_shared<GameData::AchievementData>(*older.achievements);
    newer.achievements->levelPart = 9;
    const std::size_t size = bytesOf(newer).size();
    std::vector<std::size_t> cuts;
    // Tries each length from 0 to 64, then every 89th: 64, 153, 242 and so on, which keeps the
    // number of child processes low. The last two entries add the closest miss, one byte short,
    // and the exact size, where the save must succeed.
    for (std::size_t c = 0; c <= size; c += c < 64 ? 1 : 89)
        cuts.push_back(c);
    cuts.push_back(size - 1);
    cuts.push_back(size);

    for (const bool dies : {false, true}) {
        for (const std::size_t cut : cuts) {
            // The older profile is put back for each cut, because a complete save has replaced it.
            putFile(file(), bytesOf(older));
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The default action of SIGXFSZ writes a core file, which is of no use here, so
                // its size is limited to 0.
                const rlimit noCore{0, 0};
                const rlimit limit{cut, cut};
                ::setrlimit(RLIMIT_CORE, &noCore);
                // Writing past the file size limit raises SIGXFSZ. Ignored, it lets the write fail
                // with an error that Save can report; with the default action it kills the child
                // in the middle of the save.
                std::signal(SIGXFSZ, dies ? SIG_DFL : SIG_IGN);
                ::setrlimit(RLIMIT_FSIZE, &limit);
                GameData::loadedGame = std::make_shared<GameData>(newer);
                ::_exit(GameData::Save() ? 0 : 3);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            // A file may grow up to the limit itself, so a cut equal to the size already lets the
            // whole profile through.
            const bool complete = cut >= size;
            if (complete) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cut;
            } else if (dies) {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << cut;
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << cut;
            }
            GameData::loadedGame.reset();
            GameData::Load();
            // Only the two whole profiles are allowed as results, never a mixture or a new one.
            // That no file was set aside shows that the game did not take the remaining file for
            // damaged.
            EXPECT_EQ(dump(*GameData::loadedGame), dump(complete ? newer : older))
                << (dies ? "died" : "failed") << " at byte " << cut;
            EXPECT_FALSE(std::filesystem::exists(aside(0))) << cut;
        }
    }
}

TEST_F(ProfileStorage, ACloudPayloadBringsProgressAndWalletAndIsSaved) {
    GameData device;
    device.audioVolume = 0.8f;
    device.sfxVolume = 0.1f;
    device.inGameRadarOn = false;
    device.weapons->addWeapon(WeaponType::AK47);
    device.weapons->addWeapon(WeaponType::AK47);
    GameData::loadedGame = std::make_shared<GameData>(device);

    const GameData cloud = profile_test::playedProfile();
    // The payload is applied to the loaded profile and saved by the same call; the test never
    // calls Save.
    GameData::loadedGame->setGameDataFromOnline(cloud.getGameDataForOnline());

    GameData expected = cloud;
    // What belongs to the device stays: its file version, volumes, radar switch and weapons. The
    // payload does carry weapons, but they are not taken over, while level, scores, gold, crystals
    // and reward dates are.
    expected.fileVersion = device.fileVersion;
    expected.audioVolume = 0.8f;
    expected.sfxVolume = 0.1f;
    expected.inGameRadarOn = false;
    expected.weapons = device.weapons;
    EXPECT_EQ(dump(*GameData::loadedGame), dump(expected));
    EXPECT_EQ(storedDump(), dump(expected));
}

TEST_F(ProfileStorage, AnOldCloudPayloadResetsTheProfileAndSavesIt) {
    GameData::loadedGame = std::make_shared<GameData>(profile_test::playedProfile());
    GameData old = profile_test::playedProfile();
    old.gameVersion = 17;
    old.achievements->level = GameLevel::EPISODE6;
    GameData::loadedGame->setGameDataFromOnline(old.getGameDataForOnline());

    // The payload's age decides, although the profile on the device is current. That profile is
    // replaced as a whole, with its settings and gold, and only the unlocked EPISODE2 is carried
    // over from the payload.
    GameData expected;
    expected.achievements->level = GameLevel::EPISODE2;
    EXPECT_EQ(dump(*GameData::loadedGame), dump(expected));
    EXPECT_EQ(storedDump(), dump(expected));
}

TEST_F(ProfileStorage, ACloudPayloadThatCannotBeReadChangesNothing) {
    const std::vector<std::uint8_t> payload = profile_test::playedProfile().getGameDataForOnline();
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool logs;
    } cases[] = {
        {"empty", {}, false},
        {"garbage", {1, 2, 3, 4}, true},
        {"cut short", {payload.begin(), payload.end() - 9}, true},
        {"a profile file instead", bytesOf(profile_test::playedProfile()), true},
    };
    for (const auto& c : cases) {
        GameData::loadedGame = std::make_shared<GameData>();
        const auto before = GameData::loadedGame;
        log_.clear();
        GameData::loadedGame->setGameDataFromOnline(c.bytes);
        // The pointer shows that the profile was not replaced, and the dump that it was not
        // changed in place. The missing file shows that no save took place, as nothing else in
        // this test writes one.
        EXPECT_EQ(GameData::loadedGame, before) << c.name;
        EXPECT_EQ(dump(*GameData::loadedGame), dump(GameData())) << c.name;
        EXPECT_FALSE(std::filesystem::exists(file())) << c.name << ": nothing saved";
        EXPECT_EQ(logged("cloud profile cannot be read"), c.logs) << c.name;
    }
}
