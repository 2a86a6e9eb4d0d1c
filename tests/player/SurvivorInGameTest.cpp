// The survivor in the real game scene, started from the main menu as a player starts it.
#include <gtest/gtest.h>

#include "app/GameController.h"
#include "app/MiniGamePanelController.h"
#include "engine/animation/Animator.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "player/PlayerShoot.h"
#include "support/GameWorld.h"

namespace {

// Puts a finger on a joystick's frame and pushes the knob to `value`.
void push(engine::EventSystem& events, int64_t finger, const engine::ScrollRect* frame,
          engine::Vector2 value) {
    // The measurements come from the laid-out screen rects, so the same push works whatever the
    // size of the frame or its knob.
    const engine::Rect view = frame->viewport()->screenRect();
    const engine::Rect knob = frame->content()->screenRect();
    events.pointerDown(finger, view.center());
    // At full deflection a centred knob travels half of what the frame has left over on that axis.
    // In a frame 200 wide with a knob 80 wide, a value of 1 moves the finger (200 - 80) * 0.5 = 60
    // from the centre.
    events.pointerMove(finger, view.center() + value * (view.size() - knob.size()) * 0.5f);
}

}  // namespace

TEST(SurvivorInGame, WalksFiresReloadsDiesAndTheResultsFollowSixSecondsLater) {
    testing_support::GameWorld g;
    g.click("MenuScene/MainMenu/Survival");
    g.frames(2);
    const SurvivorParts& survivor = g.game.survivor;
    auto& events = g.world.system<engine::EventSystem>();
    const engine::Vector3 start = survivor.survivor->transform().position();

    push(events, 1, survivor.movementFrame, {1.0f, 0.0f});
    push(events, 2, survivor.aimFrame, {0.0f, 1.0f});
    g.seconds(2.0);
    // Two seconds of walking should cover 2 * 6 * 0.7 = 8.4 units along x.
    EXPECT_NEAR(survivor.survivor->transform().position().x - start.x, 2.0f * 6.0f * 0.7f, 0.1f);
    EXPECT_EQ(survivor.survivor->getComponent<engine::Animator>()->currentStateName(), "runRight");
    // The count is read from the controller, so the magazine check holds for any number of shots
    // fired: after 5 shots, 7 rounds must be left.
    const int fired = g.game.gameController->numOfShots;
    EXPECT_GE(fired, 5);
    EXPECT_EQ(survivor.shoot->numOfBullets, 12 - fired);

    // Lifting the aim finger first keeps new shots from lowering the refilled magazine. The
    // walking finger stays down.
    events.pointerUp(2, survivor.aimFrame->viewport()->screenRect().center());
    g.click("GameScene/Display/ReloadButton");
    EXPECT_TRUE(survivor.shoot->isReloading);
    g.seconds(2.2);
    EXPECT_FALSE(survivor.shoot->isReloading);
    EXPECT_EQ(survivor.shoot->numOfBullets, 12);

    // One point more than the current health leaves -1, so a single hit kills whatever the health
    // was.
    survivor.health->hitPlayer(survivor.health->currentHealth + 1);
    EXPECT_FALSE(survivor.controller->isAlive);
    // 5.9 seconds and then 0.2 more bracket the six-second delay.
    g.seconds(5.9);
    EXPECT_FALSE(g.game.panels->gameOverPanel->activeInHierarchy());
    g.seconds(0.2);
    EXPECT_TRUE(g.game.panels->gameOverPanel->activeInHierarchy()) << "the results are shown";
}
