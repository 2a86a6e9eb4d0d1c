#include "frontend/GameSession.h"

#include "app/AppController.h"
#include "content/GameContent.h"
#include "engine/ui/Button.h"

namespace frontend {

namespace {
constexpr double START_DELAY = 0.3;  // seconds of real time for the start-up to reach the menu
}  // namespace

struct GameSession::State {
    engine::World& world;
    content::GameContent game;
    bool startSurvival = false;
};

GameSession::GameSession(engine::World& world, bool debug, bool startSurvival)
    : state_(std::make_unique<State>(State{world, content::buildGame(world), startSurvival})) {
    State* s = state_.get();
    if (s->game.app != nullptr) s->game.app->isDebugMode = debug;
    actions_.pause = [s] {
        if (s->game.app != nullptr && s->world.timeScale() > 0.0) s->game.app->pauseGame();
    };
    // The display's reload button, as a finger presses it.
    actions_.reload = [s] {
        engine::Button* button = s->game.survivor.reloadButton;
        if (button != nullptr && s->world.timeScale() > 0.0) button->click();
    };
}

void GameSession::update() {
    State& s = *state_;
    if (s.startSurvival && s.world.unscaledTime() >= START_DELAY && s.game.app != nullptr) {
        s.startSurvival = false;
        s.game.app->startSurvivalGame();
    }
}

GameSession::~GameSession() = default;

}  // namespace frontend
