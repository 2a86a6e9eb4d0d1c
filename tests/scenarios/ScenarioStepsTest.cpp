// A scenario's own routines and the awaitable steps its chains are written from, through the
// real scene: routines end with the scenario's game, waits run in game time, popups are awaited.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/AppController.h"
#include "app/GameController.h"
#include "app/PopupMessageManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyHubController.h"
#include "engine/ui/Text.h"
#include "scenarios/GameLevelDescription.h"
#include "scenarios/GameScenario.h"
#include "scenarios/ScenarioHost.h"
#include "scenarios/ScenarioSteps.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// Paths of objects in the scene tree, which must match the names used there. The tests leave a
// running game with three clicks in this order: PAUSE, LEAVE, YES.
constexpr const char* PAUSE = "GameScene/Display/TopBar/Pause";
constexpr const char* LEAVE = "MenuScene/PauseMenu/ReturnMainMenu";
constexpr const char* YES = "Popups/PopupMessageManager/PopupMessagePanel/Box/YesNo/Yes";
constexpr const char* OK = "Popups/PopupMessageManager/PopupMessagePanel/Box/Ok/OK";

// A scenario whose chain is given by the test.
class ChainScenario : public GameScenario {
  public:
    using Chain = std::function<engine::Routine(ChainScenario&)>;
    ChainScenario(ScenarioHost* host, engine::GameObject* gameRoot, engine::GameObject* survivor,
                  Chain steps)
        : GameScenario(host, gameRoot, survivor, progress::GameLevel::EPISODE2, 1),
          chain(std::move(steps)) {}
    // The chain is started as one of the scenario's own routines, which ties its end to the end of
    // the game.
    void startScenarioSpecificSteps() override { startRoutine(chain(*this)); }
    // Must live as long as the routine made from it: a coroutine lambda reads its captures through
    // the lambda object, which is not copied into the coroutine's frame.
    Chain chain;
    int ticks = 0;
    int stage = 0;
};

// Death is a flag set by the test, so waiting for it needs no fight in the scene.
class FakeEnemy : public Enemy {
  public:
    bool dead = false;
    bool isAllRelatedEnemiesDead() const override { return dead; }
};

class ScenarioSteps : public ::testing::Test {
  protected:
    GameWorld g;
    // The click starts an ordinary survival game, and initializeGame then puts the test's scenario
    // in its place. The returned shared pointer keeps ticks and stage readable after the game is
    // over.
    std::shared_ptr<ChainScenario> play(ChainScenario::Chain chain) {
        g.click("MenuScene/MainMenu/Survival");  // a live game scene to run in
        auto scenario = std::make_shared<ChainScenario>(g.game.gameController, g.game.playfield,
                                                        g.game.player, std::move(chain));
        g.game.gameController->initializeGame(scenario);
        return scenario;
    }
    int nests() const {
        std::vector<EnemyHubController*> found;
        g.game.playfield->getComponentsInChildren(found);
        return static_cast<int>(found.size());
    }
};

// Has no end of its own, so it has to be stopped from outside. The wait comes before the count:
// after 3.5 seconds ticks is 3.
engine::Routine tickEverySecond(ChainScenario& s) {
    for (;;) {
        co_await engine::waitSeconds(1.0);
        ++s.ticks;
    }
}

}  // namespace

TEST_F(ScenarioSteps, LeavingFromThePauseMenuEndsEveryRoutineOfTheGame) {
    auto scenario = play(tickEverySecond);
    g.seconds(3.5);
    EXPECT_EQ(scenario->ticks, 3);
    g.click(PAUSE);
    g.click(LEAVE);
    g.click(YES);
    EXPECT_TRUE(scenario->hasEnded());
    g.click("MenuScene/MainMenu/Survival");
    // Long enough for about five more ticks, had the routine outlived its game.
    g.seconds(5.0);
    EXPECT_EQ(scenario->ticks, 3) << "a routine of the left game ran in the next one";
}

TEST_F(ScenarioSteps, TheSurvivalScheduleOfALeftGameAddsNoNestToTheNextGame) {
    g.click("MenuScene/MainMenu/Survival");
    g.seconds(1.0);
    EXPECT_EQ(nests(), 5) << "four outer nests and the first of the schedule";
    g.click(PAUSE);
    g.click(LEAVE);
    g.click(YES);
    EXPECT_EQ(nests(), 0);
    // A game without nests of its own: whatever nest appears came from the left schedule.
    play([](ChainScenario&) -> engine::Routine { co_return; });
    // The second nest of the left schedule was due 60 seconds after its first, so 65 seconds go
    // past that moment.
    g.seconds(65.0);
    EXPECT_EQ(nests(), 0);
}

TEST_F(ScenarioSteps, AFinishedGameRunsNothingOfItsScenario) {
    auto scenario = play(tickEverySecond);
    g.seconds(2.5);
    g.game.gameController->finishGame();
    g.seconds(3.0);
    EXPECT_EQ(scenario->ticks, 2);
    // A finished scenario takes no new routines either: the one handed back is not running.
    EXPECT_FALSE(scenario->startRoutine(tickEverySecond(*scenario)).running());
}

