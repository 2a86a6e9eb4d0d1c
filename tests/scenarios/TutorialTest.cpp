// The tutorial's chain through the real scene: the story, the three instruction panels and their
// watches, the two spiders, the nest and the one-time reward.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/AppController.h"
#include "app/GameController.h"
#include "app/PopupMessageManager.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHubController.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRectFinger.h"
#include "engine/ui/Text.h"
#include "player/PlayerShoot.h"
#include "progress/GameData.h"
#include "scenarios/Episode1TutorialGame.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;

namespace {

constexpr const char* OK = "Popups/PopupMessageManager/PopupMessagePanel/Box/Ok/OK";
// A check a frame: a 0.01 s wait ends at the next 1/60 s frame.
constexpr double MOVEMENT_WATCH_SECONDS = Episode1TutorialGame::MOVEMENT_CHECKS / 60.0;
constexpr double FIRING_WATCH_SECONDS = Episode1TutorialGame::FIRING_CHECKS / 60.0;

// The to...Panel helpers build on each other, and each leaves its panel open and not yet pressed.
// A failed ASSERT inside a helper returns from that helper only; the calling test carries on.
class Tutorial : public ::testing::Test {
  protected:
    GameWorld g;
    engine::ScrollRectFinger finger{-901};

    // The cast is unchecked, so call this only while the episode 1 tutorial is the running
    // scenario.
    Episode1TutorialGame& tutorial() const {
        return static_cast<Episode1TutorialGame&>(*g.game.gameController->scenario);
    }
    // Gives the popup's text whether or not the popup is on screen, so tests that care about that
    // ask popupShown as well.
    std::string message() const { return g.game.popups->message->text; }
    bool popupShown() const { return g.game.popups->popupMessagePanelCanvas->activeInHierarchy(); }
    // Null while no instruction panel waits for a press.
    engine::GameObject* panel() const { return tutorial().tutorialInProgress; }
    std::string panelName() const { return panel() != nullptr ? panel()->name() : "none"; }
    // Checks for the panel first, since the button is looked up through it. The frame afterwards
    // lets the press take effect before the test looks again.
    void pressPanel() {
        ASSERT_NE(panel(), nullptr);
        ASSERT_TRUE(panel()->getComponentInChildren<engine::Button>()->click());
        g.frames(1);
    }
    void ok() {
        g.click(OK);
        g.frames(1);
    }
    // The finger is set again before every frame, as a resting finger would be: 0.5 s makes 30
    // frames. The frame after the lift lets the game see the release, so the next hold starts from
    // a free finger.
    void hold(engine::ScrollRect* frame, engine::Vector2 value, double seconds) {
        auto& events = g.world.system<engine::EventSystem>();
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            finger.hold(events, *frame, value);
            g.frames(1);
        }
        finger.lift(events);
        g.frames(1);
    }
    // From the start to the movement panel.
    void toMovementPanel() {
        g.game.app->startEpisodeGame(progress::GameLevel::EPISODE1, 1);
        // The story comes 3 s after the start; the extra 0.1 s absorbs frame rounding.
        g.seconds(3.1);
        ASSERT_TRUE(popupShown());
        EXPECT_EQ(message(), Episode1TutorialGame::STORY);
        ok();
        EXPECT_EQ(
            message(),
            "Before starting our journey\n Let's first learn how to move and\nhow to fire...");
        ok();
        ASSERT_EQ(panelName(), "TutorialMovement");
    }
    void toFiringPanel() {
        toMovementPanel();
        pressPanel();
        hold(g.game.survivor.movementFrame, {1.0f, 0.0f}, 0.5);
        g.seconds(2.1);
        ASSERT_EQ(panelName(), "TutorialShot");
    }
    void toReloadPanel() {
        toFiringPanel();
        pressPanel();
        hold(g.game.survivor.aimFrame, {0.0f, 1.0f}, 3.0);  // five pistol shots
        // The firing step needs an empty magazine, so a miscounted shot is reported here rather
        // than as a missing panel.
        ASSERT_EQ(g.game.survivor.shoot->numOfBullets, 0);
        g.seconds(1.1);
        ASSERT_EQ(panelName(), "TutorialReload");
    }
    std::vector<std::shared_ptr<EnemyController>> enemies() const {
        std::vector<EnemyController*> found;
        g.game.playfield->getComponentsInChildren(found);
        std::vector<std::shared_ptr<EnemyController>> alive;
        for (EnemyController* e : found) {
            // Dead enemies stay in the hierarchy for a time, so they are left out to make the
            // counts mean living ones.
            if (e->isAlive) alive.push_back(engine::sharedFrom(e));
        }
        return alive;
    }
    void killAll() {
        // The list is complete before the first hit and owns its enemies, so hits that change the
        // playfield cannot disturb the loop.
        for (const auto& e : enemies())
            e->takeHit(100000);
        g.seconds(0.1);
    }
};

}  // namespace

