// Firing: rate, spread, magazine, empty click, infinite ammo, reload, and the shots' lives,
// through the aiming joystick of a headless game.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/GameController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerShoot.h"
#include "player/ShotController.h"
#include "player/SurvivorGame.h"
#include "player/WeaponDefinition.h"
#include "progress/GameData.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr double FRAME = test::SurvivorGame::FRAME;
const Vector2 FIRE_NORTH{0.0f, 1.0f};  // aims along +z, pushed far enough to fire

struct Game : test::SurvivorGame {
    explicit Game(progress::WeaponType type = progress::WeaponType::PISTOL) {
        startGame();
        // The round starts with the pistol in hand, so another weapon is put in afterwards, once
        // the controller is set up.
        if (type != progress::WeaponType::PISTOL) controller->setWeapon(weapon(type));
    }
    static std::shared_ptr<Weapon> weapon(progress::WeaponType type) {
        return WeaponDefinition::Instance->getWeapon(type);
    }
    PlayerShoot& shoot() { return *parts.shoot; }
    engine::AudioSource& gunSound() { return *shoot().audioSource; }
    // Game times of the shots fired while the aim is held for `seconds`.
    std::vector<double> holdFire(double seconds, Vector2 aim = FIRE_NORTH) {
        std::vector<double> times;
        // Read before the first frame, so that a shot fired earlier is not taken for one of this
        // hold.
        double due = shoot().nextShotTime;
        for (double t = 0.0; t < seconds; t += FRAME) {
            aimStick(aim);
            // Firing moves nextShotTime on, so a change across a frame marks a shot. An empty
            // magazine, a reload or a dead survivor leaves it alone and adds no time. The stick
            // stays pushed when the loop ends; callers that need it free call releaseAim().
            if (shoot().nextShotTime != due) times.push_back(world.time());
            due = shoot().nextShotTime;
        }
        return times;
    }
    // Heading in degrees of each shot's flight, in the order they were fired.
    std::vector<float> headings() {
        std::vector<float> found;
        // shots() lists the shots still alive, so a caller must read the headings before the
        // three-second life of its first shot is over.
        for (engine::GameObject* shot : shots()) {
            found.push_back(
                engine::headingDegrees(shot->getComponent<engine::Rigidbody>()->velocity));
        }
        return found;
    }
};

}  // namespace

TEST(PlayerShoot, FiresAtTheWeaponsRate) {
    for (const progress::WeaponType type :
         {progress::WeaponType::PISTOL, progress::WeaponType::AK47, progress::WeaponType::UZI}) {
        Game game(type);
        // Keeps an empty magazine from cutting the burst short before enough gaps are measured.
        game.shoot().setInfiniteAmmo(true);
        const float rate = Game::weapon(type)->fireRate;
        const std::vector<double> times = game.holdFire(2.0);
        ASSERT_GE(times.size(), 5u);
        for (size_t i = 1; i < times.size(); ++i) {
            const double gap = times[i] - times[i - 1];
            // Firing is checked once a frame, so a shot goes off on the first frame past its due
            // time: later than the rate, but by no more than one frame. The 1e-9 absorbs rounding
            // in the summed times.
            EXPECT_GT(gap, rate) << static_cast<int>(type) << " shot " << i;
            EXPECT_LE(gap, rate + FRAME + 1e-9) << static_cast<int>(type) << " shot " << i;
        }
    }
}

TEST(PlayerShoot, AJoystickPushedNoFurtherThanTheThresholdDoesNotFire) {
    Game game;
    // The limit itself is excluded: a push of exactly 0.6 fires nothing in a whole second, while
    // 0.61 fires within a tenth.
    EXPECT_TRUE(game.holdFire(1.0, {0.0f, 0.6f}).empty());
    EXPECT_FALSE(game.holdFire(0.1, {0.0f, 0.61f}).empty());
}

