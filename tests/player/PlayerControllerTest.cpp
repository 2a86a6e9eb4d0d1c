// The survivor's walk, turn, walking animations, footsteps, ground fix, bounds, camera and
// death, driven through the joysticks of a headless game.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/GameController.h"
#include "app/MiniGamePanelController.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "player/PlayerController.h"
#include "player/SurvivorGame.h"

using engine::Vector2;
using engine::Vector3;
using Walk = PlayerController::WalkClass;

namespace {

// Comes to 4.2 units per second, so a walk of half a second covers about 2.1 units.
constexpr float GAME_SPEED_SURVIVOR = 6.0f * 0.7f;  // units per second once a game has started
constexpr float NEAR = 1e-4f;

// The constructor starts the game, so a test begins with a survivor that is already in play and
// needs no menu steps.
struct Game : test::SurvivorGame {
    Game() { startGame(); }
    PlayerController& player() { return *parts.controller; }
    engine::Animator& anim() { return *parts.survivor->getComponent<engine::Animator>(); }
    Vector3 position() { return parts.survivor->transform().position(); }
    // Reads the walk back from the animator's flags rather than from the controller, so the tests
    // see what is really shown. No flag set counts as NONE.
    Walk shownWalk() {
        const bool f = anim().getBool("isForward"), b = anim().getBool("isBackward"),
                   l = anim().getBool("isLeft"), r = anim().getBool("isRight");
        // Two flags at once are an error that must not pass for either walk. The value -1 matches
        // no enumerator, so name() falls through its switch and prints "several".
        if (f + b + l + r > 1) return static_cast<Walk>(-1);
        return f   ? Walk::FORWARD
               : b ? Walk::BACKWARD
               : l ? Walk::LEFT
               : r ? Walk::RIGHT
                   : Walk::NONE;
    }
};

const char* name(Walk walk) {
    switch (walk) {
        case Walk::NONE:
            return "none";
        case Walk::FORWARD:
            return "forward";
        case Walk::BACKWARD:
            return "backward";
        case Walk::LEFT:
            return "left";
        case Walk::RIGHT:
            return "right";
    }
    return "several";
}

}  // namespace

TEST(PlayerController, AnyDeflectionWalksAtFullSpeedInItsDirection) {
    // The lengths run from 0.05 to about 1.41, and the speed must come out the same for all of
    // them.
    const Vector2 deflections[] = {{0.3f, 0.0f}, {1.0f, 1.0f}, {0.0f, -0.05f}, {-0.7f, 0.2f}};
    for (const Vector2 deflection : deflections) {
        Game game;
        game.moveStick(deflection);
        const Vector3 from = game.position();
        // Measured on the fixed clock because the walk advances in fixed steps, and the steps run
        // in half a second need not add up to exactly 0.5.
        const double start = game.world.fixedTime();
        game.run(0.5);
        const Vector3 moved = game.position() - from;
        const auto seconds = static_cast<float>(game.world.fixedTime() - start);
        SCOPED_TRACE(testing::Message() << "deflection " << deflection.x << ", " << deflection.y);
        EXPECT_NEAR(glm::length(moved) / seconds, GAME_SPEED_SURVIVOR, 1e-3f);  // float positions
        // The stick's x goes to the world's x and its y to the world's z; height plays no part.
        const Vector3 direction = glm::normalize(Vector3{deflection.x, 0.0f, deflection.y});
        EXPECT_NEAR(glm::dot(glm::normalize(moved), direction), 1.0f, NEAR);
        EXPECT_NEAR(glm::length(game.player().movementVector),
                    GAME_SPEED_SURVIVOR * static_cast<float>(engine::World::FIXED_DELTA_TIME), NEAR)
            << "after the move: this step's displacement";
    }
}

TEST(PlayerController, WalkingAnimationIsChosenByTheAngleToTheAim) {
    // Aiming along +z (short of firing); s is negative for walks to the aim's right (+x).
    struct Case {
        Vector2 walk;
        Walk shown;
        const char* angle;
    };
    // The diagonals lie right on the borders and belong to the forward and backward walks: 45
    // degrees either way still shows forward, 135 either way already shows backward. Left and
    // right get what lies between.
    const Case cases[] = {
        {{0.0f, 1.0f}, Walk::FORWARD, "0"},      {{1.0f, 1.0f}, Walk::FORWARD, "-45"},
        {{-1.0f, 1.0f}, Walk::FORWARD, "45"},    {{1.0f, 0.0f}, Walk::RIGHT, "-90"},
        {{-1.0f, 0.0f}, Walk::LEFT, "90"},       {{1.0f, -1.0f}, Walk::BACKWARD, "-135"},
        {{-1.0f, -1.0f}, Walk::BACKWARD, "135"}, {{0.0f, -1.0f}, Walk::BACKWARD, "180"},
    };
    for (const Case& c : cases) {
        Game game;
        game.aimStick({0.0f, 0.5f});
        game.moveStick(c.walk);
        game.run(0.1);
        // Compares names instead of values, so a failure prints "left" or "several" and not a
        // number.
        EXPECT_STREQ(name(game.shownWalk()), name(c.shown)) << "s = " << c.angle;
    }
}

