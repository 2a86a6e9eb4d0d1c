#include "content/StartScreens.h"

#include "app/AppController.h"
#include "app/MenuController.h"

namespace content {

const std::vector<StartScreen>& startScreens() {
    static const std::vector<StartScreen> screens = {
        {"survival", "a survival game", [](GameContent& g) { g.app->startSurvivalGame(); }},
        {"tutorial", "the tutorial mission",
         [](GameContent& g) { g.app->startEpisodeGame(progress::GameLevel::EPISODE1, 1); }},
        {"options", "the options panel", [](GameContent& g) { g.menu->onOptionsMenuClicked(); }},
    };
    return screens;
}

const StartScreen* findStartScreen(std::string_view name) {
    for (const StartScreen& screen : startScreens()) {
        if (screen.name == name) return &screen;
    }
    return nullptr;
}

}  // namespace content