TEST(PlayerShoot, FirstShotOfABurstFliesStraightThenTheSidesAlternate) {
    Game game;
    game.shoot().setInfiniteAmmo(true);
    game.aimStick(FIRE_NORTH);
    game.run(0.2);  // turned north, and the first shot is gone
    const float spread = Game::weapon(progress::WeaponType::PISTOL)->shotDeviation();
    const auto checkBurst = [&](const std::vector<float>& headings) {
        // A failed ASSERT leaves just this lambda, not the test, but it does keep headings[0] from
        // being read out of an empty list.
        ASSERT_GE(headings.size(), 5u);
        EXPECT_EQ(headings[0], 0.0f) << "the first shot flies along the survivor's heading";
        for (size_t i = 1; i < headings.size(); ++i) {
            const float side = i % 2 == 1 ? 1.0f : -1.0f;  // +1 turns toward +x
            // Multiplying by the side folds both directions into one range from 0 to the spread.
            // With a spread of 5, shot 1 must lie in 0 to 5 and shot 2 in -5 to 0. Zero is allowed
            // on either side, since a draw may come out as no deviation.
            EXPECT_GE(headings[i] * side, 0.0f) << "shot " << i;
            EXPECT_LE(headings[i] * side, spread + 1e-4f) << "shot " << i;
        }
    };
    // With the 0.2 s before it, the burst lasts about 2.2 s, less than a shot's life, so
    // headings()[0] is still the first shot.
    game.holdFire(2.0);
    checkBurst(game.headings());

    // Releasing resets the alternation: once every shot is gone, a new burst starts straight.
    game.releaseAim();
    // Longer than the three seconds a shot lives, so the next list holds the new burst alone and
    // its index 0 is a true first shot.
    game.run(3.5);
    ASSERT_TRUE(game.shots().empty());
    game.holdFire(2.0);
    checkBurst(game.headings());
}

TEST(PlayerShoot, SpreadIsNoneAtFullAccuracyAndUpToTwentyDegreesAtNone) {
    for (const int accuracy : {100, 0}) {
        Game game;
        auto weapon = std::make_shared<Weapon>();
        weapon->weaponType = progress::WeaponType::PISTOL;
        // More than can be fired here: at 0.05 s a shot, 2.7 s allows at most about 54 rounds, so
        // the magazine does not limit the sample.
        weapon->ammoSize = 1000;
        weapon->accuracy = accuracy;
        weapon->fireRate = 0.05f;
        weapon->damage = 20;
        weapon->shot = Game::weapon(progress::WeaponType::PISTOL)->shot;
        game.controller->setWeapon(weapon);
        game.aimStick(FIRE_NORTH);
        game.run(0.2);
        game.holdFire(2.5);
        float widest = 0.0f;
        for (const float heading : game.headings())
            widest = std::max(widest, std::abs(heading));
        if (accuracy == 100) {
            EXPECT_LT(widest, 1e-3f);
        } else {
            EXPECT_LE(widest, 20.0f + 1e-3f);
            // The widest draw need not reach the 20-degree limit, so the lower bound is set well
            // beneath it.
            EXPECT_GT(widest, 12.0f) << "draws spread over the whole range";
        }
    }
}

TEST(PlayerShoot, ASpreadShotLeavesTheSurvivorUprightAndFliesLevel) {
    Game game;
    // A copy, because getWeapon() hands out the registry's shared weapon, and changing its
    // accuracy there would change it for whoever else holds it.
    auto weapon = std::make_shared<Weapon>(*Game::weapon(progress::WeaponType::PISTOL));
    weapon->accuracy = 0;  // the widest spread, 20 degrees
    game.controller->setWeapon(weapon);
    game.shoot().setInfiniteAmmo(true);
    const engine::Transform& body = game.parts.survivor->transform();
    // Bursts of two to five shots: all but the first spread; the aim is let go right after the
    // last one, before a physics step could turn the survivor again.
    for (int burst = 2; burst <= 5; ++burst) {
        SCOPED_TRACE(burst);
        // Counts shots by nextShotTime as holdFire() does, but stops in the very frame of the last
        // one instead of after a set time.
        for (int fired = 0; fired < burst;) {
            const double due = game.shoot().nextShotTime;
            game.aimStick(FIRE_NORTH);
            if (game.shoot().nextShotTime != due) ++fired;
        }
        game.releaseAim();
        game.run(0.5);
        // The side alternates, so a burst of 2 ends on a shot toward +x, 3 on one toward -x, and
        // so on. A turn or tilt left on the body by the last shot would show here, whichever side
        // it went to.
        EXPECT_LT(engine::angleBetween(body.rotation(), engine::QUATERNION_IDENTITY), 1e-3f)
            << "facing north, not tilted";
    }
    // Without a live shot the loop below would check nothing and still pass.
    ASSERT_FALSE(game.shots().empty());
    for (engine::GameObject* shot : game.shots())
        EXPECT_NEAR(shot->getComponent<engine::Rigidbody>()->velocity.y, 0.0f, 1e-4f);
}

