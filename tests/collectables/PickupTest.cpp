// How pickups move, leave and give what they carry to the survivor who walks into them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "collectables/AmmoController.h"
#include "collectables/CoinController.h"
#include "collectables/CollectableAnimation.h"
#include "collectables/CollectableController.h"
#include "collectables/PickupField.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"
#include "player/PlayerShoot.h"
#include "player/Weapon.h"

using collectables_test::DROP_POINT;
using collectables_test::PickupField;

namespace {

// Checks the life of a single pickup: it bobs and spins, darkens over ten seconds, and leaves
// either because the survivor touched it or because its time ran out. Most tests place a pickup
// with make, move the survivor onto it with walkOnto, and then read the pickup's animation, its
// sound and the game's counters. Frames must run between a move and a check, because the contact
// is found by the physics step. The collected flag ties the parts together: it is set on both ways
// out, and from then on the pickup gives nothing.
constexpr double STEP = engine::World::FIXED_DELTA_TIME;

class Pickup : public ::testing::Test, public PickupField {
  protected:
    void SetUp() override { ASSERT_NE(creator, nullptr) << "the game controller has no creator"; }

    // A pickup, held so that it stays readable after it is destroyed.
    std::shared_ptr<engine::GameObject> make(engine::GameObject* templateObject,
                                             engine::Vector3 at = DROP_POINT) {
        // Goes straight to createObject, past the power and the chances, so an ammo box made here
        // carries no weapon.
        return creator->createObject(templateObject, at, g.game.playfield)->shared_from_this();
    }
    // Dereferences without a check, so it may only be given objects that carry a
    // CollectableAnimation.
    static CollectableAnimation& animationOf(const engine::GameObject& pickup) {
        return *pickup.getComponent<CollectableAnimation>();
    }
    static float height(const engine::GameObject& pickup) {
        return pickup.transform().position().y;
    }
    // Runs frames until `done` holds or `limit` seconds of game time have passed.
    bool runUntil(const std::function<bool()>& done, double limit) {
        const double end = g.world.time() + limit;
        // The condition is tested before the first frame, so a state that already holds costs no
        // game time.
        while (!done() && g.world.time() < end)
            g.frames(1);
        // Asks once more, so a condition met in the very last frame still counts; `done` must
        // therefore bear being called again after it has held.
        return done();
    }
    void walkOnto(const engine::GameObject& pickup) {
        moveSurvivorTo(pickup.transform().position());
        // Several frames, so that a physics step sees the new position and the pickup can react
        // before the caller checks.
        g.frames(3);
    }
    // The sum covers both kinds at once: it stays 0 only if neither gold nor crystals were added.
    int counters() const { return controller->numOfGold + controller->numOfCrystal; }
};

}  // namespace

