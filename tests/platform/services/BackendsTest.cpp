// The desktop backends on real files in temporary directories: the score database, the saved
// games in a shared sync folder, the local account's picture and the local rewarded clip.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/DesktopGameServices.h"
#include "platform/services/FolderSavedGames.h"
#include "platform/services/LocalAccount.h"
#include "platform/services/LocalRewardedVideos.h"
#include "platform/services/SqliteLeaderboards.h"

using namespace platform::services;
namespace fs = std::filesystem;

namespace {

// Owns a new directory and deletes its whole tree on destruction. Declare it before the backends
// that use it: locals are destroyed in reverse order, so their files are closed before the
// directory goes.
class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zerathon-services-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        // The overload with an error code reports failure without throwing, which matters inside a
        // destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

void writeFile(const fs::path& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk when the
    // caller goes on. An existing file is replaced.
    std::ofstream(file, std::ios::binary) << text;
}

// Takes ints so that tests can list plain numbers. A braced vector of bytes is harder to pass
// through the macros and lambdas below.
std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (const int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

}  // namespace

// ---- the score database ----

TEST(SqliteLeaderboards, KeepsTheBetterOfStoredAndNew) {
    TempDir dir;
    SqliteLeaderboards boards(dir.path());
    // One player submits to one board, so the kept value is the running maximum: 40 after 100
    // leaves 100, 250 replaces it, and -5 leaves 250.
    const struct {
        std::int64_t submitted;
        std::int64_t kept;
    } steps[] = {{100, 100}, {40, 100}, {100, 100}, {250, 250}, {-5, 250}};
    for (const auto& s : steps) {
        ASSERT_TRUE(boards.submit("score", "ada", "Ada", s.submitted, 1000));
        const auto page = boards.read("score", "ada", 10);
        ASSERT_TRUE(page.ok()) << page.error().message;
        ASSERT_TRUE(page.value().player);
        EXPECT_EQ(page.value().player->value, s.kept);
    }
    // The boards are kept apart.
    ASSERT_TRUE(boards.submit("kills", "ada", "Ada", 3, 1000));
    EXPECT_EQ(boards.read("kills", "ada", 10).value().player->value, 3);
    // Five submissions by one player still make a single row.
    EXPECT_EQ(boards.read("score", "ada", 10).value().top.size(), 1u);
}

TEST(SqliteLeaderboards, RanksTheTopAndThePlayerBelowIt) {
    TempDir dir;
    SqliteLeaderboards boards(dir.path());
    // Equal values rank by who reached them first.
    const struct {
        const char* id;
        std::int64_t value;
        std::int64_t when;
    } rows[] = {{"a", 50, 10}, {"b", 90, 10}, {"c", 50, 5}, {"d", 10, 1}, {"me", 20, 1}};
    for (const auto& r : rows)
        ASSERT_TRUE(boards.submit("score", r.id, std::string("name-") + r.id, r.value, r.when));
    // The full order is b (90), c (50 at time 5), a (50 at time 10), me (20), d (10). A limit of
    // three cuts the page just above the asking player.
    const auto page = boards.read("score", "me", 3);
    ASSERT_TRUE(page.ok());
    ASSERT_EQ(page.value().top.size(), 3u);
    const char* expected[] = {"name-b", "name-c", "name-a"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(page.value().top[i].playerName, expected[i]);
        EXPECT_EQ(page.value().top[i].rank, i + 1);
    }
    ASSERT_TRUE(page.value().player);
    // The rank counts the whole board, so the player gets 4 although the page ends at 3.
    EXPECT_EQ(page.value().player->rank, 4);
    EXPECT_EQ(page.value().player->value, 20);
    // A player without a score is no error: the page is returned with its player left empty.
    EXPECT_FALSE(boards.read("score", "nobody", 3).value().player);
}

TEST(SqliteLeaderboards, NamesAreDataNeverSql) {
    TempDir dir;
    SqliteLeaderboards boards(dir.path());
    // Pasted into a statement, the quote would end the text literal and the rest would run as SQL.
    // Used as id and name, it has to come back unchanged.
    const std::string name = "Robert'); DROP TABLE scores;--";
    ASSERT_TRUE(boards.submit("score'--", name, name, 7, 1));
    ASSERT_TRUE(boards.submit("score", "other", "Other", 3, 1));
    // Pasted into a query, this board name would turn into 'score' followed by a comment and so
    // match the other board. One row on each board shows the names are kept apart.
    const auto page = boards.read("score'--", name, 5);
    ASSERT_TRUE(page.ok());
    ASSERT_EQ(page.value().top.size(), 1u);
    EXPECT_EQ(page.value().top[0].playerName, name);
    EXPECT_EQ(boards.read("score", "other", 5).value().top.size(), 1u);
}

TEST(SqliteLeaderboards, PlayersSharingADirectorySeeEachOther) {
    TempDir dir;
    // Two objects on one directory stand for two running games. Both are open before either
    // writes, so the first has to see the row the second adds later.
    SqliteLeaderboards first(dir.path());
    SqliteLeaderboards second(dir.path());
    ASSERT_TRUE(first.submit("score", "ada", "Ada", 10, 1));
    ASSERT_TRUE(second.submit("score", "bo", "Bo", 20, 1));
    const auto page = first.read("score", "ada", 10);
    ASSERT_TRUE(page.ok());
    ASSERT_EQ(page.value().top.size(), 2u);
    EXPECT_EQ(page.value().top[0].playerName, "Bo");
}

TEST(SqliteLeaderboards, ALockedDatabaseIsReportedThenUsedAgainOnceFree) {
    TempDir dir;
    SqliteLeaderboards boards(dir.path());
    // This first submit proves the database works, so the failure below comes from the lock.
    ASSERT_TRUE(boards.submit("score", "ada", "Ada", 10, 1));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(boards.file().c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock at once, without waiting for a first write, and holds it until the
    // rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const engine::Status blocked = boards.submit("score", "ada", "Ada", 99, 2);
    EXPECT_FALSE(blocked.ok());
    EXPECT_NE(blocked.error().message.find("InternalError"), std::string::npos);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The same object is used without being reopened. The refused 99 must not have been stored or
    // have left the connection stuck.
    ASSERT_TRUE(boards.submit("score", "ada", "Ada", 99, 2));
    EXPECT_EQ(boards.read("score", "ada", 1).value().player->value, 99);
}

TEST(SqliteLeaderboards, ADamagedDatabaseIsReportedNotFatal) {
    TempDir dir;
    // The file is filled with text where SQLite expects its header. The constructor returns no
    // status, so the damage has to show up in the results of submit and read.
    writeFile(dir.path() / SqliteLeaderboards::FILE_NAME,
              std::string(4096, 'x') + "this is not a database");
    SqliteLeaderboards boards(dir.path());
    EXPECT_FALSE(boards.submit("score", "ada", "Ada", 10, 1).ok());
    EXPECT_FALSE(boards.read("score", "ada", 10).ok());
    // A directory that cannot hold a database either.
    writeFile(dir.path() / "plain", "file");
    // "plain" is a regular file, so no directory can be made beneath it.
    SqliteLeaderboards nowhere(dir.path() / "plain" / "below");
    EXPECT_FALSE(nowhere.submit("score", "ada", "Ada", 10, 1).ok());
}

// ---- the saved games in a sync folder ----

TEST(FolderSavedGames, WritesBytesAndPlayedAmountAtomically) {
    TempDir dir;
    // The folder "cloud" does not exist yet. Reading before the first write gives empty bytes and
    // an amount of 0, not an error.
    FolderSavedGames games(dir.path() / "cloud");
    EXPECT_EQ(games.read("slot").value(), std::vector<std::uint8_t>{}) << "never written";
    EXPECT_EQ(games.playedAmount("slot").value(), 0);

    ASSERT_TRUE(games.write("slot", bytes({1, 2, 3}), 4));
    // Without an amount the bytes change from three to one while the stored 4 stays.
    ASSERT_TRUE(games.write("slot", bytes({5}), std::nullopt));
    EXPECT_EQ(games.read("slot").value(), bytes({5}));
    EXPECT_EQ(games.playedAmount("slot").value(), 4) << "kept when the change leaves it";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path() / "cloud"))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"slot.played", "slot.sav"})) << "no temporary left";
}

