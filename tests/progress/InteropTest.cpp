// The profile's files against an independent implementation of the format: Mono's
// BinaryFormatter. A small C# program with the profile's classes is compiled with mcs; the
// files it writes must load here value for value, and the files written here must load there.
#include <gtest/gtest.h>

#include "ProfileDump.h"
#include "TestSupport.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"
#include "progress/ProfileConfig.h"
#include "progress/ProfileFormat.h"

using namespace progress;
using profile_test::dump;
using profile_test::fileBytes;
using profile_test::putFile;

namespace {

// The C# program's assembly, which it names as the library of the profile's classes.
constexpr const char* ORACLE_LIBRARY =
    "ProfileOracle, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Builds the C# program anew for each test and runs it as a child process. Both sides print a
// profile as text, so the tests compare the program's output with dump() of the object held here.
class MonoInterop : public ::testing::Test {
  protected:
    void SetUp() override {
        mono_ = profile_test::findOnPath("mono");
        const std::filesystem::path mcs = profile_test::findOnPath("mcs");
        if (mono_.empty() || mcs.empty()) {
            GTEST_SKIP() << "mono and mcs are not on PATH (Debian package mono-mcs): the "
                            "interop test with Mono's BinaryFormatter cannot run";
        }
        dir_ = profile_test::makeTempDirectory();
        ASSERT_FALSE(dir_.empty());
        oracle_ = dir_ / "ProfileOracle.exe";
        const profile_test::RunResult built =
            profile_test::run({mcs.string(), "-out:" + oracle_.string(), PROFILE_ORACLE_SOURCE});
        ASSERT_EQ(built.exitCode, 0) << "mcs failed: " << built.out << built.err;
        // Files written from here on name the C# program's assembly, where Mono can find the
        // classes. The setting is static, so TearDown has to put the default back for later tests
        // in the process.
        ProfileConfig::setLibraryName(ORACLE_LIBRARY);
    }

    // GoogleTest calls this after a skipped SetUp too. dir_ is then still empty, which is why it
    // is checked before remove_all.
    void TearDown() override {
        ProfileConfig::setLibraryName(std::string(ProfileConfig::DEFAULT_LIBRARY_NAME));
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // Mono writes a scenario's file; answers the dump of what it wrote.
    std::string monoWrites(const std::string& scenario, const std::filesystem::path& file) {
        const profile_test::RunResult r =
            profile_test::run({mono_.string(), oracle_.string(), "write", scenario, file.string()});
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
        // compile in a function that returns a string.
        EXPECT_EQ(r.exitCode, 0) << scenario << ": " << r.err;
        return r.out;
    }

    // Mono reads a file; answers the dump of what it read (empty when it could not).
    std::string monoReads(const std::filesystem::path& file) {
        const profile_test::RunResult r =
            profile_test::run({mono_.string(), oracle_.string(), "read", file.string()});
        EXPECT_EQ(r.exitCode, 0) << "Mono could not read " << file << ": " << r.err;
        return r.out;
    }

    std::filesystem::path mono_, oracle_, dir_;
};

}  // namespace

TEST_F(MonoInterop, ProfilesMonoWritesLoadHereAndWhatWeWriteBackLoadsThere) {
    for (const char* scenario : {"new", "played", "version17", "version17-episode1"}) {
        const std::filesystem::path theirs = dir_ / (std::string(scenario) + ".sav");
        const std::string expected = monoWrites(scenario, theirs);
        // monoReads() also answers an empty text when it fails, so an empty expected text would
        // make the later comparison with it meaningless.
        ASSERT_FALSE(expected.empty()) << scenario;
        const std::vector<std::uint8_t> bytes = fileBytes(theirs);

        const Result<GameData> read = ProfileFormat::readGameData(bytes);
        ASSERT_TRUE(read.ok()) << scenario << ": " << read.error().message();
        EXPECT_EQ(dump(read.value()), expected) << scenario;

        const std::filesystem::path ours = dir_ / (std::string(scenario) + ".ours.sav");
        putFile(ours, ProfileFormat::writeGameData(read.value()).value());
        EXPECT_EQ(monoReads(ours), expected) << scenario;

        // The record layer alone reproduces Mono's stream byte for byte.
        EXPECT_EQ(platform::nrbf::write(platform::nrbf::read(bytes).value()).value(), bytes)
            << scenario;
    }
}

TEST_F(MonoInterop, TheCloudPayloadGoesBothWays) {
    const std::filesystem::path theirs = dir_ / "online.bin";
    const std::string expected = monoWrites("online", theirs);
    const Result<GameData::OnlineGameData> read =
        ProfileFormat::readOnlineGameData(fileBytes(theirs));
    ASSERT_TRUE(read.ok()) << read.error().message();
    EXPECT_EQ(dump(read.value()), expected);

    const std::filesystem::path ours = dir_ / "online.ours.bin";
    putFile(ours, ProfileFormat::writeOnlineGameData(read.value()).value());
    EXPECT_EQ(monoReads(ours), expected);

    // The second half starts from a profile made here: getGameDataForOnline() gives the bytes, and
    // getFromGameData() fills a payload from the same profile to say what Mono should find in
    // them.
    const GameData played = profile_test::playedProfile();
    GameData::OnlineGameData payload;
    payload.getFromGameData(played);
    putFile(ours, played.getGameDataForOnline());
    EXPECT_EQ(monoReads(ours), dump(payload));
}

TEST_F(MonoInterop, ProfilesMadeHereLoadInMono) {
    GameData emptyLists;
    emptyLists.achievements->levelScores.clear();
    emptyLists.weapons->weaponAchievementList.clear();
    GameData odd = profile_test::playedProfile();
    odd.fileVersion.reset();
    // The euro sign takes three bytes in UTF-8, so this text has 6 characters but 8 bytes, and a
    // length counted in characters would break the stream. The space also ends the last hex
    // escape, which would otherwise swallow the digits of 2024.
    odd.last1FreeCrystalDate = odd.last2FreeCrystalDate = "\xe2\x82\xac 2024";
    odd.achievements->level = static_cast<GameLevel>(42);
    odd.weapons->addWeapon(static_cast<WeaponType>(-7));
    for (const GameData& g : {GameData(), profile_test::playedProfile(), emptyLists, odd}) {
        const std::filesystem::path ours = dir_ / "made.sav";
        putFile(ours, ProfileFormat::writeGameData(g).value());
        EXPECT_EQ(monoReads(ours), dump(g));
    }
}

TEST_F(MonoInterop, AVersion17FileFromMonoIsResetOnLoadAndTheResultLoadsInMono) {
    const std::filesystem::path data = dir_ / "data";
    std::filesystem::create_directory(data);
    engine::Application::setDataDirectoryOverride(data);
    engine::Log::setSink([](std::string_view) {});
    monoWrites("version17", data / "gamedat.sav");
    // Emptied so that a profile left by another test cannot pass for the loaded one.
    GameData::loadedGame.reset();
    GameData::Load();

    // Apart from the level, the result must equal a fresh profile. The same text is expected from
    // memory and from gamedat.sav, so Load() must also write the reset profile back over Mono's
    // file.
    GameData expected;
    expected.achievements->level = GameLevel::EPISODE2;
    EXPECT_EQ(dump(*GameData::loadedGame), dump(expected));
    EXPECT_EQ(monoReads(data / "gamedat.sav"), dump(expected));

    // TearDown restores only the library name, so the other static state is put back here. The
    // checks above are non-fatal, so a failed one does not skip these lines.
    GameData::loadedGame.reset();
    engine::Log::setSink(nullptr);
    engine::Application::setDataDirectoryOverride({});
}
