// The headless autoplay: every run ends as a real game does, and a seed replays exactly.
#include <gtest/gtest.h>

#include "autoplay/AutoplayCommandLine.h"
#include "autoplay/AutoplayRunner.h"

using autoplay::AutoplayOptions;
using autoplay::AutoplayResult;

namespace {
AutoplayResult play(uint64_t seed, double maxSeconds, bool invincible) {
    AutoplayOptions options;
    options.seed = seed;
    options.maxSeconds = maxSeconds;
    options.invincible = invincible;
    std::string error;
    AutoplayResult result = autoplay::runAutoplay(options, error);
    EXPECT_EQ(error, "");
    return result;
}
}  // namespace

TEST(Autoplay, ATimedOutRunKillsTheSurvivorAndFinishesSixSecondsLater) {
    const AutoplayResult r = play(9, 20.0, true);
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
    options.invincible = true;
    options.games = 2;
    std::string error;
    const AutoplayResult r = autoplay::runAutoplay(options, error);
    EXPECT_EQ(error, "");
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(r.games, 2);
    EXPECT_NEAR(r.totalGameSeconds, 2 * 21.0, 0.2);
    EXPECT_NEAR(r.gameSeconds, 21.0, 0.1) << "the last game's own duration";
    EXPECT_LT(r.kills, 60) << "the second game's counters started from zero";
}

TEST(Autoplay, ASeedReplaysExactly) {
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
    const auto line = autoplay::HeadlessCommandLine::parse(
        {"--headless", "--autoplay", "survival", "--seed", "12", "--max-seconds", "90.5",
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

    const auto boards = autoplay::HeadlessCommandLine::parse(
        {"--leaderboards", "--data-dir", "/tmp/d", "--scores-dir", "/tmp/s", "--cloud-dir", "/tmp/c"},
        error);
    EXPECT_EQ(error, "") << "--leaderboards needs no autoplay";
    EXPECT_TRUE(boards.leaderboards);
    EXPECT_EQ(boards.scoresDirectory, "/tmp/s");
    EXPECT_EQ(boards.cloudDirectory, "/tmp/c");

    const std::vector<std::vector<std::string>> bad = {
        {"--headless"},
        {"--headless", "--autoplay"},
        {"--headless", "--autoplay", "survival", "--seed", "-3"},
        {"--headless", "--autoplay", "survival", "--max-seconds", "0"},
        {"--headless", "--autoplay", "survival", "--fly"},
        {"--headless", "--autoplay", "survival", "--progress", "soon"},
        {"--headless", "--autoplay", "survival", "--games", "0"},
        {"--headless", "--autoplay", "survival", "--scores-dir"},
        {"--headless", "--autoplay", "survival", "--cloud-dir", ""},
    };
    for (const auto& arguments : bad) {
        error.clear();
        autoplay::HeadlessCommandLine::parse(arguments, error);
        EXPECT_NE(error, "") << arguments.back();
    }
    std::string modeError;
    AutoplayOptions options;
    options.mode = "campaign";
    autoplay::runAutoplay(options, modeError);
    EXPECT_NE(modeError, "");
}
