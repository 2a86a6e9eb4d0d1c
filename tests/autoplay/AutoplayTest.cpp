// The headless autoplay: every run ends as a real game does, and a seed replays exactly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/AutoplayCommandLine.h"
#include "autoplay/AutoplayRunner.h"

using autoplay::AutoplayOptions;
using autoplay::AutoplayResult;

namespace {
// The parsed line, and what is wrong with it ("" when nothing is).
autoplay::HeadlessCommandLine parseLine(const std::vector<std::string>& args, std::string& error) {
    // The error string is overwritten on each call, so one string can serve several lines in a
    // row. A refused line comes back as a default command line, which looks like a valid one, so
    // callers have to check the error before they trust the options.
    const auto parsed = autoplay::HeadlessCommandLine::parse(args);
    error = parsed ? std::string() : parsed.error().message;
    return parsed ? parsed.value() : autoplay::HeadlessCommandLine{};
}

AutoplayResult play(uint64_t seed, double maxSeconds, bool invincible) {
    AutoplayOptions options;
    options.seed = seed;
    options.maxSeconds = maxSeconds;
    options.invincible = invincible;
    std::string error;
    AutoplayResult result = autoplay::runAutoplay(options, error);
    // This records a failure but does not stop the test, and the result is returned either way. A
    // caller whose later checks need a finished run asserts that itself.
    EXPECT_EQ(error, "");
    return result;
}
}  // namespace

TEST(Autoplay, ATimedOutRunKillsTheSurvivorAndFinishesSixSecondsLater) {
    const AutoplayResult r = play(9, 20.0, true);
    // The figures below describe a finished game, so the test stops here if the run did not
    // complete.
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(r.endedBy, "time");
    EXPECT_NEAR(r.gameSeconds, 26.0, 0.1) << "20 s of play, then the 6 s of the death";
    EXPECT_GT(r.shots, 0);
    EXPECT_GE(r.shots, r.hits);
    EXPECT_GT(r.peakNests, 0);
}

TEST(Autoplay, GamesOneAfterTheOtherLeaveTheResultsAndStartClean) {
    AutoplayOptions options;
    options.seed = 5;
    options.maxSeconds = 15.0;
    // The survivor cannot die early, so each game lasts its full 15 s plus the 6 s of the death,
    // 21 s in all.
    options.invincible = true;
    options.games = 2;
    std::string error;
    const AutoplayResult r = autoplay::runAutoplay(options, error);
    EXPECT_EQ(error, "");
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(r.games, 2);
    // The total spans both games, 2 x 21 = 42 s, and its tolerance is twice that of a single game.
    EXPECT_NEAR(r.totalGameSeconds, 2 * 21.0, 0.2);
    EXPECT_NEAR(r.gameSeconds, 21.0, 0.1) << "the last game's own duration";
    EXPECT_LT(r.kills, 60) << "the second game's counters started from zero";
}

TEST(Autoplay, ASeedReplaysExactly) {
    // The survivor is mortal here, so the run may end before the 40 s are up. How it ends does not
    // matter, only that both runs agree on each figure.
    const AutoplayResult a = play(4, 40.0, false);
    const AutoplayResult b = play(4, 40.0, false);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.kills, b.kills);
    EXPECT_EQ(a.shots, b.shots);
    EXPECT_EQ(a.hits, b.hits);
    EXPECT_EQ(a.gold, b.gold);
    EXPECT_EQ(a.peakEnemies, b.peakEnemies);
    EXPECT_DOUBLE_EQ(a.gameSeconds, b.gameSeconds);
}

