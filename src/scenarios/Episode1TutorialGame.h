#pragma once
// The tutorial, episode 1: a fixed chain of steps joined by popups and short watches. A story,
// then three instruction panels (moving, firing, reloading), each followed by a watch of
// whether the player did it (a failed watch shows its panel again), one slow small spider, one
// slow medium spider, a nest, and the finish: the first time, the progress moves on to episode 2
// with a reward of 1000 coins and 10 crystals.
//
// Every watch checks every CHECK_SECONDS of game time, so a pause never fails one. Every step
// runs from the scenario's own routines or from continuations that do nothing once the scenario
// has ended, so nothing of a left tutorial reaches the next game.

#include <functional>
#include <memory>
#include <string>

#include "scenarios/GameScenario.h"

class EnemyController;
class EnemyHubController;

class Episode1TutorialGame : public GameScenario {
  public:
    static constexpr double CHECK_SECONDS = 0.01;  // between two checks of a watch, game time
    static constexpr int MOVEMENT_CHECKS = 250;
    static constexpr int FIRING_CHECKS = 500;
    static constexpr int RELOAD_CHECKS = 250;
    static constexpr int TUTORIAL_BULLETS = 5;  // the magazine of the firing step
    static constexpr float SPIDER_SPEED = 3.0f;
    static constexpr float NEST_EXTRA_SPEED = -1.0f;
    static inline const engine::Vector3 NEST_OFFSET{-16.0f, 0.0f, 16.0f};  // from the survivor
    static constexpr int REWARD_GOLD = 1000;
    static constexpr int REWARD_CRYSTALS = 10;

    static inline const std::string STORY =
        "During our last space mission an accident teleported our ship into a mysterious "
        "galaxy.\nYou are the only one of the crew left alive.\nFind a way out of this strange "
        "galaxy and survive the attacks of its giant insects.\nKill them all!!!";

    Episode1TutorialGame(ScenarioHost* gameController, engine::GameObject* gameRoot,
                         engine::GameObject* survivor)
        : GameScenario(gameController, gameRoot, survivor, progress::GameLevel::EPISODE1, 1) {}

    // The instruction panel shown now; none between panels.
    engine::GameObject* tutorialInProgress = nullptr;

    // --- Start ---
    void afterScenarioInit() override;           // a magazine of five for the firing step
    void startScenarioSpecificSteps() override;  // launches startMovementTutorial

    // --- The steps, in the order they are reached ---
    engine::Routine startMovementTutorial();  // 3 s, then the story
    void showTutorialMessage();
    void startMovement();
    void destroyMovementTutorOnClickAndWatchMovement();
    engine::Routine watchMovement();
    void startFiringTutorial();
    void destroyFiringTutorOnClickAndWatchFiring();
    engine::Routine watchFiring();
    void startReloadingTutorial();
    void destroyReloadingTutorOnClickAndWatchReload();
    engine::Routine watchReloading();
    void startKillingSmallSpider();
    engine::Routine watchKillingSmallSpider(std::shared_ptr<EnemyController> spider);
    void startKillingBigSpider();
    engine::Routine startKillingBigSpider(std::shared_ptr<EnemyController> spider);
    void showNestTutorialMessage();
    void startNestMission();
    engine::Routine watchKillingNestAndAllSpiders(std::shared_ptr<EnemyHubController> nest);
    void finishTutorial();
    engine::Routine waitAndFinishGame();

  private:
    using Step = void (Episode1TutorialGame::*)();
    // A continuation that takes the chain on to `step` unless the scenario has ended.
    std::function<void()> then(Step step);
    // Shows an information message whose OK takes the chain on to `step`.
    void inform(const std::string& text, Step step);
    // Copies an instruction panel under the playfield at its template's own place; its button
    // runs `onClick` once.
    void showPanel(engine::GameObject* panelTemplate, Step onClick);
    // Destroys the panel shown now; false when there is none (a second press of its button).
    bool closePanel();
};
