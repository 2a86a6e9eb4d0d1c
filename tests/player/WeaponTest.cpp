// Weapon statistics, upgrade levels, spread and the registry.
#include <gtest/gtest.h>

#include <memory>

#include "player/SurvivorGame.h"
#include "player/Weapon.h"
#include "player/WeaponDefinition.h"
#include "progress/GameData.h"

TEST(Weapon, SpreadGrowsAsAccuracyFallsAndIsKeptOnceComputed) {
    struct Case {
        int accuracy;
        float spread;
    };
    // The spread is a fifth of the missing accuracy: (100 - 85) / 5 = 3, and accuracy 0 gives the
    // widest spread in the table, 20.
    const Case cases[] = {{100, 0.0f}, {85, 3.0f}, {80, 4.0f}, {60, 8.0f}, {0, 20.0f}};
    for (const Case& c : cases) {
        Weapon weapon;
        weapon.accuracy = c.accuracy;
        EXPECT_FLOAT_EQ(weapon.shotDeviation(), c.spread) << "accuracy " << c.accuracy;
        // Accuracy 50 would give a spread of 10, which no row expects, so every row can tell a
        // kept value from a new computation. A weapon's accuracy therefore has to be set before
        // its spread is first asked for.
        weapon.accuracy = 50;
        EXPECT_FLOAT_EQ(weapon.shotDeviation(), c.spread) << "computed on first use only";
    }
}

TEST(Weapon, LevelsOfAnOwnedWeaponAddRoundsAndDamage) {
    // setLevel takes no argument and works from the profile in use, so one must be in place first.
    // A new profile already owns the pistol at levels 0.
    progress::GameData::loadedGame = std::make_shared<progress::GameData>();
    progress::GameData::loadedGame->weapons->addWeapon(progress::WeaponType::AK47);
    auto ak47 = progress::GameData::loadedGame->weapons->getWeapon(progress::WeaponType::AK47);
    // getWeapon hands back the profile's own entry, so these writes are what setLevel will find.
    ak47->ammoLevel = 2;
    ak47->hitPointLevel = 1;
    struct Case {
        progress::WeaponType type;
        int baseAmmo, baseDamage, ammoSize, damage;
    };
    // Each level is worth five here: two ammo levels add 10 rounds and one hit point level adds 5
    // damage.
    const Case cases[] = {
        {progress::WeaponType::AK47, 30, 30, 30 + 10, 30 + 5},  // owned, upgraded
        {progress::WeaponType::PISTOL, 12, 20, 12, 20},         // owned at levels 0
        {progress::WeaponType::UZI, 40, 15, 40, 15},            // not owned: unchanged
    };
    for (const Case& c : cases) {
        Weapon weapon;
        // The type links the weapon to its entry in the profile, so it is set before setLevel is
        // called.
        weapon.weaponType = c.type;
        weapon.ammoSize = c.baseAmmo;
        weapon.damage = c.baseDamage;
        weapon.accuracy = 75;
        weapon.fireRate = 0.12f;
        weapon.setLevel();
        EXPECT_EQ(weapon.ammoSize, c.ammoSize) << static_cast<int>(c.type);
        EXPECT_EQ(weapon.damage, c.damage) << static_cast<int>(c.type);
        EXPECT_EQ(weapon.accuracy, 75) << "accuracy never changes with levels";
        EXPECT_FLOAT_EQ(weapon.fireRate, 0.12f) << "nor the fire rate";
    }
}

TEST(WeaponDefinition, HandsOutTheConfiguredWeaponOfEachKind) {
    // The registry belongs to the game's scene, so the game has to exist before Instance is read
    // and stay alive until the last lookup.
    test::SurvivorGame game;
    const WeaponDefinition* registry = WeaponDefinition::Instance;
    ASSERT_NE(registry, nullptr);
    struct Case {
        progress::WeaponType type;
        const char* name;
        int ammoSize, accuracy, damage;
        float fireRate, reloadTime;
    };
    const Case cases[] = {
        {progress::WeaponType::PISTOL, "Pistol", 12, 85, 20, 0.35f, 2.0f},
        {progress::WeaponType::AK47, "AK47", 30, 75, 30, 0.12f, 2.5f},
        {progress::WeaponType::UZI, "UZI", 40, 60, 15, 0.07f, 2.2f},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<Weapon> weapon = registry->getWeapon(c.type);
        ASSERT_NE(weapon, nullptr) << c.name;
        EXPECT_EQ(weapon->weaponType, c.type);
        EXPECT_EQ(weapon->gameObject().name(), c.name) << "the entry's object carries the name";
        EXPECT_EQ(weapon->weaponName, c.name);
        EXPECT_EQ(weapon->ammoSize, c.ammoSize);
        EXPECT_EQ(weapon->accuracy, c.accuracy);
        EXPECT_EQ(weapon->damage, c.damage);
        EXPECT_FLOAT_EQ(weapon->fireRate, c.fireRate);
        EXPECT_FLOAT_EQ(weapon->reloadTime, c.reloadTime);
        ASSERT_NE(weapon->shot, nullptr);
        EXPECT_TRUE(weapon->shot->compareTag("Shot"));
        EXPECT_FALSE(weapon->weaponDrawingImage.empty());
    }
    // A type with no entry gives null rather than a default weapon, so callers have to check
    // before using the result.
    EXPECT_EQ(registry->getWeapon(progress::WeaponType::NONE), nullptr);
}