TEST(FolderSavedGames, RefusesUnsafeNamesAndUnreadableFiles) {
    TempDir dir;
    FolderSavedGames games(dir.path());
    // A slot name becomes part of a file name. The list covers an empty name, a parent path, a
    // subdirectory, a leading dot and spaces, and both write and read have to refuse them.
    for (const char* name : {"", "../escape", "a/b", ".hidden", "name with space"}) {
        EXPECT_FALSE(games.write(name, bytes({1}), 1).ok()) << name;
        EXPECT_FALSE(games.read(name).ok()) << name;
    }
    // The place where "../escape" would have landed had the name been joined to the folder.
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape.sav"));

    // A link planted in the folder is not followed, and a directory is no payload.
    writeFile(dir.path() / "target", "secret");
    // The target is an ordinary readable file, so the read can fail only because the slot is a
    // link.
    fs::create_symlink(dir.path() / "target", dir.path() / "linked.sav");
    EXPECT_FALSE(games.read("linked").ok());
    fs::create_directory(dir.path() / "folder.sav");
    EXPECT_FALSE(games.read("folder").ok());
    // A damaged record of the played amount.
    for (const char* record : {"many\n", "-3\n", "12 and more"}) {
        writeFile(dir.path() / "slot.played", record);
        EXPECT_FALSE(games.playedAmount("slot").ok()) << record;
    }
}

