// What a drop becomes: coins on their circle, a crystal, or an ammo box, and the bookkeeping
// of the self-balancing chances behind it.
#include <gtest/gtest.h>

#include <cmath>

#include "collectables/AmmoController.h"
#include "collectables/CoinController.h"
#include "collectables/CrystalController.h"
#include "collectables/PickupField.h"
#include "engine/Random.h"
#include "player/PlayerShoot.h"
#include "player/Weapon.h"

using collectables_test::DROP_POINT;
using collectables_test::PickupField;

namespace {

// Checks what one call to createCoins leaves on the playfield and how it changes the ratios
// CollectableDecider keeps. A test sets the ratios, drops with a chosen power, then counts coins,
// crystals and boxes and reads the ratios back, since an unchanged ratio shows that no draw was
// made. The ratios are static and outlive a test's game, so a test that depends on a chance has to
// set them first. The DeciderRun tests instead follow the random numbers themselves, within one
// run and from one run to the next.
constexpr float NEVER = 0.0f;
// Large enough to win with a power of 1, yet small enough that a float still shows a miss: 1000
// plus a step of 0.05 fails EXPECT_FLOAT_EQ against 1000.
constexpr float ALWAYS = 1000.0f;

class Drop : public ::testing::Test, public PickupField {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on to use a null
    // creator.
    void SetUp() override { ASSERT_NE(creator, nullptr) << "the game controller has no creator"; }

    void drop(int power, progress::WeaponType predefined = progress::WeaponType::NONE) {
        creator->createCoins(power, DROP_POINT, g.game.playfield, predefined);
    }
    // Counts what lies on the playfield now, not what the last drop added, so repeated drops
    // within a test add up.
    size_t coins() const { return onField<CoinController>().size(); }
    size_t crystals() const { return onField<CrystalController>().size(); }
    std::vector<AmmoController*> boxes() const { return onField<AmmoController>(); }
    void ownEveryWeapon() {
        for (progress::WeaponType type : {progress::WeaponType::AK47, progress::WeaponType::UZI}) {
            // Asks first, so a weapon the profile already has is not added a second time.
            if (!profile().weapons->hasWeapon(type)) profile().weapons->addWeapon(type);
        }
    }
};

// The angle of a coin about the drop point, in degrees from +z toward +x, in (0, 360].
float angleAbout(engine::Vector3 centre, engine::Vector3 at) {
    // The x difference goes in first, which puts 0 degrees on +z and 90 on +x. The result lies
    // between -180 and 180, so a coin on the -x side comes out as -90.
    float degrees = std::atan2(at.x - centre.x, at.z - centre.z) * engine::RAD2DEG;
    // Turns -90 into 270, and lifts a last coin that rounding left slightly above or below 0 to
    // about 360 instead of letting it jump between the two ends.
    if (degrees <= 0.05f) degrees += 360.0f;
    return degrees;
}

}  // namespace

TEST_F(Drop, CoinsSitOnTheirCircleInWholeDegreeSteps) {
    struct Case {
        int coins;
        std::vector<float> degrees;
    };
    const Case cases[] = {
        {2, {180, 360}},
        {3, {120, 240, 360}},
        {7, {51, 102, 153, 204, 255, 306, 357}},  // 360 / 7 is 51: a gap of 54 before the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // Positions are numbered from 1: of 3 coins, number 1 sits at 120 degrees and number 3 at
        // 360. The expected list starts at 0, hence the i - 1 below.
        for (int i = 1; i <= c.coins; ++i) {
            const engine::Vector3 at = CollectableCreator::getPosInCircle(DROP_POINT, i, c.coins);
            EXPECT_NEAR(engine::distance(at, DROP_POINT), 0.5f, 1e-5f);
            EXPECT_FLOAT_EQ(at.y, DROP_POINT.y);
            EXPECT_NEAR(angleAbout(DROP_POINT, at), c.degrees[static_cast<size_t>(i - 1)], 1e-3f);
        }
    }
}

