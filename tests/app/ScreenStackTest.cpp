// Every screen is opened and left through the screen stack: the way back (Escape, the gamepad's
// B) leaves the screen on top, and pausing works only while a game runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/AppController.h"
#include "app/ApplicationRun.h"
#include "app/GameController.h"
#include "app/MiniGamePanelController.h"
#include "app/PopupMessageManager.h"
#include "app/RadarDisplay.h"
#include "app/ScreenStack.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHubController.h"
#include "engine/Application.h"
#include "engine/ui/Text.h"
#include "player/PlayerHealth.h"
#include "progress/GameData.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// Scene paths, used both to look an object up and to compare it with the top of the stack. Clicks
// inside the tests spell out longer paths of their own, so renaming a scene object means changing
// those as well.
constexpr const char* MAIN_MENU = "MenuScene/MainMenu";
constexpr const char* PAUSE_MENU = "MenuScene/PauseMenu";
constexpr const char* POPUP = "Popups/PopupMessageManager/PopupMessagePanel";
constexpr const char* RESULTS = "Overlay/MiniGamePanel/GameOverPanel";
constexpr const char* OPTIONS = "Overlay/MiniGamePanel/OptionsPanel";
constexpr const char* MARKET = "MenuScene/Market";
constexpr const char* PURCHASE = "MenuScene/Market/Purchase";
constexpr const char* WEAPONS = "WeaponsPanel/WeaponsPanel";
constexpr const char* WEAPON_CARD = "WeaponsPanel/WeaponsPanel/WeaponDetailPanel";

// Runs every test in a fresh GameWorld that begins on the main menu. Two different questions are
// asked of it: shown() tells whether a screen is visible, top() which one the way back will act
// on. A covered screen can still be visible without being on top.
class Screens : public ::testing::Test {
  protected:
    GameWorld g;
    // Calls the application directly instead of feeding a key, so these tests do not depend on key
    // bindings. The frame afterwards lets the change settle before anything is checked.
    void back() {
        g.game.app->goBack();
        g.frames(1);
    }
    bool shown(const char* path) const { return g.object(path)->activeInHierarchy(); }
    engine::GameObject* top() const { return g.game.screens->top(); }
    // Goes through the menu button as a player would, then steps a frame so that the tests begin
    // with a game already under way.
    void startSurvival() {
        g.click("MenuScene/MainMenu/Survival");
        g.frames(1);
    }
};

}  // namespace

// The main menu is the bottom of the stack, so going back from it has nowhere to lead and asks
// instead. The second back then acts on the question, which is now on top, and counts as No.
TEST_F(Screens, BackFromTheMainMenuAsksBeforeQuittingAndBackAgainStays) {
    EXPECT_EQ(top(), g.object(MAIN_MENU));
    back();
    ASSERT_TRUE(shown(POPUP));
    EXPECT_EQ(g.game.popups->message->text, "Are you sure you want to Quit?");
    back();
    EXPECT_FALSE(shown(POPUP));
    EXPECT_TRUE(shown(MAIN_MENU));
    // The popup closes after a Yes as well, so its absence alone is not enough; this check tells
    // the two answers apart.
    EXPECT_FALSE(engine::Application::quitRequested());
}

// The same call does two opposite things here, depending on the stack: with nothing on it back
// means pause, with the pause menu on top it means resume.
TEST_F(Screens, BackPausesARunningGameAndResumesIt) {
    startSurvival();
    EXPECT_TRUE(g.game.screens->empty()) << "the game itself is in front";
    back();
    EXPECT_TRUE(shown(PAUSE_MENU));
    // Pausing is done through the world's time scale, 0 for stopped and 1 for normal speed. Both
    // are set values and not computed ones, so exact comparison is fine.
    EXPECT_EQ(g.world.timeScale(), 0.0);
    back();
    EXPECT_FALSE(shown(PAUSE_MENU));
    EXPECT_EQ(g.world.timeScale(), 1.0);
    EXPECT_TRUE(g.game.gameScene->activeInHierarchy());
}