namespace {

// A desktop client of a machine: its own score directory, the shared cloud folder.
std::unique_ptr<DesktopGameServices> desktop(const fs::path& scores, const fs::path& cloud,
                                             const std::string& login) {
    DesktopServicesConfig config;
    config.scoresDirectory = scores;
    config.cloudDirectory = cloud;
    // With no full name the login serves as the display name, and the empty home path means no
    // face image is supplied.
    config.account = LocalAccount{login, "", {}};
    config.pictureDelayFrames = 2;
    // A fixed clock keeps the times of scores the same from run to run.
    config.now = [] { return std::int64_t{1700000000}; };
    return std::make_unique<DesktopGameServices>(std::move(config));
}

// Turns a callback into a return value: starts the request, then ticks the platform until the
// answer arrives, at most five times. T must be named by the caller, as it cannot be deduced from
// a lambda.
template <class T>
T answer(GameServices& platform, const std::function<void(std::function<void(T)>)>& ask) {
    // The optional doubles as the "has answered" flag and does not require T to have a default
    // constructor.
    std::optional<T> result;
    ask([&](T r) { result.emplace(std::move(r)); });
    for (int i = 0; i < 5 && !result; ++i)
        platform.tick();
    // ASSERT macros work only in functions returning void, so EXPECT is used here.
    EXPECT_TRUE(result) << "no answer";
    return std::move(*result);
}

void signIn(GameServices& platform) {
    const engine::Status signedIn = answer<engine::Status>(
        platform, [&](auto done) { platform.authenticate(std::move(done)); });
    ASSERT_TRUE(signedIn.ok());
}

SavedGame open(GameServices& platform) {
    auto opened = answer<engine::Result<SavedGame>>(platform, [&](auto done) {
        platform.openSavedGame("zerathon_savegame", DataSource::READ_CACHE_OR_NETWORK,
                               ConflictPolicy::LONGEST_PLAYTIME, std::move(done));
    });
    EXPECT_TRUE(opened.ok());
    // On failure the test goes on with an empty SavedGame, the expectation above having recorded
    // the error.
    return opened.ok() ? opened.value() : SavedGame{};
}

}  // namespace

