// The save inspector, run as players run it: show prints the stored graph as JSON, make writes
// a file from it, and a file it cannot read is exit status 2 with one line, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ProfileDump.h"
#include "TestSupport.h"
#include "platform/nrbf/Writer.h"
#include "progress/ProfileFormat.h"

using namespace progress;
namespace nrbf = platform::nrbf;
using profile_test::dump;
using profile_test::fileBytes;
using profile_test::putFile;
using profile_test::RunResult;

namespace {

// Drives the save inspector as a separate process and judges it by exit status, output text and
// the files it makes. A typical test builds a profile in memory, writes it with ProfileFormat into
// a temporary directory, runs show to get JSON, feeds that text to make, and reads the result back
// with ProfileFormat. Profiles are compared as dump text, so the tool is checked against the
// library's own reader and not just against itself. The temporary directory is the state the
// helpers share: it is made before each test and removed after it. The remaining tests cover
// unreadable input and output size.
class SaveTool : public ::testing::Test {
  protected:
    // makeTempDirectory returns an empty path when mkdtemp fails. The assertion stops the test
    // there, because dir_ / name would then be a relative path and the files would land in the
    // working directory.
    void SetUp() override {
        dir_ = profile_test::makeTempDirectory();
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // run starts argv[0] as a path without searching PATH, so the tool's path must be the first
    // element. args is taken by value, so the insertion does not touch the caller's vector.
    RunResult tool(std::vector<std::string> args) {
        args.insert(args.begin(), ZERATHON_SAVE_TOOL);
        return profile_test::run(args);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Returns the full path of the file it wrote, so a call can stand directly in a tool argument
    // list and the file exists before the tool starts.
    std::string putText(const std::string& name, const std::string& text) {
        putFile(dir_ / name, std::vector<std::uint8_t>(text.begin(), text.end()));
        return path(name);
    }

    std::filesystem::path dir_;
};

// The positions of `keys` in `text`, each searched after the previous one.
bool inOrder(const std::string& text, std::initializer_list<const char*> keys) {
    // The search resumes at the start of the previous match, so two equal neighbours in the list
    // would be satisfied by one occurrence. A repeated key needs a different key between its two
    // entries, as "level" has in the list below.
    std::size_t at = 0;
    for (const char* key : keys) {
        // The quotes belong to the search text: without them "level" would also match inside
        // "levelPart" and "levelScores".
        at = text.find(std::string("\"") + key + "\"", at);
        if (at == std::string::npos) return false;
    }
    return true;
}

}  // namespace

TEST_F(SaveTool, ShowPrintsTheStoredGraphWithMemberNamesInStreamOrder) {
    GameData g = profile_test::playedProfile();
    // This value and the -4 below are expected back as bare numbers, while known values such as
    // UZI and EPISODE4 are expected by name.
    g.weapons->addWeapon(static_cast<WeaponType>(9));
    g.achievements->levelScores[0].level = static_cast<GameLevel>(-4);
    g.gameVersion = 17;  // shown as stored, not reset
    putFile(dir_ / "gamedat.sav", ProfileFormat::writeGameData(g).value());

    const RunResult shown = tool({"show", path("gamedat.sav")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    // "_items", "level" and "levelPart" appear twice on purpose: "level" comes first as a member
    // of achievements and again inside a score entry, after "accuracy". The order therefore also
    // pins how the objects nest.
    EXPECT_TRUE(inOrder(shown.out, {"fileVersion",
                                    "gameVersion",
                                    "highScore",
                                    "highTime",
                                    "maxNumOfKill",
                                    "numOfGold",
                                    "numOfCrystal",
                                    "audioVolume",
                                    "sfxVolume",
                                    "inGameRadarOn",
                                    "last1FreeCrystalDate",
                                    "last2FreeCrystalDate",
                                    "achievements",
                                    "level",
                                    "levelPart",
                                    "levelScores",
                                    "_items",
                                    "score",
                                    "time",
                                    "numOfKill",
                                    "accuracy",
                                    "level",
                                    "levelPart",
                                    "_size",
                                    "_version",
                                    "weapons",
                                    "weaponAchievementList",
                                    "_items",
                                    "ammoLevel",
                                    "hitPointLevel",
                                    "weaponType"}))
        << shown.out;
    for (const char* text :
         {"\"gameVersion\": 17,", "\"level\": \"EPISODE4\"", "\"weaponType\": \"UZI\"",
          "\"weaponType\": 9}", "\"level\": -4,", "\"sfxVolume\": 1e-07,",
          "\"fileVersion\": \"1.2 \xe2\x80\x93 \xc3\x9c \xe7\x89\x88\"", "\"_size\": 82,",
          "\"inGameRadarOn\": false,"}) {
        EXPECT_NE(shown.out.find(text), std::string::npos) << text;
    }
}

TEST_F(SaveTool, MakeWritesWhatShowPrintsBackExactly) {
    GameData g = profile_test::playedProfile();
    // Values that are easily lost in decimal text: the smallest and largest magnitudes, the sign
    // of zero, fractions with no exact binary form, and infinities, for which JSON has no number.
    // 16777217 is 2^24 + 1, which a float cannot hold, so it is stored as 16777216.
    const float floats[] = {std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -0.0f,
                            0.1f,
                            1.0f / 3.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            16777217.0f};
    // Puts one value in each of the first eight score entries, so the played profile must have at
    // least that many.
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        g.achievements->levelScores[i].accuracy = floats[i];
    }
    // The payload is filled after the floats are set, so the online file carries the same edited
    // profile as the save file.
    GameData::OnlineGameData payload;
    payload.getFromGameData(g);
    putFile(dir_ / "gamedat.sav", ProfileFormat::writeGameData(g).value());
    putFile(dir_ / "cloud.bin", ProfileFormat::writeOnlineGameData(payload).value());

    for (const bool online : {false, true}) {
        const std::string original = path(online ? "cloud.bin" : "gamedat.sav");
        std::vector<std::string> flag;
        if (online) flag.push_back("--online");
        // Appends --online to both show and make in the second round. The flag has to agree with
        // the file's format, since the next test expects a mismatch to be refused.
        auto with = [&](std::vector<std::string> args) {
            args.insert(args.end(), flag.begin(), flag.end());
            return tool(args);
        };
        const RunResult shown = with({"show", original});
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        const std::string json = putText("profile.json", shown.out);
        const RunResult made = with({"make", json, path("made")});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        // Equal text shows that nothing visible changed on the way through make. The dump
        // comparison below is still needed, because a detail that show leaves out would be missing
        // from both texts.
        EXPECT_EQ(with({"show", path("made")}).out, shown.out) << "online " << online;
        if (online) {
            const auto back = ProfileFormat::readOnlineGameData(fileBytes(dir_ / "made"));
            ASSERT_TRUE(back.ok()) << back.error().message();
            EXPECT_EQ(dump(back.value()), dump(payload));
        } else {
            const auto back = ProfileFormat::readGameData(fileBytes(dir_ / "made"));
            ASSERT_TRUE(back.ok()) << back.error().message();
            EXPECT_EQ(dump(back.value()), dump(g));
        }
    }

    // A NaN is shown as "NaN" and made back into a NaN.
    g.audioVolume = std::numeric_limits<float>::quiet_NaN();
    // NaN has its own round because it compares unequal even to itself; the last check therefore
    // uses isnan instead of an equality.
    putFile(dir_ / "nan.sav", ProfileFormat::writeGameData(g).value());
    const RunResult shown = tool({"show", path("nan.sav")});
    EXPECT_NE(shown.out.find("\"audioVolume\": \"NaN\","), std::string::npos);
    ASSERT_EQ(tool({"make", putText("nan.json", shown.out), path("nan2.sav")}).exitCode, 0);
    EXPECT_TRUE(
        std::isnan(ProfileFormat::readGameData(fileBytes(dir_ / "nan2.sav")).value().audioVolume));
}

TEST_F(SaveTool, WhatItCannotReadIsStatus2AndOneLineSayingWhereNeverACrash) {
    const std::vector<std::uint8_t> good = ProfileFormat::writeGameData(GameData()).value();
    GameData::OnlineGameData payload;
    putFile(dir_ / "cloud.bin", ProfileFormat::writeOnlineGameData(payload).value());
    putFile(dir_ / "empty", {});
    putFile(dir_ / "garbage", {'P', 'K', 0x03, 0x04});
    putFile(dir_ / "gamedat.sav", good);
    const std::string shown = tool({"show", path("gamedat.sav")}).out;
    std::string broken = shown;
    // The fixed length works because a default profile has a highTime of one digit.
    broken.erase(broken.find("\"highTime\""), 17);  // `"highTime": 0,` and its line break

    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    };
    // The expected text ties each message to its cause. In {"fileVersion": nul} the brace is at 0,
    // the quoted name at 1 to 13, the colon at 14 and the space at 15, so the bad word starts at
    // offset 16. The wrong-type case puts quotes around the first 18 in the JSON, which has to be
    // the value of gameVersion.
    const Case cases[] = {
        {"an empty file", {"show", path("empty")}, "offset 0"},
        {"no profile", {"show", path("garbage")}, "offset 0"},
        {"a cloud payload as a profile", {"show", path("cloud.bin")}, "offset"},
        {"a profile as a cloud payload", {"show", path("gamedat.sav"), "--online"}, "offset"},
        {"a missing file", {"show", path("nothing")}, "cannot open"},
        {"JSON that is not JSON",
         {"make", putText("bad.json", "{\"fileVersion\": nul}"), path("out")},
         "offset 16"},
        {"JSON without a member", {"make", putText("less.json", broken), path("out")}, "highTime"},
        {"JSON of the wrong type",
         {"make",
          putText("type.json", shown.substr(0, shown.find("18")) + "\"18\"" +
                                   shown.substr(shown.find("18") + 2)),
          path("out")},
         "gameVersion"},
    };
    for (const Case& c : cases) {
        const RunResult r = tool(c.args);
        // run leaves exitCode at -1 when the program is ended by a signal, so expecting exactly 2
        // also rules out a crash.
        EXPECT_EQ(r.exitCode, 2) << c.name;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.name;
    }
    // The three make cases name the same output path, so one check after the loop covers them all.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out")) << "nothing made from bad JSON";

    // Tries the prefixes of 0, 61, 122 bytes and so on. cut stays below the full size, so the file
    // is incomplete every time, and the first round is an empty file.
    for (std::size_t cut = 0; cut < good.size(); cut += 61) {
        putFile(dir_ / "cut.sav", {good.begin(), good.begin() + static_cast<long>(cut)});
        const RunResult r = tool({"show", path("cut.sav")});
        EXPECT_EQ(r.exitCode, 2) << "cut at " << cut << ": " << r.err;
        EXPECT_NE(r.err.find("offset"), std::string::npos) << "cut at " << cut;
    }
}

TEST_F(SaveTool, ASharedObjectIsShownOnceSoTheOutputGrowsOnlyWithTheFile) {
    // Every mission entry is one shared object; the version string and both reward dates are
    // one long shared string.
    GameData g = profile_test::playedProfile();
    // 16 << 10 is 16384 characters, long enough that a repeated copy would dominate the output
    // size.
    g.fileVersion = std::string(16 << 10, 'v');
    g.last1FreeCrystalDate = *g.fileVersion;
    g.last2FreeCrystalDate = *g.fileVersion;
    nrbf::Stream s = ProfileFormat::gameDataToStream(g);
    for (const nrbf::Object& o : s.objects()) {
        // Only arrays whose element class is LevelBestScore are changed. The loop sees its objects
        // as const, so the body to modify is fetched again by id. Entries that are not references
        // stay as they are.
        if (o.asArray() == nullptr || o.asArray()->itemType.className != "LevelBestScore") continue;
        auto& items = std::get<nrbf::ArrayObject>(s.find(o.id)->body).items;
        for (nrbf::Value& item : items)
            if (item.isReference()) item = items[0];
    }
    const std::vector<std::uint8_t> shared = nrbf::write(s).value();
    putFile(dir_ / "shared.sav", shared);
    const RunResult shown = tool({"show", path("shared.sav")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const std::size_t first = shown.out.find(*g.fileVersion);
    ASSERT_NE(first, std::string::npos);
    // The string is one run of 16384 equal letters. Searching from first + 1 leaves only 16383 of
    // that run, so a match can come only from a second copy.
    EXPECT_EQ(shown.out.find(*g.fileVersion, first + 1), std::string::npos) << "printed once";
    EXPECT_NE(shown.out.find("\"last1FreeCrystalDate\": {\"$ref\": "), std::string::npos);

    // What it shows makes the same profile again.
    const RunResult made = tool({"make", putText("shared.json", shown.out), path("made.sav")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const auto original = ProfileFormat::readGameData(shared);
    const auto back = ProfileFormat::readGameData(fileBytes(dir_ / "made.sav"));
    ASSERT_TRUE(original.ok() && back.ok());
    // The comparison is with what the library reads from the shared file, not with g, whose score
    // entries still differ from one another.
    EXPECT_EQ(dump(back.value()), dump(original.value()));
    EXPECT_EQ(back.value().achievements->levelScores.size(), 82u);

    // A member the profile does not know holds thousands more references to the long string:
    // each is a few bytes of output, not sixteen kilobytes.
    auto& root = std::get<nrbf::ClassObject>(s.find(s.rootId)->body);
    // fileVersion is the first member of the root, so its value holds the id of the long string.
    const std::int32_t text = root.values[0].id;
    // The layout is held as a shared constant, so it is copied, extended and replaced. Names,
    // types and values run in parallel: the extra name and type need the one value pushed onto
    // root.values below.
    nrbf::ClassLayout layout = *root.layout;
    layout.memberNames.push_back("extra");
    layout.memberTypes.push_back(
        {nrbf::BinaryType::ObjectArray, nrbf::PrimitiveType::Int32, {}, 0});
    root.layout = std::make_shared<const nrbf::ClassLayout>(std::move(layout));
    nrbf::ArrayObject extra;
    extra.record = nrbf::RecordType::ArraySingleObject;
    // The length must agree with the 4000 items assigned below.
    extra.lengths = {4000};
    extra.itemType = {nrbf::BinaryType::Object, nrbf::PrimitiveType::Int32, {}, 0};
    extra.items.assign(4000, nrbf::Value::reference(text));
    root.values.push_back(nrbf::Value::reference(900000));
    s.add({900000, 0, false, std::move(extra)});
    const std::vector<std::uint8_t> many = nrbf::write(s).value();
    putFile(dir_ / "many.sav", many);
    const RunResult big = tool({"show", path("many.sav")});
    ASSERT_EQ(big.exitCode, 0) << big.err;
    // Printing the string at every reference would take 4000 times 16384, about 65 million bytes.
    // A reference costs only a few bytes in the file too, so a small multiple of the file size is
    // a fair limit.
    EXPECT_LT(big.out.size(), 4 * many.size());
}

TEST_F(SaveTool, MakeTakesAListWithoutTheVersionThatReadersIgnore) {
    putFile(dir_ / "gamedat.sav",
            ProfileFormat::writeGameData(profile_test::playedProfile()).value());
    std::string json = tool({"show", path("gamedat.sav")}).out;
    // Cuts from the comma before "_version" to the end of its digits, so that , "_version": 12
    // goes as a whole and what follows still fits. This relies on the member not being first in
    // its object. The + 2 skips the colon and one space. Each round removes one occurrence, so the
    // loop ends.
    for (std::size_t at; (at = json.find("\"_version\"")) != std::string::npos;) {
        const std::size_t comma = json.rfind(',', at);
        const std::size_t end = json.find_first_not_of("0123456789", json.find(':', at) + 2);
        json.erase(comma, end - comma);
    }
    ASSERT_EQ(json.find("_version"), std::string::npos) << json;
    const RunResult made = tool({"make", putText("less.json", json), path("made.sav")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // playedProfile is called again for the expected value, which requires it to build the same
    // profile on each call.
    EXPECT_EQ(dump(ProfileFormat::readGameData(fileBytes(dir_ / "made.sav")).value()),
              dump(profile_test::playedProfile()));
}