// Two screens lie over the game here, the question on top of the pause menu. One back must take
// away just the question; if it also closed the menu, the game would run on unasked.
TEST_F(Screens, BackFromTheLeaveQuestionAnswersNoAndKeepsTheGamePaused) {
    startSurvival();
    back();
    g.click("MenuScene/PauseMenu/ReturnMainMenu");
    ASSERT_TRUE(shown(POPUP));
    back();
    EXPECT_FALSE(shown(POPUP));
    EXPECT_TRUE(shown(PAUSE_MENU));
    EXPECT_EQ(g.world.timeScale(), 0.0);
    // Reads the scene's own flag, so the check is about whether leaving switched the game scene
    // off, whatever its parents are doing.
    EXPECT_TRUE(g.game.gameScene->activeSelf()) << "No must not leave the game";
}

TEST_F(Screens, BackFromTheResultsLeavesThemForTheMainMenu) {
    startSurvival();
    // A survivor starts with 100 health, so a hit of 1000 ends the game at once.
    g.game.survivor.health->hitPlayer(1000.0f);
    // The results appear six seconds after the fall; the seventh is a margin. Shortening this wait
    // makes the ASSERT below fail.
    g.seconds(7.0);
    ASSERT_TRUE(shown(RESULTS));
    EXPECT_EQ(top(), g.object(RESULTS));
    back();
    EXPECT_FALSE(shown(RESULTS));
    EXPECT_TRUE(shown(MAIN_MENU));
}

TEST_F(Screens, BackFromTheOptionsClosesThem) {
    // Opens the options straight from the main menu, so closing them has to bring that menu back
    // and not a paused game.
    g.game.app->openOptionsMenu();
    g.frames(1);
    ASSERT_TRUE(shown(OPTIONS));
    back();
    EXPECT_FALSE(shown(OPTIONS));
    EXPECT_TRUE(shown(MAIN_MENU));
}

// A message has no No to fall back on, so back must run its callback instead of merely hiding it.
// Otherwise code waiting for the answer would wait forever.
TEST_F(Screens, BackFromAMessageInAGameIsItsOk) {
    progress::GameData::loadedGame->updateLevelScore(progress::GameLevel::SURVIVAL, 0, 10, 5, 1,
                                                     0.5f);
    startSurvival();
    int answered = 0;
    // The callback writes to a local by reference, so it has to run before the test ends; the
    // back() below makes that happen.
    g.game.popups->showInformationMessage("A message", [&answered] { ++answered; });
    back();
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(shown(POPUP));
    EXPECT_EQ(g.world.timeScale(), 1.0) << "back answered the message, it did not pause";
}

// Goes through three situations in one world, each starting from the state the one before left
// behind, so their order matters. In each of them pauseGame() must leave both the pause menu
// hidden and the time running.
TEST_F(Screens, PauseOutsideAGameDoesNothing) {
    // On the main menu, as Escape, Start or leaving the window would.
    g.game.app->pauseGame();
    g.frames(1);
    EXPECT_EQ(g.world.timeScale(), 1.0);
    EXPECT_TRUE(shown(MAIN_MENU));
    EXPECT_FALSE(shown(PAUSE_MENU));

    // After a game left from the pause menu.
    startSurvival();
    // Leaving a game takes three steps: pause, ask to return, answer Yes. This ends a game that
    // really ran, which a flag left over from it could still make look pausable.
    back();
    g.click("MenuScene/PauseMenu/ReturnMainMenu");
    g.click("Popups/PopupMessageManager/PopupMessagePanel/Box/YesNo/Yes");
    g.frames(1);
    ASSERT_TRUE(shown(MAIN_MENU));
    g.game.app->pauseGame();
    g.frames(1);
    EXPECT_FALSE(shown(PAUSE_MENU));
    EXPECT_TRUE(shown(MAIN_MENU));

    // On the results of a finished game.
    startSurvival();
    // Unlike the second case, this game ended by itself and its results are still on screen when
    // the pause is asked for.
    g.game.survivor.health->hitPlayer(1000.0f);
    g.seconds(7.0);
    g.game.app->pauseGame();
    g.frames(1);
    EXPECT_FALSE(shown(PAUSE_MENU));
    // A hidden pause menu is not proof enough: time stopped with no menu to resume from would
    // leave the results frozen.
    EXPECT_EQ(g.world.timeScale(), 1.0);
}