TEST(DesktopGameServices, TwoMachinesShareTheSavedGameThroughOneFolder) {
    // Separate score directories but a single cloud directory, so a saved game can pass between
    // the two clients only through that folder.
    TempDir a, b, cloud;
    auto first = desktop(a.path(), cloud.path(), "ada");
    auto second = desktop(b.path(), cloud.path(), "ada");
    signIn(*first);
    signIn(*second);

    const SavedGame fresh = open(*first);
    EXPECT_EQ(fresh.playedAmount, 0);
    const auto committed = answer<engine::Result<SavedGame>>(*first, [&](auto done) {
        // The 6 is the new played amount. It comes back in the committed game and is stored beside
        // the bytes.
        first->commitSavedGame(fresh, bytes({7, 8, 9}), SavedGameChange{6}, std::move(done));
    });
    ASSERT_TRUE(committed.ok());
    EXPECT_EQ(committed.value().playedAmount, 6);

    // The second client opens the game after the commit and has to find both the amount and the
    // bytes on disk.
    const SavedGame seen = open(*second);
    EXPECT_EQ(seen.playedAmount, 6);
    const auto read = answer<engine::Result<std::vector<std::uint8_t>>>(
        *second, [&](auto done) { second->readSavedGame(seen, std::move(done)); });
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), bytes({7, 8, 9}));

    // An unreadable payload is reported; the bytes beside it are not made up.
    fs::remove(cloud.path() / "zerathon_savegame.sav");
    // Removing the file alone would look like a slot never written, which reads as empty without
    // error. A directory in its place makes the read itself fail.
    fs::create_directory(cloud.path() / "zerathon_savegame.sav");
    // The nested open() does its own ticking and finishes before the read is started. It still
    // succeeds, so the failure belongs to the payload.
    const auto broken = answer<engine::Result<std::vector<std::uint8_t>>>(
        *second, [&](auto done) { second->readSavedGame(open(*second), std::move(done)); });
    EXPECT_FALSE(broken.ok());
}

TEST(DesktopGameServices, SignInGivesTheNameThenThePictureAndBoardsNeedIt) {
    TempDir scores, cloud;
    DesktopServicesConfig config;
    config.scoresDirectory = scores.path();
    config.cloudDirectory = cloud.path();
    config.account = LocalAccount{"ada", "Ada Lovelace", {}};
    config.pictureDelayFrames = 3;
    DesktopGameServices platform(std::move(config));

    // Reporting a score before signing in is answered through the callback with an error, and the
    // player name is still empty.
    const engine::Status early = answer<engine::Status>(
        platform, [&](auto done) { platform.reportScore("score", 5, std::move(done)); });
    EXPECT_EQ(statusName(early), "NotSignedIn");
    EXPECT_EQ(platform.playerName(), "");

    signIn(platform);
    EXPECT_EQ(platform.playerName(), "Ada Lovelace");
    // answer() stops ticking as soon as the sign-in is answered, before the three-frame delay of
    // the picture has run out.
    EXPECT_EQ(platform.playerPicture(), nullptr);
    for (int i = 0; i < 3; ++i)
        platform.tick();
    ASSERT_NE(platform.playerPicture(), nullptr);
    // No home directory is configured, so this is the initials picture in its default size of 128.
    EXPECT_EQ(platform.playerPicture()->width, 128);

    ASSERT_TRUE(answer<engine::Status>(platform, [&](auto done) {
                    platform.reportScore("score", 5, std::move(done));
                }).ok());
    const auto page = answer<engine::Result<LeaderboardPage>>(
        platform, [&](auto done) { platform.loadScores("score", 10, std::move(done)); });
    ASSERT_TRUE(page.ok());
    ASSERT_TRUE(page.value().player);
    // The board shows the display name, not the login "ada".
    EXPECT_EQ(page.value().player->playerName, "Ada Lovelace");
}

