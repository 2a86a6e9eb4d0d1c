/*
 * Builds a complete survivor game without a window and plays it a frame at a time. The constructor
 * sets up the scene, survivor, results panel and game controller while inactive, then wakes them
 * together; startGame() must follow before there is a round to play. Time passes through frame()
 * and run(), or through drag() and lift(), which put a finger's action into a frame of their own.
 * All of these advance the same world, so a test's waiting and its input share one clock.
 */
#include "player/SurvivorGame.h"

#include <memory>

#include "app/GameController.h"
#include "app/GameOverManager.h"
#include "app/MiniGamePanelController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "scenarios/GameScenario.h"

namespace test {

namespace {

// A game with nothing in it but the survivor.
class QuietScenario : public GameScenario {
  public:
    using GameScenario::GameScenario;
    void startScenarioSpecificSteps() override {}
};

engine::Text* text(engine::World& world, engine::GameObject* parent) {
    return world.createObject("text", parent)->addComponent<engine::Text>();
}

engine::Image* mark(engine::World& world, engine::GameObject* parent) {
    return world.createObject("mark", parent)->addComponent<engine::Image>();
}

}  // namespace

SurvivorGame::SurvivorGame(uint64_t seed)
    : world(seed),
      input(world.system<engine::Input>()),
      events(world.system<engine::EventSystem>()) {
    // The profile is static and outlives a single game. A fresh one here keeps settings such as an
    // effects volume changed by one test from reaching the next.
    progress::GameData::loadedGame = std::make_shared<progress::GameData>();
    // The same size as the canvas's reference resolution below, so canvas units and screen pixels
    // agree.
    input.setScreenSize(1280, 720);
    // Built inactive and woken at the end, as a loaded scene is.
    gameScene = world.createObject("GameScene");
    gameScene->setActive(false);
    playfield = world.createObject("Playfield", gameScene);
    hud = world.createObject("Display", gameScene);
    hud->addComponent<engine::Canvas>()->referenceResolution = engine::Vector2{1280.0f, 720.0f};
    buildWeaponRegistry(world, gameScene);
    parts = buildSurvivor(world, playfield, hud);

    // The results panel and the overlay that the game controller opens at the game's end.
    engine::GameObject* overlay = world.createObject("MiniPanels", gameScene);
    engine::GameObject* results = world.createObject("GameOverPanel", overlay);
    results->setActive(false);
    auto* gameOver = results->addComponent<GameOverManager>();
    gameOver->scoreText = text(world, results);
    gameOver->goldText = text(world, results);
    gameOver->crystalText = text(world, results);
    gameOver->timeText = text(world, results);
    gameOver->numOfKillsText = text(world, results);
    gameOver->accuracyText = text(world, results);
    gameOver->scoreHigh = mark(world, results);
    gameOver->timeHigh = mark(world, results);
    gameOver->killsHigh = mark(world, results);
    panels = overlay->addComponent<MiniGamePanelController>();
    panels->miniPanelCanvas = overlay;
    panels->gameOverPanel = results;
    panels->optionsPanel = world.createObject("OptionsPanel", overlay);
    // Closed from the start, so that a test can tell the end of a game by the overlay becoming
    // active.
    overlay->setActive(false);

    engine::GameObject* control = world.createObject("GameController", gameScene);
    // Kept inactive until its references are filled in, so that it does not wake with them still
    // null.
    control->setActive(false);
    control->setTag("GameController");
    controller = control->addComponent<GameController>();
    controller->game = playfield;
    controller->player = parts.survivor;
    controller->weaponImage = parts.weaponImage;
    controller->miniGamePanelController = panels;
    controller->gameOverManager = gameOver;
    control->setActive(true);
    gameScene->setActive(true);
}

void SurvivorGame::startGame() {
    // Makes a new scenario at each call, so a test can call it again to restart in the same world.
    controller->initializeGame(std::make_shared<QuietScenario>(
        controller, playfield, parts.survivor, progress::GameLevel::SURVIVAL, 0));
}

void SurvivorGame::frame() {
    input.beginFrame();
    // Events go out before the world steps, so that components act on this frame's input in the
    // same frame.
    events.process();
    world.step(FRAME);
}

void SurvivorGame::run(double seconds) {
    // Rounds to the nearest whole frame, so a quotient of 24.999 still runs 25; less than half a
    // frame runs none.
    const auto frames = static_cast<int>(seconds / FRAME + 0.5);
    for (int i = 0; i < frames; ++i)
        frame();
}

std::vector<engine::GameObject*> SurvivorGame::shots() const {
    std::vector<engine::GameObject*> found;
    for (const auto& child : playfield->children()) {
        // A destroyed shot may still be listed among the children, so it is skipped. The pointers
        // do not keep shots alive; a test that looks at one after its end must hold a shared
        // pointer.
        if (child->compareTag("Shot") && !child->isDestroyed()) found.push_back(child.get());
    }
    return found;
}

void SurvivorGame::drag(engine::ScrollRect* frame, engine::ScrollRectFinger& finger,
                        engine::Vector2 value) {
    input.beginFrame();
    // Stands in for events.process() in frame(): the finger passes its touch through the event
    // system itself. It stays down afterwards, so holding an aim takes one call a frame until
    // lift().
    finger.hold(events, *frame, value);
    world.step(FRAME);
}

void SurvivorGame::lift(engine::ScrollRectFinger& finger) {
    input.beginFrame();
    finger.lift(events);
    // Letting go costs a frame too, so the world has already stepped with the finger up when this
    // returns.
    world.step(FRAME);
}

}  // namespace test