// The purchase dialog is a child of the market in the scene, yet a stack entry of its own. Back
// must therefore peel off one layer at a time, first the dialog, then the market.
TEST_F(Screens, BackLeavesThePurchaseDialogThenTheMarket) {
    g.click("MenuScene/MainMenu/Market");
    g.frames(1);
    // Checks each screen on the way in with an ASSERT, since the backs below would act on the
    // wrong screen if one had not opened.
    ASSERT_EQ(top(), g.object(MARKET));
    g.click("MenuScene/Market/WeaponsTab/Items/AK47");
    g.frames(1);
    ASSERT_EQ(top(), g.object(PURCHASE));
    back();
    EXPECT_FALSE(shown(PURCHASE));
    EXPECT_EQ(top(), g.object(MARKET));
    back();
    EXPECT_FALSE(shown(MARKET));
    EXPECT_EQ(top(), g.object(MAIN_MENU));
}

// The same layered way back as in the market. Opening with NONE lands on the list itself, so the
// card has to come from a click on a weapon.
TEST_F(Screens, BackLeavesTheWeaponCardThenTheWeaponsPanel) {
    g.game.app->openWeaponPanel(progress::WeaponType::NONE);
    g.frames(1);
    ASSERT_EQ(top(), g.object(WEAPONS));
    g.click("WeaponsPanel/WeaponsPanel/PISTOL");
    g.frames(1);
    ASSERT_EQ(top(), g.object(WEAPON_CARD));
    back();
    EXPECT_FALSE(shown(WEAPON_CARD));
    EXPECT_EQ(top(), g.object(WEAPONS));
    back();
    EXPECT_FALSE(shown(WEAPONS));
    EXPECT_EQ(top(), g.object(MAIN_MENU));
}

// Starts a game past an open screen instead of closing it first. The stack must be emptied by the
// start, or the first back in the game would act on the market and not pause.
TEST_F(Screens, StartingAGameClosesTheMarket) {
    g.click("MenuScene/MainMenu/Market");
    g.game.app->startSurvivalGame();
    g.frames(1);
    EXPECT_TRUE(g.game.screens->empty());
    // Returning to the menu must not bring the market back, which would happen if the start had
    // covered it and not closed it.
    g.game.app->openMainMenu();
    EXPECT_FALSE(shown(MARKET));
}

// A reference the scene forgot is logged and what needed it skipped (debug builds assert).
TEST(SceneWiring, AnApplicationControllerWithoutItsScreensSkipsEveryOperation) {
#ifdef NDEBUG
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zerathon-wiring-" + std::to_string(getpid()));
    startNewApplicationRun(dir);
    engine::World world(1);
    engine::GameObject* object = world.createObject("AppController");
    // Adds the component bare, with none of its references assigned, so each call below meets
    // missing screens. Getting through the list without a crash is most of what is tested.
    auto* app = object->addComponent<AppController>();
    world.step(GameWorld::FRAME);  // the start-up opens the main menu: skipped
    app->startSurvivalGame();
    app->startEpisodeGame(progress::GameLevel::EPISODE2, 1);
    app->pauseGame();
    app->goBack();
    app->openOptionsMenu();
    app->openMarketMenu();
    app->openWeaponPanel(progress::WeaponType::AK47);
    app->openMainMenu();
    world.step(GameWorld::FRAME);
    // Two of the calls above ask for a game to start. Both must have been skipped whole, not
    // leaving the controller in the belief that a game runs.
    EXPECT_FALSE(app->isGameRunning());
    std::filesystem::remove_all(dir);
#else
    // Marks the test as skipped rather than passed, so a debug run does not claim to have covered
    // it.
    GTEST_SKIP() << "debug builds stop at the assert";
#endif
}