TEST_F(Drop, ADropWithoutCrystalOrBoxIsItsPowerInCoins) {
    setRatios(NEVER, NEVER, NEVER, NEVER);
    drop(3);
    g.frames(1);
    const auto dropped = onField<CoinController>();
    ASSERT_EQ(dropped.size(), 3u);
    EXPECT_EQ(crystals(), 0u);
    EXPECT_TRUE(boxes().empty());
    std::vector<float> degrees;
    for (const CoinController* coin : dropped) {
        const engine::Vector3 at = coin->transform().position();
        // The distance includes height, so the tolerance must absorb the first frame of bobbing:
        // at 0.5 sideways, a rise of up to about 0.22 still stays within 0.55.
        EXPECT_NEAR(engine::distance(at, DROP_POINT), 0.5f, 0.05f) << "bobbing moves only y";
        degrees.push_back(angleAbout(DROP_POINT, at));
    }
    EXPECT_NEAR(degrees[0], 120.0f, 0.1f);
    EXPECT_NEAR(degrees[1], 240.0f, 0.1f);
    EXPECT_NEAR(degrees[2], 360.0f, 0.1f);
}

TEST_F(Drop, APowerOfOneOrLessIsOneCoinAtTheCentreAfterTheDraws) {
    for (int power : {0, 1}) {
        SCOPED_TRACE(power);
        setRatios(NEVER, NEVER, NEVER, NEVER);
        // The coin of the first pass is still on the field in the second, so the check compares
        // with the count before the drop.
        const size_t before = coins();
        drop(power);
        ASSERT_EQ(coins(), before + 1);
        const CoinController* coin = onField<CoinController>().back();
        EXPECT_FLOAT_EQ(coin->transform().position().x, DROP_POINT.x);
        EXPECT_FLOAT_EQ(coin->transform().position().z, DROP_POINT.z);
        // One miss adds 0.01 to the 0 set above, so this value proves that the draw comes before
        // the single coin is made.
        EXPECT_FLOAT_EQ(CollectableDecider::crystalRatio, 0.01f) << "the crystal was drawn";
        EXPECT_FLOAT_EQ(CollectableDecider::ak47Ratio, NEVER) << "the pistol is in hand";
    }
}

TEST_F(Drop, APredefinedBoxIsMadeWhateverTheConditionsAndDrawsNothing) {
    // Four different values, so that a ratio that was redrawn, raised or swapped with another
    // would show up below.
    setRatios(0.3f, 0.4f, 0.5f, 0.6f);
    controller->setWeapon(registryWeapon(progress::WeaponType::AK47));  // in hand
    drop(2, progress::WeaponType::AK47);                                // and already on the field
    // Together with the two lines above, this gives three reasons that would each rule out a
    // chance drop: in hand, on the field and not owned.
    ASSERT_FALSE(profile().weapons->hasWeapon(progress::WeaponType::AK47));
    // A copy of the generator in its present state. If the drop draws even one number, the two
    // give different values when compared below.
    engine::Random untouched = g.world.random();

    drop(4, progress::WeaponType::AK47);

    const auto dropped = boxes();
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[1]->getWeaponType(), progress::WeaponType::AK47);
    EXPECT_EQ(coins() + crystals(), 0u);
    EXPECT_EQ(g.world.random().nextUInt32(), untouched.nextUInt32()) << "nothing was drawn";
    EXPECT_FLOAT_EQ(CollectableDecider::crystalRatio, 0.3f);
    EXPECT_FLOAT_EQ(CollectableDecider::pistolRatio, 0.4f);
    EXPECT_FLOAT_EQ(CollectableDecider::ak47Ratio, 0.5f);
    EXPECT_FLOAT_EQ(CollectableDecider::uziRatio, 0.6f);
}

TEST_F(Drop, ACrystalResetsItsChanceAndEveryMissRaisesIt) {
    setRatios(ALWAYS, NEVER, NEVER, NEVER);
    drop(1);
    EXPECT_EQ(crystals(), 1u);
    EXPECT_EQ(coins(), 0u);
    // The win brings the ratio from 1000 down to 0.01, the value from which the misses below start
    // counting.
    EXPECT_FLOAT_EQ(CollectableDecider::crystalRatio, 0.01f);

    // A power of 0 never wins a chance: 99 misses take a level-1 chance to 1 percent.
    for (int i = 0; i < 99; ++i)
        drop(0);
    // 0.01 plus 99 steps of 0.01 is 1.00; the tolerance covers the rounding of 99 float additions.
    EXPECT_NEAR(CollectableDecider::crystalRatio, 1.0f, 1e-4f);
    EXPECT_EQ(crystals(), 1u);
    EXPECT_EQ(coins(), 99u);
}