TEST(PlayerController, BordersOfTheWalkingClassesHoldForAnyHeading) {
    struct Case {
        float walkHeading;  // degrees from the aim, clockwise seen from above
        Walk walk;
    };
    // One degree to either side of each border at 45 and 135 degrees, which leaves room for
    // rounding; the borders themselves are covered by the test before.
    const Case cases[] = {
        {44.0f, Walk::FORWARD},   {46.0f, Walk::RIGHT},      {134.0f, Walk::RIGHT},
        {136.0f, Walk::BACKWARD}, {-44.0f, Walk::FORWARD},   {-46.0f, Walk::LEFT},
        {-134.0f, Walk::LEFT},    {-136.0f, Walk::BACKWARD},
    };
    // With the walk added, these headings go beyond half a turn, for example 170 + 136 = 306 and
    // -100 - 136 = -236, so a plain difference of two headings would not do without wrapping.
    for (const float aimHeading : {0.0f, 30.0f, -100.0f, 170.0f}) {
        // The two vectors get very different lengths, 0.8 here and 0.084 below, because only the
        // angle between them may decide the class.
        const Vector3 look = engine::directionFromHeading(aimHeading) * 0.8f;
        for (const Case& c : cases) {
            const Vector3 walk = engine::directionFromHeading(aimHeading + c.walkHeading) * 0.084f;
            EXPECT_STREQ(name(PlayerController::classifyWalk(walk, look)), name(c.walk))
                << "aim " << aimHeading << ", walk at " << c.walkHeading;
        }
    }
    // A walk of length zero has no angle to the aim and must be sorted out before one is computed.
    EXPECT_EQ(PlayerController::classifyWalk(Vector3{0.0f}, {0.0f, 0.0f, 1.0f}), Walk::NONE);
}

TEST(PlayerController, ReleasedAimKeepsTheHeadingAndTheLastAimClassifiesTheWalk) {
    Game game;
    game.aimStick({0.5f, 0.0f});
    game.run(0.1);
    EXPECT_NEAR(glm::dot(game.parts.survivor->transform().forward(), Vector3{1, 0, 0}), 1.0f, NEAR);
    game.releaseAim();
    game.moveStick({-1.0f, 0.0f});
    game.run(0.3);
    EXPECT_NEAR(glm::dot(game.parts.survivor->transform().forward(), Vector3{1, 0, 0}), 1.0f, NEAR)
        << "no aim: the heading stays";
    // The last aim is kept as the stick gave it, with its length of 0.5, and is not normalised.
    EXPECT_EQ(game.player().lastLookDirectionVector, Vector3(0.5f, 0.0f, 0.0f));
    // The walk goes to -x while the remembered aim points to +x. That is 180 degrees, so the
    // survivor walks backward although no aim is held.
    EXPECT_EQ(game.shownWalk(), Walk::BACKWARD);
}

TEST(PlayerController, StandingClearsTheWalksAndPausesTheFootsteps) {
    Game game;
    const auto* footsteps = game.parts.survivor->getComponent<engine::AudioSource>();
    game.moveStick({0.0f, 1.0f});
    game.run(0.1);
    EXPECT_TRUE(game.player().isRunning);
    EXPECT_TRUE(footsteps->isPlaying());
    EXPECT_EQ(footsteps->clip(), game.player().runningAudio);
    EXPECT_TRUE(footsteps->loop);
    game.releaseMove();
    game.run(0.1);
    EXPECT_EQ(game.shownWalk(), Walk::NONE);
    EXPECT_FALSE(game.player().isRunning);
    // Paused, which is not the same state as stopped or never started; the walk above is what got
    // the sound going.
    EXPECT_TRUE(footsteps->isPaused());
}