TEST_F(ScenarioSteps, ABoundedWaitCountsChecksInGameTimeAndTellsWhetherItHeld) {
    bool met = true;
    int checks = 0;
    auto scenario = play([&](ChainScenario& s) -> engine::Routine {
        // The condition would need 1001 checks and the limit is 250, so the wait has to give up.
        // Since met starts as true, the wait must write false itself.
        engine::Routine step1 =
            scenario_steps::waitUntil([&] { return ++checks > 1000; }, 0.01, 250, met);
        co_await step1;
        s.stage = 1;
    });
    g.seconds(1.0);
    const int beforePause = checks;
    // Shows that checks were under way, so that an unchanged count across the pause means
    // something.
    EXPECT_GT(beforePause, 50);
    g.click(PAUSE);
    g.seconds(5.0);
    EXPECT_EQ(checks, beforePause) << "a paused game used up checks";
    g.click("MenuScene/PauseMenu/ReturnGame");
    g.seconds(5.0);  // a check a frame at most: 250 checks take a little over four seconds
    EXPECT_EQ(checks, 250);
    EXPECT_FALSE(met);
    // The chain goes on even after a wait that gave up; it can tell the two outcomes apart by met.
    EXPECT_EQ(scenario->stage, 1);
}

TEST_F(ScenarioSteps, AConditionAlreadyTrueIsMetAtTheFirstCheck) {
    bool met = false;
    int checks = 0;
    auto scenario = play([&](ChainScenario& s) -> engine::Routine {
        engine::Routine step2 =
            scenario_steps::waitUntil([&] { return ++checks > 0; }, 0.01, 250, met);
        co_await step2;
        s.stage = 1;
    });
    // The test has let no time pass since play, so the first check comes at the start of the wait
    // and not after an interval.
    EXPECT_TRUE(met);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(scenario->stage, 1);
}

TEST_F(ScenarioSteps, AListOfEnemiesIsDeadWhenEveryOneOfThemIs) {
    auto first = std::make_shared<FakeEnemy>();
    auto second = std::make_shared<FakeEnemy>();
    auto scenario = play([&](ChainScenario& s) -> engine::Routine {
        std::vector<std::shared_ptr<const Enemy>> both{first, second};
        engine::Routine step3 = scenario_steps::waitUntilAllDead(both, 1.0);
        co_await step3;
        s.stage = 1;
    });
    first->dead = true;
    g.seconds(3.0);
    EXPECT_EQ(scenario->stage, 0);
    second->dead = true;
    // Checks are one second apart, so 1.1 seconds include one after the second death.
    g.seconds(1.1);
    EXPECT_EQ(scenario->stage, 1);
    // An empty list counts as dead, as there is nobody left to wait for.
    EXPECT_TRUE(scenario_steps::allDead({}));
}

TEST_F(ScenarioSteps, APopupIsAwaitedUntilAnsweredAndAFadeUntilFaded) {
    auto scenario = play([&](ChainScenario& s) -> engine::Routine {
        engine::Routine step4 =
            scenario_steps::showInformationAndWait(*g.game.popups, std::string("Ready?"));
        co_await step4;
        s.stage = 1;
        engine::Routine step5 =
            scenario_steps::showTextAndWaitUntilFaded(*g.game.popups, std::string("Go..."), 0.05f);
        co_await step5;
        s.stage = 2;
    });
    g.seconds(2.0);
    EXPECT_EQ(scenario->stage, 0);
    EXPECT_EQ(g.game.popups->message->text, "Ready?");
    g.click(OK);
    // One frame lets the chain resume after the answer; stage is then 1 and not yet 2, as the text
    // still has to fade.
    g.frames(1);
    EXPECT_EQ(scenario->stage, 1);
    g.seconds(1.0);
    EXPECT_EQ(scenario->stage, 2);
}

TEST(LevelCatalogue, AnUnknownLevelIsRefusedBeforeAnyScreenChanges) {
    GameWorld g;
    GameLevelDescription::setCatalogue({});
    g.game.app->startEpisodeGame(progress::GameLevel::EPISODE5, 1);
    g.frames(1);
    EXPECT_TRUE(g.game.menuScene->activeSelf());
    EXPECT_FALSE(g.game.gameScene->activeSelf());
    EXPECT_TRUE(g.object("MenuScene/MainMenu")->activeInHierarchy());
}

TEST(LevelCatalogue, ALevelOfTheTableStartsItsScenarioForTheAskedPart) {
    GameWorld g;
    int askedPart = 0;
    GameLevelDescription::setCatalogue(
        {{progress::GameLevel::EPISODE3,
          [&](ScenarioHost* host, engine::GameObject* game, engine::GameObject* player, int part) {
              askedPart = part;
              return std::make_shared<ChainScenario>(
                  host, game, player, [](ChainScenario&) -> engine::Routine { co_return; });
          }}});
    g.game.app->startEpisodeGame(progress::GameLevel::EPISODE3, 4);
    g.frames(1);
    EXPECT_EQ(askedPart, 4);
    EXPECT_TRUE(g.game.gameScene->activeSelf());
    // ChainScenario passes EPISODE2 to its base class, so EPISODE3 here comes from the level asked
    // for.
    EXPECT_EQ(g.game.gameController->currentGameLevel, progress::GameLevel::EPISODE3);
    // The entry refers to the local askedPart, so it must not stay in the static catalogue after
    // this test.
    GameLevelDescription::setCatalogue({});
}