TEST_F(Drop, TheHeldOrAnUnownedWeaponIsNeverAChanceDrop) {
    ASSERT_EQ(controller->getActiveWeaponType(), progress::WeaponType::PISTOL);
    setRatios(NEVER, ALWAYS, ALWAYS, ALWAYS);
    for (int i = 0; i < 50; ++i) {
        // The miss in each drop raises this by 0.01. Left alone it would near 0.5 over 50 drops of
        // power 10, and a crystal could come up by luck.
        CollectableDecider::crystalRatio = NEVER;
        drop(10);
    }
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(crystals(), 0u);
    // A win would have drawn the ratio anew and a miss would have raised it, so the exact old
    // value means the weapon was passed over.
    EXPECT_FLOAT_EQ(CollectableDecider::pistolRatio, ALWAYS) << "no draw for the weapon in hand";
    EXPECT_FLOAT_EQ(CollectableDecider::ak47Ratio, ALWAYS) << "no draw for an unowned weapon";
    EXPECT_FLOAT_EQ(CollectableDecider::uziRatio, ALWAYS);
}

TEST_F(Drop, TheFirstWeaponWhoseChanceComesUpWinsAndLaterOnesAreNotDrawn) {
    ownEveryWeapon();
    // Takes the pistol out of the survivor's hand, which makes it eligible and leaves the UZI as
    // the one that is not.
    controller->setWeapon(registryWeapon(progress::WeaponType::UZI));
    setRatios(NEVER, ALWAYS, ALWAYS, ALWAYS);

    drop(1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->getWeaponType(), progress::WeaponType::PISTOL);
    EXPECT_GE(CollectableDecider::pistolRatio, 0.01f) << "drawn anew after the drop";
    EXPECT_LE(CollectableDecider::pistolRatio, 5.0f);
    // The pistol won first, so the AK47's certain chance was never tried and keeps its value.
    EXPECT_FLOAT_EQ(CollectableDecider::ak47Ratio, ALWAYS);

    // The pistol's box lies on the field: the AK47 comes next; the UZI is in hand.
    CollectableDecider::pistolRatio = ALWAYS;
    // The miss in the previous drop raised the crystal to 0.01, which could now win ahead of the
    // weapons.
    CollectableDecider::crystalRatio = NEVER;
    drop(1);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1]->getWeaponType(), progress::WeaponType::AK47);
    EXPECT_FLOAT_EQ(CollectableDecider::pistolRatio, ALWAYS) << "a box of it lies on the field";

    // Every possible box lies on the field or is in hand: coins.
    CollectableDecider::ak47Ratio = ALWAYS;
    CollectableDecider::crystalRatio = NEVER;
    // The pistol and AK47 boxes are on the field and the UZI is in hand, so certain chances still
    // yield no box and the power of 2 becomes two coins.
    drop(2);
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(coins(), 2u);
    EXPECT_FLOAT_EQ(CollectableDecider::uziRatio, ALWAYS);
}

TEST_F(Drop, AMissedWeaponChanceGrowsAndAnUnreachedOneStaysAsItIs) {
    ownEveryWeapon();
    setRatios(NEVER, 0.25f, 0.0f, 0.0f);  // the pistol is in hand
    // Power 0 makes the AK47 miss for certain, so the UZI is reached and misses too: both go from
    // 0 to 0.05.
    drop(0);
    EXPECT_FLOAT_EQ(CollectableDecider::pistolRatio, 0.25f);
    EXPECT_FLOAT_EQ(CollectableDecider::ak47Ratio, 0.05f);
    EXPECT_FLOAT_EQ(CollectableDecider::uziRatio, 0.05f);
}

