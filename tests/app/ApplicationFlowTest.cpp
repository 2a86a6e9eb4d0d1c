// The application's screens through the real scene: start-up, starting, pausing, resuming and
// leaving games, finishing one into the profile and the results panel.
#include <gtest/gtest.h>

#include "app/AppController.h"
#include "app/GameController.h"
#include "app/GameOverManager.h"
#include "app/MenuController.h"
#include "app/PopupMessageManager.h"
#include "app/SceneObjectCleaner.h"
#include "engine/Log.h"
#include "engine/NumberFormat.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerShoot.h"
#include "progress/GameData.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// Drives the application as a player does, by clicking objects named by their path in the scene,
// and reads the outcome from the scene, the controller and the profile.
class ApplicationFlow : public ::testing::Test {
  protected:
    GameWorld g;
    GameController& controller() { return *g.game.gameController; }
    // True only if the object and all its parents are active, unlike activeSelf, which looks at
    // the object alone.
    bool shown(const std::string& path) { return g.object(path)->activeInHierarchy(); }
};

}  // namespace

TEST_F(ApplicationFlow, StartUpLoadsTheProfileOnceAndShowsTheMainMenu) {
    EXPECT_TRUE(shown("MenuScene/MainMenu"));
    EXPECT_FALSE(shown("MenuScene/PauseMenu"));
    EXPECT_FALSE(g.game.gameScene->activeSelf());
    EXPECT_FALSE(shown("Overlay/MiniGamePanel"));
    ASSERT_NE(progress::GameData::loadedGame, nullptr);
    EXPECT_TRUE(std::filesystem::exists(g.profilePath())) << "a new profile is saved at once";
    EXPECT_FALSE(engine::Log::enabled()) << "the log is off outside debug mode";

    // A second start-up (the controller made again) keeps the profile in use.
    progress::GameData* profile = progress::GameData::loadedGame.get();
    // This value is not saved, so it would be lost if the second start-up read the file again.
    profile->numOfGold = 77;
    progress::GameData::initialize();
    EXPECT_EQ(progress::GameData::loadedGame.get(), profile);
    EXPECT_EQ(progress::GameData::loadedGame->numOfGold, 77);
}

TEST_F(ApplicationFlow, StartingASurvivalGameResetsTheGameAndShowsTheGameScene) {
    // Leftovers of an earlier game, so that the zeros below come from the reset and not from a new
    // controller.
    controller().score = 500;
    controller().numOfShots = 9;
    engine::GameObject* leftover = g.world.createObject("Leftover", g.game.playfield);
    leftover->addComponent<SceneObjectCleaner>();
    // The shared handle keeps the component's memory after the scene has let go of it, so that
    // isDestroyed can still be asked.
    auto keep = engine::sharedFrom(leftover->addComponent<SceneObjectCleaner>());

    g.click("MenuScene/MainMenu/Survival");
    g.frames(1);
    EXPECT_TRUE(g.game.gameScene->activeInHierarchy());
    EXPECT_FALSE(g.game.menuScene->activeSelf());
    EXPECT_EQ(controller().score, 0);
    EXPECT_EQ(controller().numOfShots, 0);
    EXPECT_FLOAT_EQ(controller().gameSpeed, 0.7f);
    EXPECT_EQ(controller().getActiveWeaponType(), progress::WeaponType::PISTOL);
    EXPECT_TRUE(controller().isGameInPlayMode());
    EXPECT_TRUE(keep->isDestroyed()) << "the playfield is cleared";
    EXPECT_EQ(controller().currentGameLevel, progress::GameLevel::SURVIVAL);
}

TEST_F(ApplicationFlow, PauseFreezesTimeAndSwitchesTheGamesCameraAndDisplayOff) {
    g.click("MenuScene/MainMenu/Survival");
    g.seconds(1.0);
    g.click("GameScene/Display/TopBar/Pause");
    const double frozen = g.world.time();
    // Frames go on being stepped during the pause, but with time stopped they add nothing to the
    // world's time.
    g.seconds(2.0);
    EXPECT_DOUBLE_EQ(g.world.time(), frozen);
    EXPECT_TRUE(shown("MenuScene/PauseMenu"));
    EXPECT_FALSE(shown("MenuScene/MainMenu"));
    EXPECT_TRUE(g.game.gameScene->activeSelf()) << "the game scene stays, frozen";
    // The camera's object and the display's canvas are switched off one by one while the game
    // scene itself stays active, and returning has to switch both on again.
    EXPECT_FALSE(g.object("GameScene/Main Camera")->activeSelf());
    EXPECT_EQ(g.game.app->pausedGameCamera(),
              g.object("GameScene/Main Camera")->getComponent<engine::Camera>())
        << "the window shows the frozen game behind the menu through it";
    EXPECT_FALSE(g.object("GameScene/Display")->getComponent<engine::Canvas>()->enabled());

    g.click("MenuScene/PauseMenu/ReturnGame");
    g.frames(1);
    EXPECT_GT(g.world.time(), frozen);
    EXPECT_FALSE(g.game.menuScene->activeSelf());
    EXPECT_TRUE(g.object("GameScene/Main Camera")->activeSelf());
    EXPECT_TRUE(g.object("GameScene/Display")->getComponent<engine::Canvas>()->enabled());
}