// ---- the local account's picture ----

TEST(LocalAccount, NamesAndInitials) {
    EXPECT_EQ((LocalAccount{"ada", "Ada Lovelace", {}}).displayName(), "Ada Lovelace");
    EXPECT_EQ((LocalAccount{"ada", "", {}}).displayName(), "ada");
    // Initials come from the first two words, in capitals. A hyphen also separates words, so
    // "jean-luc picard" gives JL and drops picard. A word starting with a non-ASCII letter adds
    // nothing: "émile Zola" gives Z, and "?" stands in when no letter is found.
    const struct {
        const char* name;
        const char* initials;
    } cases[] = {{"Ada Lovelace", "AL"}, {"ada", "A"},       {"  jean-luc  picard", "JL"},
                 {"Ada B. Carol", "AB"}, {"ünï", "?"},       {"", "?"},
                 {"r2 d2", "RD"},        {"émile Zola", "Z"}};
    for (const auto& c : cases)
        EXPECT_EQ(initialsOf(c.name), c.initials) << c.name;
}

TEST(LocalAccount, TheInitialsStandWhiteOnADiscOfTheNamesColour) {
    const Picture picture = initialsPicture("Ada Lovelace", 64);
    ASSERT_EQ(picture.width, 64);
    ASSERT_EQ(picture.rgba.size(), 64u * 64u * 4u);
    // Pixels are stored row by row with four bytes each, the fourth being alpha.
    auto pixel = [&](int x, int y) { return &picture.rgba[(y * 64 + x) * 4]; };
    EXPECT_EQ(pixel(0, 0)[3], 0) << "corners are transparent";
    EXPECT_EQ(pixel(63, 63)[3], 0);
    int white = 0, disc = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t* p = pixel(x, y);
            // Transparent pixels lie outside the disc. What remains is counted as letter if pure
            // white and as disc otherwise, so blended letter edges count as disc.
            if (p[3] == 0) continue;
            if (p[0] == 255 && p[1] == 255 && p[2] == 255)
                ++white;
            else
                ++disc;
        }
    }
    EXPECT_GT(white, 40) << "letters are drawn";
    // Half the square is 2048 pixels. A disc as wide as the square covers about 3217, which leaves
    // ample room for the letters.
    EXPECT_GT(disc, 64 * 64 / 2);
    EXPECT_EQ(initialsPicture("Ada Lovelace", 64).rgba, picture.rgba) << "the same every time";
    // Shows that the name matters, though not whether the colour or the letters made the
    // difference.
    EXPECT_NE(initialsPicture("Bo Diddley", 64).rgba, picture.rgba);
}

TEST(LocalAccount, TheFaceImageIsUsedWhereReadable) {
    TempDir home;
    const LocalAccount account{"ada", "Ada", home.path()};
    EXPECT_EQ(account.picture().rgba, initialsPicture("Ada").rgba) << "no face: the initials";

    // Six pixels of four bytes take the values 0, 10, up to 230. No two are equal, so swapped rows
    // or channels would show, as would a lost alpha.
    std::vector<std::uint8_t> face(3 * 2 * 4);
    for (std::size_t i = 0; i < face.size(); ++i)
        face[i] = static_cast<std::uint8_t>(i * 10);
    ASSERT_NE(stbi_write_png((home.path() / ".face").c_str(), 3, 2, 4, face.data(), 3 * 4), 0);
    // The same account object now returns the file's pixels, so the picture is looked up on each
    // call and not kept from the first.
    const Picture read = account.picture();
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.rgba, face);

    writeFile(home.path() / ".face", "not an image at all");
    // A width of 128 marks the fallback to the initials.
    EXPECT_EQ(account.picture().width, 128);
    // Too large a face is not decoded.
    std::vector<std::uint8_t> big(static_cast<std::size_t>(MAX_FACE_SIDE + 1) * 4, 200);
    ASSERT_NE(stbi_write_png((home.path() / ".face").c_str(), MAX_FACE_SIDE + 1, 1, 4, big.data(),
                             (MAX_FACE_SIDE + 1) * 4),
              0);
    EXPECT_EQ(account.picture().width, 128);
}