TEST_F(Pickup, ItBobsBetweenItsStartAndHalfAUnitHigherAndSpins) {
    const auto coin = make(creator->coin);
    g.frames(1);
    const CollectableAnimation& animation = animationOf(*coin);
    // The lower end is the height it was placed at, and the upper end lies 0.5 above: 0.7 and 1.2.
    EXPECT_FLOAT_EQ(animation.minY, 0.7f);
    EXPECT_FLOAT_EQ(animation.maxY, 1.2f);

    const engine::Quaternion startRotation = coin->transform().rotation();
    g.seconds(1.0);
    EXPECT_NEAR(engine::angleBetween(startRotation, coin->transform().rotation()), 60.0f, 1.5f)
        << "60 degrees in a second";

    // Both start outside the heights a coin can reach, so the first sample replaces them.
    float lowest = 10.0f, highest = -10.0f;
    // A negative time means that no upper turn has been seen yet.
    double firstTop = -1.0, secondTop = -1.0;
    int previousDirection = animation.animHeightDirection;
    const double start = g.world.time();
    while (g.world.time() - start < 4.5) {
        g.frames(1);
        lowest = std::min(lowest, height(*coin));
        highest = std::max(highest, height(*coin));
        // A change of direction from 1 to -1 marks an upper turn. Its time goes to firstTop while
        // that is still negative, and to secondTop afterwards.
        if (previousDirection == 1 && animation.animHeightDirection == -1) {
            (firstTop < 0.0 ? firstTop : secondTop) = g.world.time();
        }
        previousDirection = animation.animHeightDirection;
    }
    // How far a coin moves in one physics step at 0.5 units a second. It may pass an end by that
    // much before it turns, so the limits below allow for it.
    const float oneStep = static_cast<float>(STEP) * 0.5f;
    EXPECT_GE(lowest, 0.7f - oneStep - 1e-4f);
    EXPECT_LE(highest, 1.2f + oneStep + 1e-4f);
    // The limits above would also hold for a coin that hardly moves; this line and the next
    // require it to come within 0.02 of both ends.
    EXPECT_LT(lowest, 0.72f);
    EXPECT_GT(highest, 1.18f);
    ASSERT_GT(secondTop, 0.0) << "two upper turns in 4.5 seconds";
    // Half a unit up and half a unit down at 0.5 units a second take 2 seconds.
    EXPECT_NEAR(secondTop - firstTop, 2.0, 0.1) << "a cycle of about 2 seconds";
    EXPECT_FLOAT_EQ(coin->transform().position().x, DROP_POINT.x) << "bobbing moves only y";
}

TEST_F(Pickup, ACollectedPickupRisesTwoUnitsAboveItsTopAndIsDestroyed) {
    const auto coin = make(creator->coin);
    // Collecting in mid-bob tells two rules apart: 2 above the top gives 3.2, while 2 above the
    // present height would give about 3.0.
    ASSERT_TRUE(runUntil([&] { return height(*coin) >= 1.0f; }, 2.0));
    CollectableAnimation& animation = animationOf(*coin);
    animation.collect();
    EXPECT_TRUE(animation.sound->isPlaying());
    EXPECT_EQ(animation.rotationMultiplier, 120);
    EXPECT_FLOAT_EQ(animation.maxY, 3.2f);

    const double collectedAt = g.world.time();
    float last = height(*coin);
    while (!coin->isDestroyed() && g.world.time() - collectedAt < 1.0) {
        // Read before the frame that may destroy the coin, so `last` ends as the height just
        // before it went.
        last = height(*coin);
        g.frames(1);
    }
    EXPECT_TRUE(coin->isDestroyed());
    // From about 1.0 up to 3.2 is 2.2 units, which takes 0.55 seconds at 4 units a second.
    EXPECT_LE(g.world.time() - collectedAt, 0.6);
    // The last height read can lie one physics step short of the top, and at 4 units a second that
    // step is 4 times STEP.
    EXPECT_GT(last, 3.2f - 4.0f * static_cast<float>(STEP) - 1e-4f) << "it reached its top";
    EXPECT_LE(last, 3.2f + 1e-4f);
}

TEST_F(Pickup, WalkingOverAPickupAddsItToTheGame) {
    struct Case {
        const char* name;
        // A pointer to member lets the table name a template without an object; it is applied to
        // this test's creator in the loop.
        engine::GameObject* CollectableCreator::*templateObject;
        int gold;
        int crystals;
    };
    const Case cases[] = {
        {"coin", &CollectableCreator::coin, 1, 0},
        {"crystal", &CollectableCreator::crystal, 0, 1},
    };
    // An uneven value, so that a match below shows that the sound took its volume from the
    // profile.
    profile().sfxVolume = 0.3f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counters run on from one case to the next, so each case compares with its own
        // starting values.
        const int gold = controller->numOfGold;
        const int crystals = controller->numOfCrystal;
        const auto pickup = make(creator->*c.templateObject);
        g.frames(2);
        EXPECT_EQ(controller->numOfGold, gold);
        walkOnto(*pickup);
        EXPECT_EQ(controller->numOfGold, gold + c.gold);
        EXPECT_EQ(controller->numOfCrystal, crystals + c.crystals);
        EXPECT_TRUE(animationOf(*pickup).collected);
        EXPECT_TRUE(animationOf(*pickup).sound->isPlaying());
        EXPECT_FLOAT_EQ(animationOf(*pickup).sound->volume(), profile().sfxVolume);
        EXPECT_TRUE(runUntil([&] { return pickup->isDestroyed(); }, 1.0));
        // The next pickup appears at the same point. A survivor still standing there would take it
        // before the check that nothing has been counted yet.
        moveSurvivorAway();
        g.frames(1);
    }
}

