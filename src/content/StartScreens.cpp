#include "content/StartScreens.h"

#include "app/AppController.h"
#include "app/MenuController.h"
#include "app/OptionsManager.h"
#include "engine/ui/Button.h"

namespace content {

const std::vector<StartScreen>& startScreens() {
    static const std::vector<StartScreen> screens = {
        {"survival", "a survival game", [](GameContent& g) { g.app->startSurvivalGame(); }},
        {"tutorial", "the tutorial mission",
         [](GameContent& g) { g.app->startEpisodeGame(progress::GameLevel::EPISODE1, 1); }},
        {"options", "the options panel", [](GameContent& g) { g.menu->onOptionsMenuClicked(); }},
        {"desktop-options", "the options' desktop settings page",
         [](GameContent& g) {
             g.menu->onOptionsMenuClicked();
             // As the player would: the options' Desktop settings button.
             g.options->gameObject().findChild("Desktop")->getComponent<engine::Button>()->click();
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
