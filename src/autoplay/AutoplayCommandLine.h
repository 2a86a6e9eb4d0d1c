#pragma once
// The headless command line:
//   zerathon --headless --autoplay survival [--seed N] [--max-seconds T] [--data-dir DIR]
//            [--invincible] [--scores-dir DIR] [--cloud-dir DIR] [--debug]
//   zerathon --leaderboards [--data-dir DIR] [--scores-dir DIR]

#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/AutoplayRunner.h"

namespace autoplay {

struct HeadlessCommandLine {
    AutoplayOptions options;
    bool autoplay = false;      // --autoplay was given
    bool leaderboards = false;  // print the leaderboards as JSON instead of playing
    // With either, the run uses the desktop's game services: the score database and the cloud
    // saved games there (each defaults to the data directory); without, it stays offline.
    std::filesystem::path scoresDirectory;
    std::filesystem::path cloudDirectory;
    bool debug = false;     // engine log on

    // Reads the arguments after the program's name; `error` says what is wrong, if anything.
    static HeadlessCommandLine parse(const std::vector<std::string>& arguments, std::string& error);
    static std::string usage();
};

}  // namespace autoplay
