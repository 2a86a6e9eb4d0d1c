#include "frontend/GameSession.h"

#include "app/AppController.h"
#include "app/SurvivorDisplay.h"
#include "content/GameContent.h"
#include "content/StartScreens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace frontend {

namespace {
constexpr double START_DELAY = 0.3;  // seconds of real time for the start-up to reach the menu
}  // namespace

struct GameSession::State {
    engine::World& world;
    content::GameContent game;
    const content::StartScreen* startScreen = nullptr;  // opened once the menu is up
};

GameSession::GameSession(engine::World& world, bool debug, std::string_view startScreen)
    : state_(std::make_unique<State>(
          State{world, content::buildGame(world), content::findStartScreen(startScreen)})) {
    State* s = state_.get();
    if (s->game.app != nullptr) s->game.app->isDebugMode = debug;
    // Pausing works only while a game runs, and the same control resumes from the pause menu;
    // the application controller checks both.
    actions_.pause = [s] {
        if (s->game.app != nullptr) s->game.app->pauseOrResume();
    };
    actions_.back = [s] {
        if (s->game.app != nullptr) s->game.app->goBack();
    };
    // The display's reload button, as a finger presses it.
    actions_.reload = [s] {
        engine::Button* button = s->game.survivor.reloadButton;
        if (button != nullptr && s->world.timeScale() > 0.0) button->click();
    };
}

void GameSession::update() {
    State& s = *state_;
    if (s.startScreen != nullptr && s.world.unscaledTime() >= START_DELAY &&
        s.game.app != nullptr) {
        s.startScreen->open(s.game);
        s.startScreen = nullptr;
    }
}

engine::Camera* GameSession::pausedGameCamera() const {
    return state_->game.app != nullptr ? state_->game.app->pausedGameCamera() : nullptr;
}

bool GameSession::crosshairShown() const {
    const SurvivorDisplay* display = state_->game.survivor.display;
    return display != nullptr && display->crosshair != nullptr &&
           display->crosshair->gameObject().activeInHierarchy();
}

GameSession::~GameSession() = default;

}  // namespace frontend
