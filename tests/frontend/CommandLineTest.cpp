// The command line: every option and the errors a mistyped one gets.
#include <gtest/gtest.h>

#include "content/StartScreens.h"
#include "frontend/CommandLine.h"

using frontend::CommandLine;

namespace {

// Turns the parser's value-or-error result into a plain CommandLine plus a message. On failure the
// caller gets a default CommandLine, so the fields alone don't show that parsing failed. On
// success the message is emptied, which lets one error string serve several calls without keeping
// an old message.
CommandLine parse(std::vector<std::string> args, std::string& error) {
    const auto parsed = CommandLine::parse(args);
    error = parsed ? std::string() : parsed.error().message;
    return parsed ? parsed.value() : CommandLine{};
}

}  // namespace

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    const CommandLine o = parse({"--data-dir",     "/tmp/z",       "--seed",          "42",
                                 "--debug",        "--fullscreen", "--start",         "survival",
                                 "--screenshot",   "a.png",        "--after-seconds", "1.5",
                                 "--bench-render", "300",          "--bench-seconds", "3",
                                 "--offline",      "--scores-dir", "/tmp/s",          "--cloud-dir",
                                 "/tmp/c"},
                                error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(o.dataDirectory, "/tmp/z");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.debug);
    EXPECT_EQ(o.display, CommandLine::Display::FULLSCREEN);
    EXPECT_EQ(o.startMode, "survival");
    EXPECT_EQ(o.screenshotFile, "a.png");
    EXPECT_DOUBLE_EQ(o.screenshotAfterSeconds, 1.5);
    EXPECT_EQ(o.benchRenderEnemies, 300);
    EXPECT_DOUBLE_EQ(o.benchSeconds, 3.0);
    EXPECT_TRUE(o.offline);
    EXPECT_EQ(o.scoresDirectory, "/tmp/s");
    EXPECT_EQ(o.cloudDirectory, "/tmp/c");
    EXPECT_EQ(parse({"--start", "leaderboards"}, error).startMode, "leaderboards");
    EXPECT_EQ(error, "");

    // With no arguments the seed is an empty optional instead of 0, so a run without a seed can be
    // told from one given --seed 0. The enemy count uses -1 to mark that it was not given.
    const CommandLine plain = parse({}, error);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(plain.seed.has_value());
    EXPECT_EQ(plain.benchRenderEnemies, -1);
    EXPECT_EQ(plain.display, CommandLine::Display::DEFAULT);
    EXPECT_FALSE(plain.offline);
    // Only help is read from the result. That --windowed and --demo are accepted shows in the
    // empty error that follows.
    EXPECT_TRUE(parse({"--windowed", "--help", "--demo"}, error).help);
    EXPECT_EQ(error, "");
    for (const std::string screen : {"market", "weapons"}) {
        EXPECT_EQ(parse({"--start", screen}, error).startMode, screen);
        EXPECT_EQ(error, "");
    }
    EXPECT_TRUE(parse({"-h"}, error).help);
    EXPECT_TRUE(parse({"--version"}, error).version);
    EXPECT_EQ(error, "");
}

TEST(CommandLine, RefusesMistakesNamingTheArgument) {
    // Values are quoted in the expected text, so the message has to repeat what was typed. 12x
    // starts with a valid number and must still be refused as a whole, and nan is refused although
    // C's number parsing accepts that spelling. The --headless case shows that --help does not end
    // the checking of later arguments.
    const struct {
        std::vector<std::string> args;
        std::string errorContains;
    } cases[] = {
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-3"}, "'-3'"},
        {{"--seed", "12x"}, "'12x'"},
        {{"--after-seconds", "soon"}, "'soon'"},
        {{"--after-seconds", "-1"}, "'-1'"},
        {{"--after-seconds", "nan"}, "'nan'"},
        {{"--bench-render", "100001"}, "'100001'"},
        {{"--start", "campaign"}, "'campaign'"},
        {{"--data-dir", ""}, "--data-dir needs a directory"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--scores-dir"}, "--scores-dir needs a value"},
        {{"--cloud-dir", ""}, "--cloud-dir needs a directory"},
        {{"--fly"}, "unknown option '--fly'"},
        {{"--help", "--headless"}, "unknown option '--headless'"},
        {{"--debug", "-x"}, "unknown option '-x'"},
    };
    for (const auto& c : cases) {
        std::string error;
        parse(c.args, error);
        // A command line that is wrongly accepted leaves the error empty, and a search in an empty
        // string finds none of these texts, so that fails here too.
        EXPECT_NE(error.find(c.errorContains), std::string::npos) << c.args[0] << ": " << error;
    }
}

TEST(CommandLine, TheStartOptionsHelpNamesEveryStartScreenAndEachOneIsTaken) {
    std::string_view help;
    for (const CommandLine::Option& option : CommandLine::optionTable())
        if (option.name == "--start") help = option.help;
    // Stops at once if the table has no --start entry or its help is empty. Otherwise every screen
    // below would fail for that one cause.
    ASSERT_FALSE(help.empty());
    std::string error;
    // Taking the names from the content's own list means that a newly added screen fails here
    // until both the help text and the parser know it.
    for (const content::StartScreen& screen : content::startScreens()) {
        EXPECT_NE(help.find(screen.name), std::string_view::npos) << screen.name;
        EXPECT_EQ(parse({"--start", std::string(screen.name)}, error).startMode, screen.name);
        EXPECT_EQ(error, "");
    }
}