TEST_F(Pickup, AllCoinsOfADropAreCollectedByWalkingOverIt) {
    setRatios(0.0f, 0.0f, 0.0f, 0.0f);
    creator->createCoins(6, DROP_POINT, g.game.playfield, progress::WeaponType::NONE);
    g.frames(1);
    // The coins lie 0.5 from the centre, so standing in the middle touches all six without
    // visiting them one by one.
    moveSurvivorTo(DROP_POINT);
    g.frames(3);
    EXPECT_EQ(controller->numOfGold, 6);
}

TEST_F(Pickup, ALeavingPickupCountsForNobody) {
    const auto coin = make(creator->coin);
    g.frames(1);
    walkOnto(*coin);
    ASSERT_EQ(controller->numOfGold, 1);
    // Out of its volume and back in while it rises: the same coin does not count again.
    moveSurvivorAway();
    g.frames(1);
    walkOnto(*coin);
    EXPECT_EQ(controller->numOfGold, 1);

    // The survivor still stands at the drop point, so the crystal is placed 4 units away, where it
    // is not touched before it starts to leave.
    const auto leaving = make(creator->crystal, DROP_POINT + engine::Vector3{4, 0, 0});
    g.frames(1);
    animationOf(*leaving).disappearAnim();
    walkOnto(*leaving);
    EXPECT_EQ(controller->numOfCrystal, 0);
}