TEST_F(Drop, OnlyActiveBoxesUnderTheContainerCountAsDropped) {
    drop(1, progress::WeaponType::AK47);
    AmmoController* box = boxes().front();
    EXPECT_TRUE(
        CollectableDecider::isWeaponAlreadyDropped(progress::WeaponType::AK47, g.game.playfield));
    EXPECT_FALSE(
        CollectableDecider::isWeaponAlreadyDropped(progress::WeaponType::UZI, g.game.playfield));
    // The box hangs under the playfield, so a search below another container must not find it.
    EXPECT_FALSE(
        CollectableDecider::isWeaponAlreadyDropped(progress::WeaponType::AK47, g.game.menuScene));

    box->setAmmoWeapon(nullptr);
    EXPECT_TRUE(
        CollectableDecider::isWeaponAlreadyDropped(progress::WeaponType::NONE, g.game.playfield))
        << "a box without weapon counts as NONE";

    // The object stays under the playfield; being inactive is enough to stop it from counting.
    box->gameObject().setActive(false);
    EXPECT_FALSE(
        CollectableDecider::isWeaponAlreadyDropped(progress::WeaponType::NONE, g.game.playfield));
}

TEST_F(Drop, TheGameControllerDropsAtPickupHeightUnderThePlayfield) {
    setRatios(NEVER, NEVER, NEVER, NEVER);
    controller->createCoins(1, {70.0f, 5.0f, -4.0f});
    // No frame has run yet, so the height read below is the one the coin was placed at, without
    // bobbing: the 5 passed in has become 0.7.
    const auto dropped = onField<CoinController>();
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0]->gameObject().parent(), g.game.playfield);
    EXPECT_FLOAT_EQ(dropped[0]->transform().position().y, 0.7f);
}

TEST(DeciderRun, TheWeaponRatiosAreDrawnOnceBeforeTheRunsFirstChancePistolFirst) {
    CollectableDecider::startNewRun();
    engine::Random random(42);
    engine::Random expected(42);
    // The first chance of a run draws the three weapon ratios before its own number. The second
    // generator, with the same seed, repeats those draws by hand, so exact equality can be asked
    // for.
    CollectableDecider::isCrystalSuitable(random, 0);
    EXPECT_EQ(CollectableDecider::pistolRatio, expected.range(0.01f, 50.0f));
    EXPECT_EQ(CollectableDecider::ak47Ratio, expected.range(0.01f, 50.0f));
    EXPECT_EQ(CollectableDecider::uziRatio, expected.range(0.01f, 50.0f));
    expected.range(0.0f, 100.0f);            // the crystal's own draw
    CollectableDecider::initialize(random);  // a later game: nothing is drawn again
    // Equal next values mean that both generators made the same draws: three ratios and one
    // crystal, with nothing added by initialize.
    EXPECT_EQ(random.nextUInt32(), expected.nextUInt32());
    CollectableDecider::startNewRun();  // no later test inherits this run
}

TEST(DeciderRun, RatiosCarryOverBetweenGamesAndARunWithTheSameSeedReplays) {
    // Two drops, a new game between them; the AK47 is owned, so its chance grows on each.
    const auto run = [] {
        PickupField field;
        PickupField::profile().weapons->addWeapon(progress::WeaponType::AK47);
        field.controller->createCoins(0, DROP_POINT);
        // Starts a new game within the same run, which must leave the ratios as the first drop
        // left them.
        field.controller->initializeGameController();
        field.controller->createCoins(0, DROP_POINT);
        return std::vector<float>{CollectableDecider::crystalRatio, CollectableDecider::pistolRatio,
                                  CollectableDecider::ak47Ratio, CollectableDecider::uziRatio};
    };
    CollectableDecider::startNewRun();
    const std::vector<float> first = run();
    EXPECT_FLOAT_EQ(first[0], 0.03f) << "two misses from 0.01, across the games";
    // No startNewRun is called in between, so building a new field has to reset the ratios. If
    // they carried over, the crystal would end at 0.05 instead of 0.03.
    EXPECT_EQ(run(), first) << "the next run starts afresh";
}
