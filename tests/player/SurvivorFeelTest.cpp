// What the survivor's fight looks and sounds like beside its rules: the muzzle flash and the
// tracer of each shot, the hurt (body, screen's edges, voice, shake on big hits), and the
// darkening while the survivor falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/GameController.h"
#include "app/MiniGamePanelController.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/Effects.h"
#include "engine/render/MeshRenderer.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "player/ShotController.h"
#include "player/SurvivorGame.h"

namespace {

struct Game : test::SurvivorGame {
    Game() { startGame(); }
    engine::Effects& effects() { return world.system<engine::Effects>(); }
    PlayerHealth& health() { return *parts.health; }
    engine::MeshRenderer& body() { return *parts.survivor->getComponent<engine::MeshRenderer>(); }
    // The largest shake seen over `seconds`.
    float shakeOver(double seconds) {
        float most = 0.0f;
        for (double t = 0.0; t < seconds; t += FRAME) {
            frame();
            // The shake swings about, and one reading could catch it near zero, so the largest of
            // the frames is kept.
            most = std::max(most, glm::length(effects().shakeOffset()));
        }
        return most;
    }
};

}  // namespace

TEST(SurvivorFeel, AShotFlashesAtTheMuzzleAndItsTracerEndsWithItsHit) {
    Game game;
    // With nothing alive beforehand, the particles found after the aim come from the shot.
    EXPECT_EQ(game.effects().liveParticles(), 0u);
    game.aimStick({0.0f, 1.0f});
    ASSERT_EQ(game.shots().size(), 1u);
    // A reference into the effects' own particles, not a copy, so the tracer found here still
    // shows its true state after the hit.
    const auto& particles = game.effects().particles();
    const auto tracer = std::find_if(particles.begin(), particles.end(), [](const auto& p) {
        // The shot flies at 20 units a second, so a streak faster than 15 picks out its tracer
        // from the slower flash.
        return p.alive() && p.streak > 0.0f && glm::length(p.velocity) > 15.0f;
    });
    ASSERT_NE(tracer, particles.end());
    EXPECT_GT(game.effects().liveParticles(), 1u) << "the muzzle's flash beside the tracer";
    game.releaseAim();
    engine::GameObject* shot = game.shots().front();
    // No frame runs between the two readings, so both positions belong to the same moment.
    EXPECT_LT(glm::distance(tracer->position, shot->transform().position()), 0.5f)
        << "the tracer flies with its shot";
    shot->getComponent<ShotController>()->destroyShotAfterHit();
    EXPECT_FALSE(tracer->alive()) << "and stops where it hit";
}

TEST(SurvivorFeel, AHitFlashesTheBodyPulsesTheEdgesAndHurtsAloud) {
    Game game;
    // Taken by value before the hit, because the flash changes the material's own colour.
    const engine::Vector4 own = game.body().material.color;
    game.health().hitPlayer(5);
    EXPECT_GT(game.body().material.color.x, 1.0f) << "glowing red";
    EXPECT_LT(game.body().material.color.y, own.y);
    EXPECT_GT(game.effects().screenPulse().w, 0.4f);
    ASSERT_NE(game.health().hurtSource, nullptr);
    EXPECT_TRUE(game.health().hurtSource->isPlaying());
    EXPECT_EQ(game.health().hurtSource->clip(), game.health().hurtAudio);
    // This also lets 0.6 s pass, which the next two checks need: the body's colour and the edges
    // must have settled by then.
    EXPECT_LT(game.shakeOver(0.6), 1e-6f) << "a small hit does not shake";
    EXPECT_EQ(game.body().material.color, own) << "the body's own colour comes back";
    EXPECT_EQ(game.effects().screenPulse().w, 0.0f);

    // Hits of 5, 25 and 25 leave 45 of 100, so the survivor lives through them and no death effect
    // mixes in.
    game.health().hitPlayer(25);
    EXPECT_GT(game.shakeOver(0.2), 0.02f) << "a big one does";
    game.run(1.0);
    EXPECT_EQ(game.effects().shakeOffset(), engine::Vector3{0.0f}) << "and settles";

    game.effects().setShakeEnabled(false);
    game.health().hitPlayer(25);
    EXPECT_LT(game.shakeOver(0.3), 1e-6f) << "not with the shake turned off";
}

TEST(SurvivorFeel, TheScreenDarkensWhileTheSurvivorFallsAndNotAfter) {
    Game game;
    // One more than the health left gives -1; taking exactly what is left would stop at 0, which
    // is still alive.
    game.health().hitPlayer(game.health().currentHealth + 1);
    EXPECT_FALSE(game.parts.controller->isAlive);
    game.run(2.0);
    // Kept as a number, to compare with the darker value 2.5 s later in the same fall.
    const float falling = game.effects().screenDim();
    EXPECT_GT(falling, 0.1f);
    game.run(2.5);
    EXPECT_GT(game.effects().screenDim(), falling) << "darker as the fall goes on";
    // The overlay is built inactive, so its turning active marks the moment the results open.
    EXPECT_TRUE(game.runUntil([&] { return game.panels->miniPanelCanvas->activeSelf(); }, 3.0));
    EXPECT_EQ(game.effects().screenDim(), 0.0f) << "the results darken the game themselves";

    // The results have already cleared the darkening, so some is put on by hand to give
    // startGame() something to remove.
    game.effects().dimScreen(0.5f, 0.0f);
    game.startGame();
    EXPECT_EQ(game.effects().screenDim(), 0.0f) << "a new game starts clear";
}