TEST_F(ApplicationFlow, PauseDoesNothingWhileTheSurvivorIsDead) {
    g.click("MenuScene/MainMenu/Survival");
    // Set directly, so that the survivor counts as dead without the course of a real death.
    g.game.player->getComponent<PlayerController>()->isAlive = false;
    g.click("GameScene/Display/TopBar/Pause");
    EXPECT_DOUBLE_EQ(g.world.timeScale(), 1.0);
    EXPECT_FALSE(g.game.menuScene->activeSelf());
}

TEST_F(ApplicationFlow, LeavingFromThePauseMenuDiscardsTheGame) {
    // Saving first makes sure that there is a file whose write time can be compared later.
    ASSERT_TRUE(progress::GameData::Save());
    const auto before = std::filesystem::last_write_time(g.profilePath());
    const int goldBefore = progress::GameData::loadedGame->numOfGold;
    g.click("MenuScene/MainMenu/Survival");
    // The gold goes to the running game's counter; it would reach the profile only through
    // finishGame, which leaving skips.
    controller().addGold(50);
    auto marker = engine::sharedFrom(
        g.world.createObject("Drop", g.game.playfield)->addComponent<SceneObjectCleaner>());
    g.click("GameScene/Display/TopBar/Pause");
    g.click("MenuScene/PauseMenu/ReturnMainMenu");
    // Leaving is asked about first: the game goes on existing behind the popup until Yes is
    // clicked.
    EXPECT_TRUE(shown("Popups/PopupMessageManager/PopupMessagePanel"));
    g.click("Popups/PopupMessageManager/PopupMessagePanel/Box/YesNo/Yes");
    g.frames(1);
    EXPECT_TRUE(shown("MenuScene/MainMenu"));
    EXPECT_FALSE(g.game.gameScene->activeSelf());
    EXPECT_DOUBLE_EQ(g.world.timeScale(), 1.0);
    EXPECT_TRUE(marker->isDestroyed());
    EXPECT_EQ(progress::GameData::loadedGame->numOfGold, goldBefore);
    EXPECT_EQ(std::filesystem::last_write_time(g.profilePath()), before) << "nothing saved";

    // Starting again checks what the discarded game might have left behind: its 50 gold and the
    // display switched off by the pause.
    g.click("MenuScene/MainMenu/Survival");
    EXPECT_EQ(controller().numOfGold, 0) << "the next game starts from clean counters";
    EXPECT_TRUE(g.object("GameScene/Display")->getComponent<engine::Canvas>()->enabled())
        << "the display that the pause switched off is on again";
}

// Plays a game with known counters and follows them through finishGame into the profile, the panel
// and the saved file. Kills are counted by calls to addScore and accuracy by hits over shots, so
// the 2 kills and the 3 hits are independent of each other.
TEST_F(ApplicationFlow, AFinishedGameReachesTheProfileAndTheResultsPanel) {
    g.click("MenuScene/MainMenu/Survival");
    // The half second shows that time is cut to whole seconds: 75 in the profile and 01:15 on the
    // panel.
    g.seconds(75.5);
    controller().addScore(120);
    controller().addScore(0);
    controller().addGold(30);
    controller().addCrystal(2);
    for (int i = 0; i < 4; ++i)
        controller().addShot();
    for (int i = 0; i < 3; ++i)
        controller().addHit();
    controller().finishGame();

    const progress::GameData& profile = *progress::GameData::loadedGame;
    EXPECT_EQ(profile.highScore, 120);
    EXPECT_EQ(profile.maxNumOfKill, 2) << "a kill of score 0 still counts";
    EXPECT_EQ(profile.highTime, 75);
    GameOverManager& results = *g.game.results;
    EXPECT_TRUE(shown("Overlay/MiniGamePanel/GameOverPanel"));
    EXPECT_EQ(results.timeText->text, "01:15");
    EXPECT_EQ(results.scoreText->text, "120");
    EXPECT_EQ(results.goldText->text, "30");
    EXPECT_EQ(results.numOfKillsText->text, "2");
    // 3 hits out of 4 shots. The expected text is made by the same number format, so the test does
    // not depend on how a percentage is written locally.
    EXPECT_EQ(results.accuracyText->text, engine::NumberFormat::current().percent(0.75));
    EXPECT_TRUE(results.scoreHigh->enabled());
    EXPECT_TRUE(results.timeHigh->enabled());
    EXPECT_TRUE(results.killsHigh->enabled());
    EXPECT_FALSE(results.isEpisodePlaying);

    // Saved: a fresh load of the file holds the game.
    const int gold = profile.numOfGold;
    // This copy keeps the old profile alive through the load. The reference above stays valid, and
    // the new profile cannot be given the same address, which would spoil the comparison.
    const auto inUse = progress::GameData::loadedGame;
    progress::GameData::Load();
    ASSERT_NE(progress::GameData::loadedGame, inUse);
    EXPECT_EQ(progress::GameData::loadedGame->highScore, 120);
    EXPECT_EQ(progress::GameData::loadedGame->numOfGold, gold);

    g.click("Overlay/MiniGamePanel/GameOverPanel/Continue");
    g.frames(1);
    EXPECT_TRUE(shown("MenuScene/MainMenu"));
    EXPECT_FALSE(shown("Overlay/MiniGamePanel"));
}

