#pragma once
// The screens the game can open at start (`--start NAME`), for screenshots, tests and players
// who want to go straight to one: each a name, what it opens, and how.

#include <string_view>
#include <vector>

#include "content/GameContent.h"

namespace content {

struct StartScreen {
    std::string_view name;
    std::string_view opens;           // a few words for the help text
    void (*open)(GameContent& game);  // run once the main menu is up
};

const std::vector<StartScreen>& startScreens();
// The screen of that name, or none.
const StartScreen* findStartScreen(std::string_view name);

}  // namespace content
