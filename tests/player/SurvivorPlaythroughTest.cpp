// One whole game of the survivor, as a player plays it: walk, turn, fire the pistol through
// its magazine, reload with the button, take bites until death, and the game's end.
#include <gtest/gtest.h>

#include "app/GameController.h"
#include "app/MiniGamePanelController.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "player/PlayerShoot.h"
#include "player/SurvivorGame.h"

TEST(SurvivorPlaythrough, WalksFiresReloadsDiesAndTheGameEnds) {
    test::SurvivorGame game;
    game.startGame();
    PlayerShoot& shoot = *game.parts.shoot;
    PlayerHealth& health = *game.parts.health;
    const engine::Animator& anim = *game.parts.survivor->getComponent<engine::Animator>();

    game.aimStick({1.0f, 0.0f});   // turn east and fire
    game.moveStick({0.0f, 1.0f});  // while walking north: a sideways walk
    game.run(1.0);
    EXPECT_GT(game.parts.survivor->transform().position().z, 3.5f);
    EXPECT_EQ(anim.currentStateName(), "runLeft");
    EXPECT_NEAR(game.parts.survivor->transform().forward().x, 1.0f, 1e-3f);

    game.run(4.0);
    EXPECT_EQ(shoot.numOfBullets, 0);
    EXPECT_EQ(game.controller->numOfShots, 12);
    game.releaseAim();
    ASSERT_TRUE(game.parts.reloadButton->click());
    EXPECT_TRUE(shoot.isReloading);
    ASSERT_TRUE(game.runUntil([&] { return !shoot.isReloading; }, 2.5));
    EXPECT_EQ(shoot.numOfBullets, 12);

    game.releaseMove();
    for (int bite = 0; bite < 6; ++bite) {
        health.hitPlayer(20);
        game.run(0.5);
    }
    EXPECT_EQ(health.currentHealth, -20);
    EXPECT_FALSE(game.parts.controller->isAlive);
    EXPECT_FALSE(game.panels->miniPanelCanvas->activeSelf());
    game.run(5.0);
    EXPECT_FALSE(game.panels->miniPanelCanvas->activeSelf()) << "not before 6 seconds";
    game.run(0.6);
    EXPECT_TRUE(game.panels->miniPanelCanvas->activeSelf()) << "the results are shown";
    EXPECT_FALSE(game.controller->isGameInPlayMode());
}