TEST(PlayerShoot, TheMagazineEmptiesShotByShotOnTheDisplay) {
    Game game;
    // Six seconds outlast the magazine. Holding on with no rounds left adds no times, so the count
    // is the number of rounds.
    const std::vector<double> shots = game.holdFire(6.0);
    EXPECT_EQ(shots.size(), 12u) << "a pistol magazine";
    EXPECT_EQ(game.shoot().numOfBullets, 0);
    EXPECT_EQ(game.parts.ammoText->text, "0");
    EXPECT_FLOAT_EQ(game.parts.ammoGauge->fillAmount(), 0.0f);

    game.controller->setWeapon(Game::weapon(progress::WeaponType::AK47));
    game.frame();
    EXPECT_EQ(game.parts.ammoText->text, "30");
    // The share would be 30 / 20 = 1.5 and is held at 1; a full pistol's 12 rounds would give 0.6.
    EXPECT_FLOAT_EQ(game.parts.ammoGauge->fillAmount(), 1.0f) << "30 of 20 fills the gauge";
    EXPECT_EQ(game.controller->weaponImage->sprite,
              Game::weapon(progress::WeaponType::AK47)->weaponDrawingImage);
}

TEST(PlayerShoot, AnEmptyMagazineClicksOnceAtATimeAndFiresNothing) {
    Game game;
    game.shoot().numOfBullets = 0;
    // The serial goes up with each start of the source, so the difference taken below is the
    // number of clicks.
    const uint32_t before = game.gunSound().playSerial();
    EXPECT_TRUE(game.holdFire(1.0).empty());
    EXPECT_TRUE(game.shots().empty());
    EXPECT_EQ(game.gunSound().clip(), game.shoot().emptyShotAudio);
    const double click = game.shoot().emptyShotAudio->length;
    const auto clicks = static_cast<double>(game.gunSound().playSerial() - before);
    // A new click starts on a frame after the last one ends, so the period runs from the clip's
    // length to about three frames more. For a clip of 0.25 s the upper bound would be 1 / 0.25 +
    // 1 = 5, the extra one being the click at the very start.
    EXPECT_GE(clicks, 1.0 / (click + 3 * FRAME)) << "again whenever the last click is over";
    EXPECT_LE(clicks, 1.0 / click + 1.0) << "never over a click still playing";
}

TEST(PlayerShoot, InfiniteAmmoNeverRunsOut) {
    Game game;
    game.shoot().setInfiniteAmmo(true);
    // More shots than the 12 rounds a pistol holds, so the count below staying at 12 cannot come
    // from firing too little.
    EXPECT_GE(game.holdFire(6.0).size(), 15u);
    EXPECT_EQ(game.shoot().numOfBullets, 12);
    EXPECT_EQ(game.parts.ammoText->text, "\u221e");
    EXPECT_FLOAT_EQ(game.parts.ammoGauge->fillAmount(), 1.0f);
}