TEST(PlayerController, NoSpeedStillTurnsButNeitherWalksNorAnimates) {
    Game game;
    game.player().updateSpeedRatio(0.0f);
    const Vector3 from = game.position();
    game.aimStick({-0.5f, 0.0f});
    game.moveStick({1.0f, 0.0f});
    game.run(0.2);
    // Compared exactly: with a speed of zero not even a rounding error of movement is allowed.
    EXPECT_EQ(game.position(), from);
    EXPECT_NEAR(glm::dot(game.parts.survivor->transform().forward(), Vector3{-1, 0, 0}), 1.0f,
                NEAR);
    // The move stick is still held, so the animation must follow the speed and not the stick
    // alone.
    EXPECT_EQ(game.shownWalk(), Walk::NONE);
}

TEST(PlayerController, HeightsBeyondATwentiethAreFixedWalkingOrNot) {
    struct Case {
        float height;
        float after;
    };
    // The limit of 0.05 holds both ways: 0.04 above or below the ground is left as it is, 0.06 is
    // set to 0 and not to the limit.
    const Case cases[] = {
        {0.04f, 0.04f}, {-0.04f, -0.04f}, {0.06f, 0.0f}, {-0.06f, 0.0f}, {1.5f, 0.0f}};
    for (const bool walking : {false, true}) {
        for (const Case& c : cases) {
            Game game;
            if (walking) game.moveStick({0.0f, 1.0f});
            Vector3 p = game.position();
            // Changes the height and keeps x and z, so the survivor stays inside the game area and
            // nothing but the ground fix comes into play.
            game.parts.survivor->transform().setPosition({p.x, c.height, p.z});
            game.run(0.1);
            EXPECT_FLOAT_EQ(game.position().y, c.after)
                << "height " << c.height << (walking ? " walking" : " standing");
        }
    }
}

TEST(PlayerController, TheSurvivorStaysInTheGameAreaAndTheCameraFollows) {
    Game game;
    // Taken before the first step, while the camera still stands where the game placed it; the end
    // of the walk is measured against it.
    const Vector3 offset = game.parts.camera->transform().position() - game.position();
    game.moveStick({-1.0f, 1.0f});
    // From x 82, z 0 the diagonal walk makes about 2.97 units per second on each axis. The 30
    // units to x = 52 take some 10.1 seconds and the 32 units to z = 32 some 10.8, so 12 seconds
    // reach the corner.
    game.run(12.0);
    EXPECT_FLOAT_EQ(game.position().x, 52.0f);
    EXPECT_FLOAT_EQ(game.position().z, 32.0f);
    game.releaseMove();
    // The survivor stands still meanwhile, which gives the camera time to catch up before its
    // place is compared.
    game.run(3.0);
    const Vector3 camera = game.parts.camera->transform().position();
    EXPECT_NEAR(glm::length(camera - (game.position() + offset)), 0.0f, 0.01f);
    EXPECT_GT(offset.y, 10.0f) << "the camera looks down from above";
    const Vector3 view = glm::normalize(game.position() - camera);
    EXPECT_NEAR(glm::dot(view, game.parts.camera->transform().forward()), 1.0f, 1e-4f)
        << "at the survivor";
}

