/*
 * Keeps a table of named starting points, each with a function that drives a built GameContent to
 * one screen through its controllers; findStartScreen looks a name up in it. Most entries act at
 * once. The pause and rewarded-video entries also start a routine, because the state they act on
 * comes only after the game has run on.
 */
#include "content/StartScreens.h"

#include "ads/AdsPanelManager.h"
#include "app/AppController.h"
#include "app/LeaderboardsController.h"
#include "app/MenuController.h"
#include "app/OptionsManager.h"
#include "engine/ui/Button.h"
#include "map/EpisodeMenuController.h"
#include "player/PlayerHealth.h"
#include "player/PlayerShoot.h"
#include "progress/GameData.h"

namespace content {

namespace {
constexpr double OFFER_CHECK_SECONDS = 0.1;

// A survival game whose survivor falls at once: its results follow the death.
void loseSurvivalGame(GameContent& g) {
    g.app->startSurvivalGame();
    // One more than the current health, so that the single hit exceeds it: at 100 the hit is 101.
    g.survivor.health->hitPlayer(g.survivor.health->currentHealth + 1);
}

// Pauses the game that has just started once the nests and first spiders are out.
engine::Routine pauseAfterASecond(AppController* app) {
    co_await engine::waitSeconds(1.0);
    app->pauseGame();
}

// Presses the offer window's watch button as soon as the window is open.
engine::Routine watchWhenOffered(AdsPanelManager* panel) {
    // The window need not be open when the routine starts, so it is checked every 0.1 seconds;
    // while it stays closed the routine keeps waiting, without a time limit.
    while (!panel->adsView->activeSelf())
        co_await engine::waitSeconds(OFFER_CHECK_SECONDS);
    panel->watchVideoClicked();
}
}  // namespace

const std::vector<StartScreen>& startScreens() {
    // Built once, on the first call, and kept until the program ends, so the pointers
    // findStartScreen returns stay valid.
    static const std::vector<StartScreen> screens = {
        {"survival", "a survival game", [](GameContent& g) { g.app->startSurvivalGame(); }},
        {"pause", "a survival game paused after a second of play: the pause menu over it",
         [](GameContent& g) {
             g.app->startSurvivalGame();
             // The routine runs on the application controller; the entry itself returns without
             // waiting, and the pause follows a second later.
             g.app->startRoutine(pauseAfterASecond(g.app));
         }},
        {"empty-magazine", "a survival game with the magazine emptied: the prompt to reload",
         [](GameContent& g) {
             g.app->startSurvivalGame();
             // Emptied after the start, so that it applies to the game just begun.
             g.survivor.shoot->numOfBullets = 0;
         }},
        {"tutorial", "the tutorial mission",
         [](GameContent& g) { g.app->startEpisodeGame(progress::GameLevel::EPISODE1, 1); }},
        {"market", "the weapons market", [](GameContent& g) { g.app->openMarketMenu(); }},
        {"weapons", "the weapons panel",
         [](GameContent& g) { g.app->openWeaponPanel(progress::WeaponType::NONE); }},
        {"leaderboards", "the leaderboards screen",
         [](GameContent& g) { g.leaderboards->showLeaderBoards(); }},
        {"results", "a survival game lost at once: its results and the double-gold offer",
         loseSurvivalGame},
        {"rewarded-video", "the same results with the double-gold video playing",
         [](GameContent& g) {
             loseSurvivalGame(g);
             // The game is lost first, since the offer this routine waits for belongs to its
             // results.
             g.adsPanel->startRoutine(watchWhenOffered(g.adsPanel));
         }},
        {"map", "the episode map", [](GameContent& g) { g.app->openEpisodeMenu(); }},
        {"board", "the mission board of the reached episode",
         [](GameContent& g) {
             g.app->openEpisodeMenu();
             // The episode comes from the loaded profile, so a profile with achievements must
             // exist by now.
             g.episodeMenu->onEpisodeClicked(progress::GameData::loadedGame->achievements->level);
         }},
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
        // The name must match exactly, including case; an unknown one ends in null, which the
        // caller has to handle.
        if (screen.name == name) return &screen;
    }
    return nullptr;
}

}  // namespace content