TEST(PlayerShoot, AReloadLastsTheWeaponsReloadTimeAndBlocksFiring) {
    for (const progress::WeaponType type :
         {progress::WeaponType::PISTOL, progress::WeaponType::AK47, progress::WeaponType::UZI}) {
        Game game(type);
        // Some rounds must be gone first, or a refill could not be told from a magazine that was
        // still full.
        game.holdFire(0.5);
        const int left = game.shoot().numOfBullets;
        // The count is refilled when the reload begins but the display changes at its end, so the
        // old text is kept to compare with during the wait.
        const std::string shown = game.parts.ammoText->text;
        game.shoot().reloadAmmo();
        const double start = game.world.time();
        EXPECT_TRUE(game.shoot().isReloading);
        EXPECT_EQ(game.shoot().numOfBullets, Game::weapon(type)->ammoSize) << "full at once";
        EXPECT_EQ(game.gunSound().clip(), game.shoot().reloadAmmoAudio);
        EXPECT_GT(Game::weapon(type)->ammoSize, left);

        double end = 0.0;
        bool fired = false;
        // Ends at the first frame that finds the reload over. If four seconds pass first, end
        // stays 0 and the duration check below fails.
        for (double t = 0.0; t < 4.0 && end == 0.0; t += FRAME) {
            const int rounds = game.shoot().numOfBullets;
            game.aimStick(FIRE_NORTH);
            // The magazine is full already, so isReloading alone holds back fire; a round lost
            // while it is set means a shot got through. A shot in the frame that ends the reload
            // is allowed and not counted.
            fired = fired || (game.shoot().isReloading && game.shoot().numOfBullets < rounds);
            if (game.shoot().isReloading) {
                game.shoot().reloadAmmo();  // a second press changes nothing
                EXPECT_EQ(game.parts.ammoText->text, shown) << "the display waits for the end";
            } else {
                end = game.world.time();
            }
        }
        EXPECT_FALSE(fired);
        const float reloadTime = Game::weapon(type)->reloadTime;
        EXPECT_GE(end - start, reloadTime - 1e-6) << static_cast<int>(type);
        EXPECT_LE(end - start, reloadTime + 0.1 + 2 * FRAME) << static_cast<int>(type);
    }
}

TEST(PlayerShoot, AWeaponChangeDuringAReloadKeepsItRunningWithTheNewMagazine) {
    Game game;
    game.holdFire(1.0);
    game.shoot().reloadAmmo();
    const double start = game.world.time();
    // Well inside the pistol's reload, so the weapon changes while it is still running.
    game.run(0.3);
    game.controller->setWeapon(Game::weapon(progress::WeaponType::AK47));
    EXPECT_TRUE(game.shoot().isReloading);
    EXPECT_EQ(game.shoot().numOfBullets, 30) << "the new weapon's magazine replaces the refill";
    ASSERT_TRUE(game.runUntil([&] { return !game.shoot().isReloading; }, 4.0));
    // The hold in the middle of the reload sound is the weapon in hand's: the AK47's.
    EXPECT_NEAR(game.world.time() - start, 2.5, 0.1 + 2 * FRAME);
    // The end of the reload must not put back the pistol's 12 rounds.
    EXPECT_EQ(game.shoot().numOfBullets, 30);
}

TEST(PlayerShoot, DeathStopsFiringAtOnceButARunningReloadFinishes) {
    Game game;
    game.holdFire(0.5);
    game.shoot().reloadAmmo();
    game.parts.controller->killPlayer();
    EXPECT_TRUE(game.runUntil([&] { return !game.shoot().isReloading; }, 3.0));
    // With the reload over and the magazine full, death is the one thing left that can hold back
    // fire.
    EXPECT_TRUE(game.holdFire(1.0).empty());
}

TEST(PlayerShoot, ANewGameClearsAReloadCutShortWhenTheSceneWasHidden) {
    Game game;
    game.shoot().reloadAmmo();
    game.run(0.5);
    game.gameScene->setActive(false);  // leaving the game from the pause menu
    game.run(0.5);
    game.gameScene->setActive(true);
    game.startGame();
    EXPECT_FALSE(game.shoot().isReloading);
    // A reload flag left set would block firing in the new game, so a shot here proves more than
    // the flag's value.
    EXPECT_FALSE(game.holdFire(0.5).empty());
}

