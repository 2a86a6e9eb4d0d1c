#include "content/StartScreens.h"

#include "app/AppController.h"
#include "map/EpisodeMenuController.h"
#include "progress/GameData.h"

namespace content {

const std::vector<StartScreen>& startScreens() {
    static const std::vector<StartScreen> screens = {
        {"survival", "a survival game", [](GameContent& g) { g.app->startSurvivalGame(); }},
        {"tutorial", "the tutorial mission",
         [](GameContent& g) { g.app->startEpisodeGame(progress::GameLevel::EPISODE1, 1); }},
        {"map", "the episode map", [](GameContent& g) { g.app->openEpisodeMenu(); }},
        {"board", "the mission board of the reached episode",
         [](GameContent& g) {
             g.app->openEpisodeMenu();
             g.episodeMenu->onEpisodeClicked(progress::GameData::loadedGame->achievements->level);
         }},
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
