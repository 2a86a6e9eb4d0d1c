// Hit points, the health bar, the damage flash and death.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "player/SurvivorGame.h"

namespace {

struct Game : test::SurvivorGame {
    Game() { startGame(); }
    PlayerHealth& health() { return *parts.health; }
    engine::Image& overlay() { return *parts.damageOverlay; }
    // Frames over `seconds`; answers how often the overlay came on and for how long in all.
    struct Flashes {
        int count = 0;
        double seconds = 0.0;
        double firstAfter = -1.0;  // seconds from the start of watching to the first showing
    };
    Flashes watch(double seconds) {
        Flashes seen;
        // Starting from the overlay's present state keeps a flash already showing from counting as
        // new; its remaining time still goes into seconds.
        bool on = overlay().enabled();
        const double start = world.time();
        for (double t = 0.0; t < seconds; t += FRAME) {
            frame();
            const bool now = overlay().enabled();
            if (now && !on) {
                ++seen.count;
                if (seen.firstAfter < 0.0) seen.firstAfter = world.time() - start;
            }
            // The overlay is read once a frame and a whole frame is credited, so times are exact
            // to about a frame, hence the two-frame tolerances below.
            if (now) seen.seconds += FRAME;
            on = now;
        }
        return seen;
    }
};

}  // namespace

TEST(PlayerHealth, ExactlyZeroIsAliveAndBelowZeroDies) {
    Game game;
    // A new game starts at 100, so this leaves 0, which still counts as alive; one more point
    // gives -1 and death.
    game.health().hitPlayer(100);
    EXPECT_EQ(game.health().currentHealth, 0);
    EXPECT_TRUE(game.parts.controller->isAlive);
    EXPECT_FLOAT_EQ(game.parts.healthBar->fillAmount(), 0.0f);
    game.health().hitPlayer(1);
    EXPECT_EQ(game.health().currentHealth, -1);
    EXPECT_FALSE(game.parts.controller->isAlive);
    EXPECT_FLOAT_EQ(game.parts.healthBar->fillAmount(), 0.0f) << "the bar stops at empty";

    // The killing hit's flash has to end first, so that watch() starts with the overlay off and
    // would count a new one.
    game.run(1.0);
    game.health().hitPlayer(30);
    EXPECT_EQ(game.health().currentHealth, -1) << "a hit after death changes nothing";
    EXPECT_EQ(game.watch(1.0).count, 0) << "and flashes nothing";
}

TEST(PlayerHealth, TheBarShowsTheShareLeft) {
    Game game;
    game.health().hitPlayer(35);
    EXPECT_FLOAT_EQ(game.parts.healthBar->fillAmount(), 0.65f);
    game.startGame();
    EXPECT_EQ(game.health().currentHealth, 100);
    EXPECT_FLOAT_EQ(game.parts.healthBar->fillAmount(), 1.0f);
}

TEST(PlayerHealth, HitsDuringAFlashCountButFlashOnce) {
    for (const double apart : {0.05, 0.12}) {  // before and after the overlay comes on
        Game game;
        const engine::Color colour = game.overlay().color;
        game.health().hitPlayer(10);
        const Game::Flashes early = game.watch(apart);
        game.health().hitPlayer(15);
        EXPECT_EQ(game.health().currentHealth, 75);
        const Game::Flashes late = game.watch(1.0);
        // At 0.05 s the one showing falls in late; at 0.12 s it falls in early, and late starts
        // with the overlay on, adding time but no count.
        EXPECT_EQ(early.count + late.count, 1) << apart << " s apart";
        // A second hit that restarted the flash would push this sum past 0.1 s.
        EXPECT_NEAR(early.seconds + late.seconds, 0.1, 2 * Game::FRAME) << apart << " s apart";
        EXPECT_FALSE(game.health().takingDamage);
        EXPECT_FLOAT_EQ(game.overlay().color.a, game.health().damageImageAlpha);
        const engine::Color after = game.overlay().color;
        EXPECT_TRUE(after.r == colour.r && after.g == colour.g && after.b == colour.b)
            << "the tint is kept";
    }
}

TEST(PlayerHealth, AFlashShowsATenthOfASecondAfterTheHitEvenWithoutDamage) {
    Game game;
    game.health().hitPlayer(0);
    const Game::Flashes seen = game.watch(0.5);
    EXPECT_EQ(seen.count, 1);
    EXPECT_NEAR(seen.firstAfter, 0.1, 2 * Game::FRAME);
    EXPECT_EQ(game.health().currentHealth, 100);
}

TEST(PlayerHealth, ANewGameClearsAFlashCutShortWhenTheSceneWasHidden) {
    Game game;
    game.health().hitPlayer(10);
    // Stops while the overlay is showing, so hiding the scene interrupts the flash before it can
    // end by itself.
    game.run(0.12);
    game.gameScene->setActive(false);
    game.run(0.5);
    game.gameScene->setActive(true);
    game.startGame();
    EXPECT_FALSE(game.overlay().enabled());
    game.health().hitPlayer(10);
    // Hits during a flash start no second one, so a flash still marked as running would swallow
    // this hit. Counting one shows that the state behind the overlay was cleared too.
    EXPECT_EQ(game.watch(0.5).count, 1);
}