TEST(AutoplayCommandLine, ReadsItsOptionsAndRefusesBadOnes) {
    std::string error;
    const auto line =
        parseLine({"--headless", "--autoplay", "survival", "--seed", "12", "--max-seconds", "90.5",
                   "--invincible", "--data-dir", "/tmp/x", "--progress", "60"},
                  error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(line.options.seed, 12u);
    EXPECT_DOUBLE_EQ(line.options.maxSeconds, 90.5);
    EXPECT_TRUE(line.options.invincible);
    EXPECT_EQ(line.options.dataDirectory, "/tmp/x");
    EXPECT_DOUBLE_EQ(line.options.progressEvery, 60.0);
    EXPECT_FALSE(line.leaderboards);
    EXPECT_TRUE(line.scoresDirectory.empty()) << "no game services unless asked for";

    // Neither the headless flag nor a mode is given here, yet the line has to parse, and the two
    // service directories are read along with it.
    const auto boards = parseLine({"--leaderboards", "--data-dir", "/tmp/d", "--scores-dir",
                                   "/tmp/s", "--cloud-dir", "/tmp/c"},
                                  error);
    EXPECT_EQ(error, "") << "--leaderboards needs no autoplay";
    EXPECT_TRUE(boards.leaderboards);
    EXPECT_EQ(boards.scoresDirectory, "/tmp/s");
    EXPECT_EQ(boards.cloudDirectory, "/tmp/c");

    // Apart from the first two, which lack a mode, each line starts from a valid survival run and
    // spoils one thing: a negative seed, a zero duration or game count, an unknown or unsuitable
    // flag, a missing or empty value, or a word where a number belongs.
    const std::vector<std::vector<std::string>> bad = {
        {"--headless"},
        {"--headless", "--autoplay"},
        {"--headless", "--autoplay", "survival", "--seed", "-3"},
        {"--headless", "--autoplay", "survival", "--max-seconds", "0"},
        {"--headless", "--autoplay", "survival", "--fly"},
        {"--headless", "--autoplay", "survival", "--fullscreen"},
        {"--headless", "--autoplay", "survival", "--seed"},
        {"--headless", "--autoplay", "survival", "--data-dir", ""},
        {"--headless", "--autoplay", "survival", "--progress", "soon"},
        {"--headless", "--autoplay", "survival", "--games", "0"},
        {"--headless", "--autoplay", "survival", "--scores-dir"},
        {"--headless", "--autoplay", "survival", "--cloud-dir", ""},
    };
    for (const auto& arguments : bad) {
        error.clear();
        parseLine(arguments, error);
        EXPECT_NE(error, "") << arguments.back();
    }
    // The runner is also called with options that never went through the parser, so it has to
    // refuse an unknown mode by itself.
    std::string modeError;
    AutoplayOptions options;
    options.mode = "campaign";
    autoplay::runAutoplay(options, modeError);
    EXPECT_NE(modeError, "");
}

TEST(Autoplay, TheTutorialRewardsANewProfileOnceAndAReplayNothing) {
    // The process id keeps test processes running at the same time out of each other's profile;
    // the first run must find no saved progress.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zerathon-tutorial-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    AutoplayOptions options;
    options.mode = "tutorial";
    // Both runs use this directory, so the replay starts from the profile the first run saved.
    // That is why its progress already reads EPISODE2/1 before it begins.
    options.dataDirectory = dir;
    std::string error;
    const AutoplayResult first = autoplay::runAutoplay(options, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(first.outcome, "completed");
    EXPECT_EQ(first.level, "EPISODE1");
    EXPECT_EQ(first.progressBefore, "EPISODE1/1");
    EXPECT_EQ(first.progressAfter, "EPISODE2/1");
    // The limits of 1000 gold and 10 crystals are a floor here and a ceiling for the replay. The
    // replay may still end with some of either, as long as it stays below the reward.
    EXPECT_GE(first.gold, 1000);
    EXPECT_GE(first.crystals, 10);

    const AutoplayResult replay = autoplay::runAutoplay(options, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(replay.outcome, "completed");
    EXPECT_EQ(replay.progressBefore, "EPISODE2/1");
    EXPECT_EQ(replay.progressAfter, "EPISODE2/1");
    EXPECT_LT(replay.gold, 1000) << "the reward came twice";
    EXPECT_LT(replay.crystals, 10);
    std::filesystem::remove_all(dir);
}

TEST(Autoplay, AMissionIsPlayedToItsEndAndReportsItsFigures) {
    AutoplayOptions options;
    options.mode = "episode";
    options.episode = 2;
    options.part = 1;
    options.invincible = true;
    options.maxSeconds = 600.0;
    std::string error;
    const AutoplayResult r = autoplay::runAutoplay(options, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(r.outcome, "completed");
    EXPECT_EQ(r.level, "EPISODE2");
    EXPECT_EQ(r.levelPart, 1);
    // One preview spider plus twenty from the table makes 21, so a change to either count shows up
    // here.
    EXPECT_EQ(r.missionEnemies, 21) << "the preview spider and the table's twenty";
    EXPECT_FALSE(r.bossStep);
    // A new profile stands at the tutorial: playing a later mission moves nothing.
    EXPECT_EQ(r.progressBefore, "EPISODE1/1");
    EXPECT_EQ(r.progressAfter, "EPISODE1/1");
    // The report text is only searched for this one field, so other fields can be added without
    // touching the test.
    EXPECT_NE(autoplay::toJson(r).find("\"outcome\":\"completed\""), std::string::npos);
}

TEST(Autoplay, TheCommandLineTakesTheCampaignModes) {
    std::string error;
    // The episode mode takes two bare numbers after it, the episode and then the part, and
    // ordinary options may follow them. Episode 10 part 9 is accepted, whereas part 10 is refused
    // below.
    auto line = parseLine({"--headless", "--autoplay", "episode", "10", "9", "--seed", "3"}, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(line.options.mode, "episode");
    EXPECT_EQ(line.options.episode, 10);
    EXPECT_EQ(line.options.part, 9);
    EXPECT_EQ(line.options.seed, 3u);
    // In turn: an episode that is too low for this mode, a missing part, a part that is too high,
    // and a mode that does not exist.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--headless", "--autoplay", "episode", "1", "1"},
          {"--headless", "--autoplay", "episode", "2"},
          {"--headless", "--autoplay", "episode", "2", "10"},
          {"--headless", "--autoplay", "campaign"}}) {
        parseLine(bad, error);
        EXPECT_NE(error, "") << bad.back();
    }
    // The last refused line left a message in the error string, so the empty string expected next
    // also shows that a good line clears it.
    EXPECT_EQ(parseLine({"--headless", "--autoplay", "tutorial"}, error).options.mode, "tutorial");
    EXPECT_EQ(error, "");
}

TEST(Autoplay, APlayerAtALaterMissionOwnsItsWeaponsWithTheMagazinesItCouldBuy) {
    using progress::GameLevel;
    using progress::WeaponType;
    // Zero is a real ammo level, that of a weapon owned without upgrades, so a missing weapon
    // needs a value below it.
    constexpr int NOT_OWNED = -1;
    struct Case {
        GameLevel level;
        int part;
        int pistol, ak47, uzi;  // ammo levels, or NOT_OWNED
    };
    // The rows follow the campaign. The pistol is there from the start, the AK47 is owned by part
    // 2 of episode 2 and the Uzi by part 4. Levels then rise with the Uzi behind: at episode 6
    // part 5 it has 1 where the others have 3, and by episode 10 part 9 all three stand at 5.
    const Case cases[] = {
        {GameLevel::EPISODE2, 1, 0, NOT_OWNED, NOT_OWNED},
        {GameLevel::EPISODE2, 2, 0, 0, NOT_OWNED},
        {GameLevel::EPISODE2, 4, 0, 0, 0},
        {GameLevel::EPISODE3, 9, 0, 0, 0},
        {GameLevel::EPISODE4, 1, 1, 1, 0},
        {GameLevel::EPISODE6, 5, 3, 3, 1},
        {GameLevel::EPISODE8, 1, 5, 5, 3},
        {GameLevel::EPISODE10, 9, 5, 5, 5},
    };
    for (const Case& c : cases) {
        // A new profile for each row keeps the weapons of one row from leaking into the next.
        progress::GameData profile;
        autoplay::armLikeAPlayerAt(profile, c.level, c.part);
        const auto levelOf = [&profile](WeaponType type) {
            const auto* owned = profile.weapons->getWeapon(type);
            return owned != nullptr ? owned->ammoLevel : NOT_OWNED;
        };
        const std::string at =
            std::to_string(static_cast<int>(c.level)) + "/" + std::to_string(c.part);
        EXPECT_EQ(levelOf(WeaponType::PISTOL), c.pistol) << at;
        EXPECT_EQ(levelOf(WeaponType::AK47), c.ak47) << at;
        EXPECT_EQ(levelOf(WeaponType::UZI), c.uzi) << at;
        // The level handed in only decides the equipment; the profile's own progress has to stay
        // at the first episode.
        EXPECT_EQ(profile.achievements->level, GameLevel::EPISODE1) << "the progress moved";
    }
    // Magazines already bought are never taken back.
    progress::GameData profile;
    profile.weapons->addWeapon(progress::WeaponType::AK47);
    // The table gives the AK47 level 1 at this mission, so a 5 that survives shows that arming
    // raises levels and does not simply set them.
    profile.weapons->getWeapon(progress::WeaponType::AK47)->ammoLevel = 5;
    autoplay::armLikeAPlayerAt(profile, GameLevel::EPISODE4, 1);
    EXPECT_EQ(profile.weapons->getWeapon(progress::WeaponType::AK47)->ammoLevel, 5);
}

TEST(Autoplay, AnUntouchableSurvivorClearsALastMissionsBossStepNestsAndAll) {
    // Episode 6's last mission ends in a boss step with two nests that breed on until they are
    // destroyed: a bot that leaves them standing, or fights on with the pistol, is still at it
    // after half an hour of game time.
    AutoplayOptions options;
    options.mode = "episode";
    options.episode = 6;
    options.part = 9;
    options.invincible = true;
    // The cap is half an hour of game time, but the check at the end allows only 900 s, so a bot
    // that gets there slowly fails as well.
    options.maxSeconds = 1800.0;
    std::string error;
    const AutoplayResult r = autoplay::runAutoplay(options, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(r.outcome, "completed");
    // This confirms that the mission really went through a boss step; without it a quick finish
    // would prove nothing about the nests.
    EXPECT_TRUE(r.bossStep);
    EXPECT_LT(r.gameSeconds, 900.0);
}