TEST_F(Tutorial, ANewPlayerIsTakenThroughEveryStepAndRewardedOnce) {
    toReloadPanel();
    pressPanel();
    g.game.survivor.reloadButton->click();
    // The message comes 3 s after a check finds the magazine refilled, which leaves 0.3 s for the
    // reload itself.
    g.seconds(3.3);
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(message(),
              "Excellent!!!\nNow let's try killing a small spider.\nFor this time, it is moving "
              "very slowly...");
    ok();
    ASSERT_EQ(enemies().size(), 1u);
    EXPECT_FLOAT_EQ(enemies()[0]->enemySpeed, Episode1TutorialGame::SPIDER_SPEED);
    killAll();
    g.seconds(1.1);
    EXPECT_EQ(message(),
              "Good!\nYou learn how to kill an insect.\nLet's try a bigger one. This time you "
              "should hit more to kill it.");
    ok();
    ASSERT_EQ(enemies().size(), 1u);
    killAll();
    g.seconds(1.1);
    ok();  // "Perfect!..."
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // opening words and ignores the rest of the message.
    EXPECT_EQ(message().rfind("Before finishing, one more task is waiting for you...", 0), 0u);
    // Read before the message is closed, because the nest appears relative to where the survivor
    // stands then.
    const engine::Vector3 survivorAt = g.game.player->transform().position();
    ok();
    std::vector<EnemyHubController*> nests;
    g.game.playfield->getComponentsInChildren(nests);
    ASSERT_EQ(nests.size(), 1u);
    const engine::Vector3 offset = nests[0]->transform().position() - survivorAt;
    EXPECT_NEAR(offset.x, -16.0f, 1e-3f);
    EXPECT_NEAR(offset.z, 16.0f, 1e-3f);
    EXPECT_FLOAT_EQ(nests[0]->extraEnemySpeed, -1.0f);
    // Owned by the test, since the raw pointer is not to be relied on over the 12 s that follow.
    auto nest = engine::sharedFrom(nests[0]);
    g.seconds(12.0);  // let it breed
    // The nest goes before its brood; killed the other way round, it could breed again after the
    // sweep and keep the step open.
    nest->takeHit(100000);
    g.seconds(5.0);
    killAll();
    g.seconds(1.2);
    EXPECT_EQ(message(), "Excellent!!!\nYou have done good job here");
    // Both purses are noted before the last message is closed: the gold of this game, and the
    // profile's own, which does not yet include it.
    const int goldBefore = g.game.gameController->numOfGold;
    const int walletGold = progress::GameData::loadedGame->numOfGold;
    const int walletCrystals = progress::GameData::loadedGame->numOfCrystal;
    ok();
    g.seconds(3.0);  // "Mission Completed..." fades, then a second
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(message(),
              "Congratulation!!!\nYou have finished the tutorial.\n For one time, you will get a "
              "reward of additional 1000 coins and 10 crystals.");
    // The reward goes to this game's gold first and reaches the profile when the message is
    // closed. With 50 in the profile and 30 collected, the game holds 1030 here and the profile
    // ends at 1080.
    EXPECT_EQ(g.game.gameController->numOfGold, goldBefore + 1000);
    ok();
    const auto& profile = *progress::GameData::loadedGame;
    EXPECT_EQ(profile.achievements->level, progress::GameLevel::EPISODE2);
    EXPECT_EQ(profile.achievements->levelPart, 1);
    EXPECT_EQ(profile.numOfGold, walletGold + goldBefore + 1000);
    EXPECT_EQ(profile.numOfCrystal, walletCrystals + g.game.gameController->numOfCrystal);
    // At least, not exactly, since crystals picked up during the game count as well.
    EXPECT_GE(g.game.gameController->numOfCrystal, 10);
    EXPECT_TRUE(g.object("Overlay/MiniGamePanel/GameOverPanel")->activeInHierarchy());
}