TEST(PlayerController, AtTheEdgeOfTheGameAreaItStandsOrSlidesAlongIt) {
    struct Case {
        const char* what;
        Vector3 start;
        Vector2 stick;
        Vector3 slide;  // direction of the walk along the edge; zero when it stands
        Walk walk;      // against the aim north
    };
    // The area runs from 52 to 112 in x and from -32 to 32 in z, and each row starts on an edge.
    // In the slantwise rows the edge takes away the x part and the z part goes on: a stick of (1,
    // 0.5) walks along +z, which is forward against an aim to the north.
    const Case cases[] = {
        {"straight into the east edge", {112, 0, 0}, {1, 0}, {0, 0, 0}, Walk::NONE},
        {"straight into the south edge", {82, 0, -32}, {0, -1}, {0, 0, 0}, Walk::NONE},
        {"into the north-east corner", {112, 0, 32}, {1, 1}, {0, 0, 0}, Walk::NONE},
        {"slantwise into the east edge", {112, 0, 0}, {1, 0.5f}, {0, 0, 1}, Walk::FORWARD},
        {"slantwise into the west edge", {52, 0, 0}, {-1, -0.5f}, {0, 0, -1}, Walk::BACKWARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        const auto* footsteps = game.parts.survivor->getComponent<engine::AudioSource>();
        game.parts.survivor->transform().setPosition(c.start);
        game.moveStick(c.stick);
        game.run(0.5);
        const Vector3 moved = game.position() - c.start;
        const bool stands = engine::isZero(c.slide);
        // A standing survivor has moved by about nothing, and normalising a zero vector gives no
        // usable direction, so its length is checked instead.
        if (stands) {
            EXPECT_LT(glm::length(moved), NEAR);
        } else {
            EXPECT_NEAR(glm::dot(glm::normalize(moved), c.slide), 1.0f, NEAR);
        }
        EXPECT_STREQ(name(game.shownWalk()), name(c.walk));
        // Pushing against an edge counts as standing for the animation, the running flag and the
        // footsteps alike, although the stick is held.
        EXPECT_EQ(game.player().isRunning, !stands);
        EXPECT_EQ(footsteps->isPlaying(), !stands);
    }
}

TEST(PlayerController, DeathStopsTheSurvivorAndFinishesTheGameSixSecondsLater) {
    Game game;
    // Both sticks are held at the moment of death, so the checks below show that input already
    // there is dropped too, as is the new aim given later.
    game.moveStick({1.0f, 0.0f});
    game.aimStick({0.0f, 0.5f});
    game.player().killPlayer();
    const double died = game.world.time();
    EXPECT_FALSE(game.player().isAlive);
    EXPECT_FALSE(game.parts.survivor->getComponent<engine::CapsuleCollider>()->enabled());
    const auto* voice = game.parts.survivor->getComponent<engine::AudioSource>();
    // The cry plays on the same audio source as the footsteps, so the clip has to change and the
    // looping has to be off, or the cry would repeat.
    EXPECT_EQ(voice->clip(), game.player().deathAudio);
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_FALSE(voice->loop);

    const Vector3 from = game.position();
    const engine::Quaternion facing = game.parts.survivor->transform().rotation();
    game.aimStick({-0.5f, 0.0f});
    game.run(1.0);
    EXPECT_EQ(game.position(), from) << "no input moves the dead";
    EXPECT_EQ(game.parts.survivor->transform().rotation(), facing) << "nor turns them";
    // Which of the four animations plays is left to chance, so any of them will do here.
    const std::string state = game.anim().currentStateName();
    EXPECT_TRUE(state == "death1" || state == "death2" || state == "death3" || state == "death4")
        << state;

    // Two seconds of pause in between do not count.
    game.world.setTimeScale(0.0);
    game.run(2.0);
    game.world.setTimeScale(1.0);
    // One second of game time has passed since the death, so about five remain and the limit of
    // 6.0 leaves some to spare.
    EXPECT_TRUE(game.runUntil([&] { return game.panels->miniPanelCanvas->activeSelf(); }, 6.0));
    // The end may come up to two frames late, since it is noticed in a frame, while the next check
    // lets it be early by no more than a rounding error.
    EXPECT_NEAR(game.controller->gameFinishTime - died, 6.0, 2 * test::SurvivorGame::FRAME);
    EXPECT_GE(game.controller->gameFinishTime - died, 6.0 - 1e-4);
    EXPECT_FLOAT_EQ(voice->volume(), game.player().oldVolume) << "the cry's volume is undone";
}

TEST(PlayerController, EachDeathAnimationComesUpAndTheNextGameStartsStanding) {
    std::set<std::string> seen;
    // The seeds are fixed, so each run of the test sees the same deaths. The loop ends as soon as
    // four different states were seen, and 40 seeds bound it if one does not turn up.
    for (uint64_t seed = 1; seed <= 40 && seen.size() < 4; ++seed) {
        test::SurvivorGame game(seed);
        game.startGame();
        game.parts.controller->killPlayer();
        game.run(0.5);
        seen.insert(game.parts.survivor->getComponent<engine::Animator>()->currentStateName());
        if (seed == 1) {
            // Together with the half second above this makes 6.5 seconds, past the six after which
            // a death finishes the game, so the next start follows a finished game.
            game.run(6.0);
            game.startGame();
            game.frame();
            EXPECT_TRUE(game.parts.controller->isAlive);
            EXPECT_EQ(game.parts.survivor->getComponent<engine::Animator>()->currentStateName(),
                      "idle");
            EXPECT_EQ(game.parts.survivor->transform().position(), Vector3(82.0f, 0.0f, 0.0f));
        }
    }
    // Comparing whole sets also fails if a seed was in some other state half a second after the
    // death.
    EXPECT_EQ(seen, (std::set<std::string>{"death1", "death2", "death3", "death4"}));
}