TEST_F(Pickup, ItDarkensForTenSecondsThenLeavesForNobody) {
    const auto coin = make(creator->coin);
    auto* renderer = coin->getComponent<engine::MeshRenderer>();
    const double madeAt = g.world.time();
    g.frames(1);
    // The first darkening step is taken at once: 1 less 0.01. A hundred such steps reach 0.
    EXPECT_NEAR(renderer->material.getColor(engine::Material::COLOR).x, 0.99f, 1e-5f);
    EXPECT_FLOAT_EQ(renderer->material.getColor(engine::Material::COLOR).w, 1.0f);

    // Nobody has touched the coin, so the flag here means that it is leaving, not that it was
    // given to the survivor.
    ASSERT_TRUE(runUntil([&] { return animationOf(*coin).collected; }, 11.0));
    EXPECT_NEAR(g.world.time() - madeAt, 10.0, 0.05);
    const engine::Vector4 dark = renderer->material.getColor(engine::Material::COLOR);
    EXPECT_NEAR(dark.x, 0.0f, 1e-4f);
    EXPECT_NEAR(dark.y, 0.0f, 1e-4f);
    EXPECT_NEAR(dark.z, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(dark.w, 1.0f) << "alpha unchanged";
    EXPECT_FALSE(animationOf(*coin).sound->isPlaying()) << "timing out is silent";

    walkOnto(*coin);  // too late
    EXPECT_TRUE(runUntil([&] { return coin->isDestroyed(); }, 1.0));
    // The 10 seconds of darkening plus at most 0.7 for the way out.
    EXPECT_LE(g.world.time() - madeAt, 10.7);
    EXPECT_EQ(counters(), 0);
}

TEST_F(Pickup, AnUpgradedWeaponsBoxCarriesTheRaisedValuesAndTheRegistryKeepsItsOwn) {
    profile().weapons->addWeapon(progress::WeaponType::AK47);
    progress::GameData::WeaponData* owned =
        profile().weapons->getWeapon(progress::WeaponType::AK47);
    // Two different levels, so that mixing them up would show: ammo level 3 adds 15 to the
    // magazine, hit point level 2 adds 10 to the damage.
    owned->ammoLevel = 3;
    owned->hitPointLevel = 2;
    const std::shared_ptr<Weapon> registered = registryWeapon(progress::WeaponType::AK47);
    // Read before the box is made; reading them afterwards would hide a change made to the
    // registry's own weapon.
    const int baseAmmo = registered->ammoSize;
    const int baseDamage = registered->damage;

    creator->createCoins(1, DROP_POINT, g.game.playfield, progress::WeaponType::AK47);
    // Shares ownership, because the box is still read after the survivor has taken it.
    const auto box = engine::sharedFrom(onField<AmmoController>().front());
    ASSERT_NE(box->weapon, nullptr);
    EXPECT_NE(box->weapon, registered) << "a copy of its own";
    EXPECT_EQ(box->weapon->ammoSize, baseAmmo + 15);
    EXPECT_EQ(box->weapon->damage, baseDamage + 10);
    EXPECT_EQ(box->weapon->accuracy, registered->accuracy);
    EXPECT_EQ(registered->ammoSize, baseAmmo);
    EXPECT_EQ(registered->damage, baseDamage);

    // Its look: the weapon's box material and width, and its name above it.
    EXPECT_EQ(box->ammoBoxRenderer->material.color, registered->ammoBoxMaterial.color);
    const engine::Vector3 scale = box->ammoBoxRenderer->transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, registered->ammoBoxImageSize);
    EXPECT_FLOAT_EQ(scale.z, registered->ammoBoxImageSize);
    EXPECT_EQ(box->ammoNameText->text, registered->weaponName);

    // The survivor takes the box's own copy, with its full, raised magazine.
    walkOnto(box->gameObject());
    auto* shoot = g.game.player->getComponent<PlayerShoot>();
    EXPECT_EQ(controller->getActiveWeaponType(), progress::WeaponType::AK47);
    // The very same object, not another copy, so the raised values reach the survivor's hand.
    EXPECT_EQ(shoot->weapon, box->weapon);
    EXPECT_EQ(shoot->numOfBullets, baseAmmo + 15);
    EXPECT_EQ(registered->ammoSize, baseAmmo);
}

TEST_F(Pickup, TheWeaponNameFadesOutOverFourSeconds) {
    creator->createCoins(1, DROP_POINT, g.game.playfield, progress::WeaponType::UZI);
    const engine::TextMesh* name = onField<AmmoController>().front()->ammoNameText;
    // No frame has run yet, so this step was taken while the box was being created.
    EXPECT_FLOAT_EQ(name->color.a, 0.975f) << "the first step is at once";
    g.seconds(2.0);
    // Two seconds take off another 0.5, from 0.975 to 0.475; the tolerance is a little more than
    // one step of 0.025.
    EXPECT_NEAR(name->color.a, 0.475f, 0.03f);
    g.seconds(2.2);
    // After 4.2 seconds the fade is past its end, so this also checks that alpha stops at 0 and
    // does not go below it.
    EXPECT_NEAR(name->color.a, 0.0f, 1e-4f);
}

TEST_F(Pickup, ABoxWithoutAWeaponLeavesTheSurvivorsWeapon) {
    const auto box = make(creator->ammoBox);
    g.frames(1);
    walkOnto(*box);
    // The box still leaves like a collected pickup, although it has nothing to hand over.
    EXPECT_TRUE(animationOf(*box).collected);
    EXPECT_EQ(controller->getActiveWeaponType(), progress::WeaponType::PISTOL);
}