// Each mark is decided on its own: 10 points stay below the stored 1000, while the single kill is
// a record.
TEST_F(ApplicationFlow, TheResultsMarksCompareWithTheOverallBests) {
    progress::GameData::loadedGame->highScore = 1000;
    g.click("MenuScene/MainMenu/Survival");
    controller().addScore(10);
    controller().finishGame();
    EXPECT_FALSE(g.game.results->scoreHigh->enabled());
    EXPECT_TRUE(g.game.results->killsHigh->enabled()) << "1 kill beats a fresh profile's 0";
    EXPECT_EQ(g.game.results->accuracyText->text, engine::NumberFormat::current().percent(0.0))
        << "no shot fired: accuracy 0";
}

// A record has to exceed the stored best, so reaching a best of 0 with 0 sets no mark.
TEST_F(ApplicationFlow, AZeroIsNoRecordEvenOnAFreshProfile) {
    g.click("MenuScene/MainMenu/Survival");
    controller().finishGame();  // no score, no kill, under a second
    EXPECT_FALSE(g.game.results->scoreHigh->enabled());
    EXPECT_FALSE(g.game.results->killsHigh->enabled());
    EXPECT_FALSE(g.game.results->timeHigh->enabled());
}

// The volume is changed after the game has started and differs between the two rounds, so a value
// kept from the start of the game or from the first round would fail.
TEST_F(ApplicationFlow, TheRewardSoundPlaysAtTheEffectVolumeOfTheProfileInUse) {
    for (const float volume : {0.25f, 0.6f}) {
        SCOPED_TRACE(volume);
        g.click("MenuScene/MainMenu/Survival");
        progress::GameData::loadedGame->sfxVolume = volume;  // the options changed it
        controller().finishGame();
        EXPECT_FLOAT_EQ(g.game.results->rewardAudio->volume(), volume);
        // Back to the main menu, from which the next round starts its game.
        g.click("Overlay/MiniGamePanel/GameOverPanel/Continue");
        g.frames(1);
    }
}

// Minutes have at least two digits and do not turn into hours: 6000 s is 100:00. The case of 609
// s, 10 minutes and 9 seconds, checks that the seconds keep their leading zero beside two-digit
// minutes.
TEST(GameOverTime, WritesMinutesAndSeconds) {
    const std::pair<int, const char*> cases[] = {
        {0, "00:00"},   {59, "00:59"},  {75, "01:15"},    {545, "09:05"},
        {599, "09:59"}, {600, "10:00"}, {6000, "100:00"}, {609, "10:09"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(GameOverManager::getTimeInMinute(seconds), text) << seconds;
    }
}

// The profile is paid in full at once; only the text on the panel counts up. A player who leaves
// during the count-up therefore loses nothing.
TEST_F(ApplicationFlow, TheDoubleGoldCountUpEndsExactlyAtDouble) {
    g.click("MenuScene/MainMenu/Survival");
    controller().addGold(120);
    controller().finishGame();
    // Read after finishGame, so the difference below is the video's share alone.
    const int goldAfterGame = progress::GameData::loadedGame->numOfGold;
    g.game.results->handleAfterVideoWatch();
    EXPECT_EQ(progress::GameData::loadedGame->numOfGold, goldAfterGame + 120);
    g.seconds(0.45);
    EXPECT_EQ(g.game.results->goldText->text, "120") << "the count-up waits half a second";
    // 0.65 s after the reward the half second of waiting is over and the count is under way; 1.8 s
    // later it must have stopped at exactly 240.
    g.seconds(0.2);
    const int midway = std::stoi(g.game.results->goldText->text);
    EXPECT_GT(midway, 120);
    g.seconds(1.8);
    EXPECT_EQ(g.game.results->goldText->text, "240");
}