TEST_F(Tutorial, ThePanelComesBackWhenThePlayerDidNotDoItInTime) {
    toMovementPanel();
    pressPanel();
    EXPECT_EQ(panel(), nullptr);
    // Looks 0.2 s before the watch ends, and the next wait goes to about 0.2 s after it, so giving
    // up too early and too late both fail.
    g.seconds(MOVEMENT_WATCH_SECONDS - 0.2);
    EXPECT_EQ(panel(), nullptr) << "the movement watch gave up early";
    g.seconds(0.4);
    ASSERT_EQ(panelName(), "TutorialMovement");

    // Firing four of the five bullets never completes the firing step.
    pressPanel();
    hold(g.game.survivor.movementFrame, {1.0f, 0.0f}, 0.3);
    g.seconds(2.1);
    ASSERT_EQ(panelName(), "TutorialShot");
    g.game.survivor.shoot->numOfBullets = 1;  // as after four shots
    pressPanel();
    // Nobody fires during this watch, so one bullet remains, the step stays incomplete and the
    // panel returns.
    g.seconds(FIRING_WATCH_SECONDS + 0.3);
    EXPECT_EQ(panelName(), "TutorialShot");
}

TEST_F(Tutorial, AMagazineAlreadyRefilledPassesTheReloadWatchAtOnce) {
    toReloadPanel();
    g.game.survivor.shoot->numOfBullets = 5;
    pressPanel();
    // Checks just under and just over 3 s from the press; a watch that passed later than its first
    // check would miss the second.
    g.seconds(2.9);
    EXPECT_FALSE(popupShown());
    g.seconds(0.2);
    EXPECT_TRUE(popupShown()) << "the small-spider message follows 3 s after the first check";
}

TEST_F(Tutorial, APanelButtonPressedTwiceStartsOneWatch) {
    toMovementPanel();
    // Fetched once, because panel() no longer returns the panel after the first click. No frame
    // runs between the clicks, so both fall in the same one.
    engine::Button* button = panel()->getComponentInChildren<engine::Button>();
    button->click();
    button->click();  // mouse and key at once
    g.seconds(MOVEMENT_WATCH_SECONDS + 0.3);
    ASSERT_EQ(panelName(), "TutorialMovement");
    std::vector<engine::Button*> buttons;
    g.game.playfield->getComponentsInChildren(buttons);
    // Each shown panel brings one button, so a second watch would make this 2.
    EXPECT_EQ(buttons.size(), 1u) << "two watches showed two panels";
}

TEST_F(Tutorial, AReplayGivesNoRewardAndLeavesTheProgress) {
    progress::GameData::loadedGame->achievements->level = progress::GameLevel::EPISODE3;
    g.game.app->startEpisodeGame(progress::GameLevel::EPISODE1, 1);
    g.frames(1);
    auto& t = tutorial();
    // Starts the closing routine directly, without playing through the steps.
    t.startRoutine(t.waitAndFinishGame());
    g.seconds(1.1);
    EXPECT_EQ(message(), "Congratulation!!!\nYou have finished the tutorial.");
    EXPECT_EQ(g.game.gameController->numOfGold, 0);
    ok();
    EXPECT_EQ(progress::GameData::loadedGame->achievements->level, progress::GameLevel::EPISODE3);
}

TEST_F(Tutorial, LeavingFromThePauseMenuEndsTheChain) {
    g.game.app->startEpisodeGame(progress::GameLevel::EPISODE1, 1);
    g.seconds(1.0);  // the story is 2 s away
    g.click("GameScene/Display/TopBar/Pause");
    g.click("MenuScene/PauseMenu/ReturnMainMenu");
    g.click("Popups/PopupMessageManager/PopupMessagePanel/Box/YesNo/Yes");
    g.click("MenuScene/MainMenu/Survival");
    // Longer than the 2 s the story still had to wait. The question answered with Yes used the
    // same popup panel, so the check also needs that one to be closed.
    g.seconds(5.0);
    EXPECT_FALSE(popupShown()) << "the left tutorial's story reached the next game";
}