// ---- the local rewarded clip ----

namespace {

// Drives the rewarded clip with a hand-set clock and records its events in order. The lambdas
// capture this, so a Clip must stay where it was built and not be copied or moved.
struct Clip {
    // Declared before ads, whose clock reads it. Starting at 100 and not 0 means that delays have
    // to be measured from the load or the show.
    double now = 100.0;
    LocalRewardedVideos ads{[this] { return now; }};
    std::shared_ptr<RewardedVideo> video = ads.createRewardedVideo("unit");
    std::vector<std::string> events;

    Clip() {
        video->setEvents({[this](const std::string& m) { events.push_back("load " + m); },
                          [this](const std::string& m) { events.push_back("show " + m); },
                          [this](double, const std::string&) { events.push_back("reward"); },
                          [this] { events.push_back("closed"); }});
    }
    // The clock moves before the tick, so the tick sees the new time. Advancing by 0.0 runs a tick
    // without letting time pass.
    void advance(double seconds) {
        now += seconds;
        ads.tick();
    }
};

}  // namespace

TEST(LocalRewardedVideos, LoadsAfterADelayAndRewardsAWatchedClip) {
    Clip clip;
    clip.video->load(rewardedVideoRequest({}));
    clip.advance(LocalRewardedVideos::LOAD_SECONDS - 0.1);
    EXPECT_FALSE(clip.video->isLoaded());
    clip.advance(0.1);
    EXPECT_TRUE(clip.video->isLoaded());

    clip.video->show();
    EXPECT_TRUE(clip.ads.showing());
    EXPECT_DOUBLE_EQ(clip.ads.remainingSeconds(), LocalRewardedVideos::CLIP_SECONDS);
    clip.advance(10.0);
    // The clip lasts 15 seconds, so 5 remain after 10.
    EXPECT_DOUBLE_EQ(clip.ads.remainingSeconds(), 5.0);
    EXPECT_TRUE(clip.events.empty());
    clip.advance(5.0);
    // The reward is reported before the closing, and both arrive once the full length has been
    // played.
    EXPECT_EQ(clip.events, (std::vector<std::string>{"reward", "closed"}));
    EXPECT_FALSE(clip.ads.showing());
    // A load is good for one showing; another needs a new load.
    EXPECT_FALSE(clip.video->isLoaded());
}

TEST(LocalRewardedVideos, AClipClosedEarlyGivesNoReward) {
    Clip clip;
    // Nothing has been loaded, so this yields an error event and starts no clip.
    clip.video->show();
    clip.advance(0.0);
    EXPECT_EQ(clip.events, (std::vector<std::string>{"show The video is not loaded"}));

    clip.events.clear();
    // The refused show does not stand in the way of a later load and show.
    clip.video->load({});
    clip.advance(LocalRewardedVideos::LOAD_SECONDS);
    clip.video->show();
    clip.advance(3.0);
    // Closes after 3 of the 15 seconds, so the closing is reported without a reward.
    clip.ads.close();
    clip.advance(0.0);
    EXPECT_EQ(clip.events, (std::vector<std::string>{"closed"}));
    // Goes past the moment the clip would have ended, 12 seconds after the closing, to show that
    // its end no longer triggers anything.
    clip.advance(20.0);
    EXPECT_EQ(clip.events, (std::vector<std::string>{"closed"})) << "no late reward";
}