TEST(Shot, CarriesTheDamageFliesAndIsGoneAfterThreeSeconds) {
    Game game(progress::WeaponType::AK47);
    // Two rounds cap the burst at two shots, whatever the weapon's rate.
    game.shoot().numOfBullets = 2;
    game.holdFire(0.5);
    game.releaseAim();
    std::vector<engine::GameObject*> shots = game.shots();
    ASSERT_EQ(shots.size(), 2u);
    // Kept by a shared pointer, so that the object stays readable once destroyed.
    const std::shared_ptr<engine::GameObject> shot = shots.back()->shared_from_this();
    EXPECT_EQ(shot->getComponent<ShotController>()->hitpoint, 30);
    EXPECT_EQ(game.controller->numOfShots, 2) << "each shot counts in the game's shots";
    const Vector3 from = shot->transform().position();
    game.run(1.0);
    EXPECT_NEAR(shot->transform().position().z - from.z, 20.0f, 0.5f) << "20 units a second";
    // Together with the second already run this gives 3.5 s, enough for the three-second life. A
    // shot that ends by age does not count as a hit, as the next check shows.
    EXPECT_TRUE(game.runUntil([&] { return shot->isDestroyed(); }, 2.5));
    EXPECT_EQ(game.controller->numOfHits, 0);
}

TEST(Shot, AHitCountsOnceAndEndsTheShotSoon) {
    Game game;
    game.holdFire(0.05);
    ASSERT_EQ(game.shots().size(), 1u);
    const std::shared_ptr<engine::GameObject> shot = game.shots().front()->shared_from_this();
    game.frame();
    auto* controller = shot->getComponent<ShotController>();
    controller->destroyShotAfterHit();
    controller->destroyShotAfterHit();  // a second enemy in the same step
    EXPECT_EQ(game.controller->numOfHits, 1);
    EXPECT_FALSE(shot->getComponent<engine::Collider>()->enabled()) << "it hits nothing more";
    EXPECT_FALSE(shot->getComponent<engine::MeshRenderer>()->enabled());
    // The sound sits on a child of the shot, so destroying the shot at once would cut it off. That
    // is why the collider and mesh are switched off first and the object goes between 0.3 and 0.45
    // s after the hit.
    EXPECT_TRUE(shot->findChild("HitSound")->getComponent<engine::AudioSource>()->isPlaying());
    game.run(0.3);
    EXPECT_FALSE(shot->isDestroyed());
    game.run(0.15);
    EXPECT_TRUE(shot->isDestroyed());
}

TEST(SurvivorSound, VolumesFollowTheProfilesEffectsVolume) {
    Game game;
    // Set before a new game is started, since that is when the survivor's sources take up the
    // profile's volume.
    progress::GameData::loadedGame->sfxVolume = 0.8f;
    game.startGame();
    const auto* footsteps = game.parts.survivor->getComponent<engine::AudioSource>();
    EXPECT_FLOAT_EQ(footsteps->volume(), 0.8f * PlayerController::player_sfx);
    EXPECT_FLOAT_EQ(game.gunSound().volume(), 0.8f);

    game.holdFire(0.05);
    ASSERT_EQ(game.shots().size(), 1u);
    engine::GameObject* shot = game.shots().front();
    EXPECT_FLOAT_EQ(shot->getComponent<engine::AudioSource>()->volume(), 0.8f) << "firing";
    EXPECT_FLOAT_EQ(shot->findChild("HitSound")->getComponent<engine::AudioSource>()->volume(),
                    0.8f * 0.2f)
        << "hit";

    game.releaseAim();
    game.shoot().reloadAmmo();
    EXPECT_FLOAT_EQ(game.gunSound().volume(), 0.8f * 0.2f) << "the reload plays quieter";
    ASSERT_TRUE(game.runUntil([&] { return !game.shoot().isReloading; }, 2.5));
    // The reload shares its source with the empty click, so the volume has to come back up or
    // later sounds would stay at 0.16.
    EXPECT_FLOAT_EQ(game.gunSound().volume(), 0.8f);
}