TEST_F(Pickup, ACallbackPickupCallsItsCallbackWhenOneIsSet) {
    engine::GameObject* keyTemplate = g.world.createTemplate("Key");
    keyTemplate->addComponent<engine::SphereCollider>()->isTrigger = true;
    // Gives the source a clip of half a second, so that the check for a playing sound below has
    // something to play.
    keyTemplate->addComponent<engine::AudioSource>()->setClip(
        engine::AudioClip::silent("key", 0.5));
    keyTemplate->addComponent<CollectableAnimation>();
    keyTemplate->addComponent<CollectableController>();

    for (bool withCallback : {true, false}) {
        SCOPED_TRACE(withCallback);
        const auto key = make(keyTemplate);
        int calls = 0;
        if (withCallback) {
            // Must be set before the first frame, which may already bring a contact. The callback
            // refers to the local `calls`, so the key has to be gone before this pass ends.
            key->getComponent<CollectableController>()->setOnKeyCollected([&calls] { ++calls; });
        }
        g.frames(1);
        walkOnto(*key);
        EXPECT_EQ(calls, withCallback ? 1 : 0);
        EXPECT_TRUE(animationOf(*key).collected);
        EXPECT_TRUE(animationOf(*key).sound->isPlaying());
        EXPECT_EQ(counters(), 0);
        EXPECT_TRUE(runUntil([&] { return key->isDestroyed(); }, 1.0));
    }
}

TEST_F(Pickup, OnlyTheSurvivorCollects) {
    const auto coin = make(creator->coin);
    engine::GameObject* stranger = g.world.createObject("Stranger", g.game.playfield);
    // Gives the stranger a body and a collider at the coin's own place, so that it differs from
    // the survivor in who it is, not in being out of reach; kinematic keeps it from being pushed
    // away.
    stranger->addComponent<engine::Rigidbody>()->isKinematic = true;
    stranger->addComponent<engine::SphereCollider>();
    stranger->transform().setPosition(DROP_POINT);
    g.frames(3);
    EXPECT_FALSE(animationOf(*coin).collected);
    EXPECT_EQ(counters(), 0);
}

TEST(PickupGame, CollectedGoldAndCrystalsReachTheProfileAtTheEnd) {
    PickupField field;
    GameController* controller = field.controller;
    // The profile may already hold something, so the end of the test checks the gain and not the
    // total.
    const int gold = PickupField::profile().numOfGold;
    const int crystals = PickupField::profile().numOfCrystal;
    PickupField::setRatios(0.0f, 0.0f, 0.0f, 0.0f);
    controller->createCoins(4, DROP_POINT);
    // The first drop has changed the ratios, and this one needs a certain crystal, so they are set
    // again.
    PickupField::setRatios(1000.0f, 0.0f, 0.0f, 0.0f);
    // Three units aside, so that the coins and the crystal are collected by two separate moves.
    controller->createCoins(1, DROP_POINT + engine::Vector3{3.0f, 0.0f, 0.0f});
    field.g.frames(1);
    field.moveSurvivorTo(DROP_POINT);
    field.g.frames(3);
    field.moveSurvivorTo(DROP_POINT + engine::Vector3{3.0f, 0.0f, 0.0f});
    field.g.frames(3);
    ASSERT_EQ(controller->numOfGold, 4);
    ASSERT_EQ(controller->numOfCrystal, 1);

    // Until this call the gains are only read from the controller's counters; finishing the game
    // adds them to the profile.
    controller->finishGame();
    EXPECT_EQ(PickupField::profile().numOfGold, gold + 4);
    EXPECT_EQ(PickupField::profile().numOfCrystal, crystals + 1);
}

TEST(PickupGame, ANewGameClearsThePickupsLeftOnThePlayfield) {
    PickupField field;
    PickupField::setRatios(0.0f, 0.0f, 0.0f, 0.0f);
    field.controller->createCoins(5, DROP_POINT);
    field.controller->createCoins(1, DROP_POINT, progress::WeaponType::AK47);
    field.g.frames(1);
    field.controller->initializeGameController();
    field.g.frames(1);
    // Coins and boxes both carry this component, so one search covers the five coins and the box.
    EXPECT_TRUE(field.onField<CollectableAnimation>().empty());
}