// The game has to remember its mode past its own end. Survival alone could pass by being a
// default, so a mission's third part is replayed afterwards.
TEST_F(Screens, PlayAgainStartsTheSameModeFromTheResults) {
    startSurvival();
    g.seconds(3.0);
    // One more than the current health is deadly even if enemies have already done damage in the
    // three seconds before.
    g.game.survivor.health->hitPlayer(g.game.survivor.health->currentHealth + 1);
    g.seconds(7.0);
    ASSERT_TRUE(shown(RESULTS));
    g.click("Overlay/MiniGamePanel/GameOverPanel/PlayAgain");
    g.frames(1);
    EXPECT_FALSE(shown(RESULTS));
    EXPECT_TRUE(g.game.gameScene->activeInHierarchy());
    EXPECT_TRUE(g.game.app->isGameRunning());
    EXPECT_EQ(g.game.gameController->currentGameLevel, progress::GameLevel::SURVIVAL);
    // A replay begins from nothing: a score carried over from the finished game would show here.
    EXPECT_EQ(g.game.gameController->score, 0);
    EXPECT_TRUE(g.game.screens->empty());

    // A mission is played again as the same mission.
    g.game.app->startEpisodeGame(progress::GameLevel::EPISODE2, 3);
    g.frames(1);
    g.game.survivor.health->hitPlayer(g.game.survivor.health->currentHealth + 1);
    g.seconds(7.0);
    ASSERT_TRUE(shown(RESULTS));
    g.click("Overlay/MiniGamePanel/GameOverPanel/PlayAgain");
    g.frames(1);
    EXPECT_TRUE(g.game.app->isGameRunning());
    EXPECT_EQ(g.game.gameController->currentGameLevel, progress::GameLevel::EPISODE2);
    // Part 3 is chosen because a replay that fell back to the first part of the episode would
    // still pass the level check above.
    EXPECT_EQ(g.game.gameController->currentGameLevelPart, 3);
}

// Recounts by hand what should be within range and compares that with the radar's own figures, so
// the test holds for whatever the random spawning produced.
TEST_F(Screens, TheRadarShowsTheEnemiesAndNestsWithinItsRange) {
    startSurvival();
    // Keeps the survivor standing through twenty seconds of attacks; a fall would end the game
    // before the radar is read.
    g.game.survivor.health->currentHealth = 100000000;
    g.seconds(20.0);
    auto* radar = g.game.gameController->radar->getComponent<RadarDisplay>();
    ASSERT_NE(radar, nullptr);
    const engine::Vector3 me = g.game.player->transform().position();
    int enemies = 0, nests = 0;
    for (const auto& child : g.game.playfield->children()) {
        const engine::Vector3 d = child->transform().position() - me;
        // Distance is measured flat on the ground, without height: a child 3 aside and 4 ahead is
        // 5 away however high it stands. One exactly at the range still counts.
        if (glm::length(engine::Vector2{d.x, d.z}) > radar->range) continue;
        // A fallen enemy can still be a child of the playfield, so being present is not enough; it
        // must also be alive.
        if (const auto* e = child->getComponent<EnemyController>(); e && e->isAlive) ++enemies;
        if (const auto* n = child->getComponent<EnemyHubController>(); n && n->isAlive) ++nests;
    }
    // Guards against an empty result: with nothing in range, the comparisons below would pass as 0
    // equals 0.
    ASSERT_GT(enemies + nests, 0) << "nothing near to show";
    // The radar has a fixed number of enemy marks, so a crowd is capped at ENEMY_MARKS. Nests are
    // expected in full, without a cap.
    EXPECT_EQ(radar->shownEnemies(), std::min(enemies, RadarDisplay::ENEMY_MARKS));
    EXPECT_EQ(radar->shownNests(), nests);
}
