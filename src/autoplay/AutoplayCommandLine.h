#pragma once
// The headless command line:
//   zerathon --headless --autoplay survival [--seed N] [--max-seconds T] [--data-dir DIR]
//            [--invincible] [--debug]

#include <string>
#include <vector>

#include "autoplay/AutoplayRunner.h"

namespace autoplay {

struct HeadlessCommandLine {
    AutoplayOptions options;
    bool autoplay = false;  // --autoplay was given
    bool debug = false;     // engine log on

    // Reads the arguments after the program's name; `error` says what is wrong, if anything.
    static HeadlessCommandLine parse(const std::vector<std::string>& arguments, std::string& error);
    static std::string usage();
};

}  // namespace autoplay
