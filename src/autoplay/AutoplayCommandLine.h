#pragma once
// The headless command line:
//   zerathon --headless --autoplay survival|tutorial|episode E P [--seed N] [--max-seconds T]
//            [--data-dir DIR] [--invincible] [--progress S] [--games N] [--scores-dir DIR]
//            [--cloud-dir DIR] [--debug]
//   zerathon --leaderboards [--data-dir DIR] [--scores-dir DIR]
// One table lists the options: the parser reads it, and --help and the manual page print it.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/AutoplayRunner.h"
#include "engine/Result.h"

namespace autoplay {

struct HeadlessCommandLine {
    AutoplayOptions options;
    bool autoplay = false;      // --autoplay was given
    bool leaderboards = false;  // print the leaderboards as JSON instead of playing
    // With either, the run uses the desktop's game services: the score database and the cloud
    // saved games there (each defaults to the data directory); without, it stays offline.
    std::filesystem::path scoresDirectory;
    std::filesystem::path cloudDirectory;
    bool debug = false;  // engine log on

    // One row of the table.
    struct Option {
        std::string_view name;      // "--seed"
        std::string_view argument;  // the value's placeholder ("N"); empty for a flag
        std::string_view help;      // what it does, for --help and the manual
        // Sets the option from its value (empty for a flag); false, with `error` set, refuses
        // the value.
        bool (*apply)(HeadlessCommandLine& line, const std::string& value, std::string& error);
    };

    // Every option, in the order --help lists them.
    static std::span<const Option> optionTable();
    // Reads the arguments after the program's name, or says what is wrong with them.
    static engine::Result<HeadlessCommandLine> parse(const std::vector<std::string>& arguments);

  private:
    static HeadlessCommandLine read(const std::vector<std::string>& arguments, std::string& error);
};

}  // namespace autoplay
