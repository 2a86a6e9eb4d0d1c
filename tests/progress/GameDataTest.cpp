// The profile's own operations: the new profile, the mission table, best results, weapons and
// the cloud payload's copying rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "ProfileDump.h"
#include "progress/GameData.h"

using namespace progress;
using profile_test::dump;

namespace {

class GameDataTest : public ::testing::Test {
  protected:
    // The profile in use is static and would otherwise be carried into the next test.
    void TearDown() override { GameData::loadedGame.reset(); }
};

}  // namespace

TEST_F(GameDataTest, ANewProfileHoldsTheStartingValues) {
    const GameData g;
    EXPECT_FALSE(g.fileVersion.has_value());
    EXPECT_EQ(g.gameVersion, 18);
    EXPECT_EQ(g.highScore, 0);
    EXPECT_EQ(g.highTime, 0);
    EXPECT_EQ(g.maxNumOfKill, 0);
    EXPECT_EQ(g.numOfGold, 2000);
    EXPECT_EQ(g.numOfCrystal, 5);
    // Exact comparison works here because both sides are the same float constant and nothing has
    // been computed from it.
    EXPECT_EQ(g.audioVolume, 0.4f);
    EXPECT_EQ(g.sfxVolume, 0.5f);
    EXPECT_TRUE(g.inGameRadarOn);
    EXPECT_EQ(g.last1FreeCrystalDate, "");
    EXPECT_EQ(g.last2FreeCrystalDate, "");
    EXPECT_EQ(g.achievements->level, GameLevel::EPISODE1);
    EXPECT_EQ(g.achievements->levelPart, 1);
    ASSERT_EQ(g.weapons->weaponAchievementList.size(), 1u);
    const GameData::WeaponData& pistol = g.weapons->weaponAchievementList[0];
    EXPECT_EQ(pistol.weaponType, WeaponType::PISTOL);
    EXPECT_EQ(pistol.ammoLevel, 0);
    EXPECT_EQ(pistol.hitPointLevel, 0);

    // 82 zeroed missions: episode 1 part 1, then episodes 2 to 10 parts 1 to 9.
    const std::vector<LevelBestScore>& scores = g.achievements->levelScores;
    ASSERT_EQ(scores.size(), 82u);
    // After the single first mission, each run of nine entries is one episode. Index 10 gives
    // level 2 + 9 / 9 = 3 and part 1 + 9 % 9 = 1, and the last index, 81, gives level 2 + 80 / 9 =
    // 10 and part 1 + 80 % 9 = 9.
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const int level = i == 0 ? 1 : 2 + static_cast<int>(i - 1) / 9;
        const int part = i == 0 ? 1 : 1 + static_cast<int>(i - 1) % 9;
        EXPECT_EQ(static_cast<int>(scores[i].level), level) << i;
        EXPECT_EQ(scores[i].levelPart, part) << i;
        EXPECT_EQ(scores[i].score + scores[i].time + scores[i].numOfKill, 0);
        EXPECT_EQ(scores[i].accuracy, 0.0f);
    }
}

TEST_F(GameDataTest, AnEpisodeIsNeverFilledTwice) {
    GameData::AchievementData a;
    // The constructor has already filled episode 3, so there is nothing to create and the list
    // comes back empty. Episode 11 isn't in the table, so its three parts are made and numbered
    // from 1.
    EXPECT_TRUE(a.createScoreWithNPart(GameLevel::EPISODE3, 9).empty());
    const std::vector<LevelBestScore> fresh = a.createScoreWithNPart(GameLevel::EPISODE11, 3);
    ASSERT_EQ(fresh.size(), 3u);
    EXPECT_EQ(fresh[2].level, GameLevel::EPISODE11);
    EXPECT_EQ(fresh[2].levelPart, 3);

    // If the table were added to these five entries, the count would be 87.
    a.levelScores.assign(5, LevelBestScore(GameLevel::SURVIVAL, 0));
    a.initLevelScores();
    EXPECT_EQ(a.levelScores.size(), 82u) << "initLevelScores starts from an empty list";
}

TEST_F(GameDataTest, MissionLookupsSortByPartAndAnswerNoneOutsideTheTable) {
    GameData::AchievementData a;
    // Shuffled so that the order by part can only come from the lookup's own sorting. The fixed
    // seed gives the generator the same numbers on every run.
    std::shuffle(a.levelScores.begin(), a.levelScores.end(), std::mt19937(7));
    const std::vector<LevelBestScore> third = a.getLevelScores(GameLevel::EPISODE3);
    ASSERT_EQ(third.size(), 9u);
    for (int p = 0; p < 9; ++p) {
        EXPECT_EQ(third[static_cast<std::size_t>(p)].level, GameLevel::EPISODE3);
        EXPECT_EQ(third[static_cast<std::size_t>(p)].levelPart, p + 1);
    }
    EXPECT_TRUE(a.getLevelScores(GameLevel::SURVIVAL).empty());
    EXPECT_TRUE(a.getLevelScores(GameLevel::EPISODE11).empty());

    const struct {
        GameLevel level;
        int part;
        bool found;
    } lookups[] = {{GameLevel::EPISODE1, 1, true},   {GameLevel::EPISODE1, 2, false},
                   {GameLevel::EPISODE10, 9, true},  {GameLevel::EPISODE5, 10, false},
                   {GameLevel::EPISODE5, 0, false},  {GameLevel::SURVIVAL, 1, false},
                   {GameLevel::EPISODE11, 1, false}, {static_cast<GameLevel>(42), 1, false}};
    for (const auto& l : lookups) {
        const LevelBestScore* entry = a.getLevelBestScore(l.level, l.part);
        // A fatal assertion, so that a wrong answer ends the test before the entry is used.
        ASSERT_EQ(entry != nullptr, l.found) << static_cast<int>(l.level) << "/" << l.part;
        if (entry != nullptr) {
            EXPECT_EQ(entry->level, l.level);
            EXPECT_EQ(entry->levelPart, l.part);
        }
    }

    // The table already has this mission, so the copy at the end must stay hidden behind it.
    // Lookups answer with a pointer into the list, and growing the list can move its entries, so a
    // pointer obtained earlier must not be used after an addition.
    a.levelScores.emplace_back(GameLevel::EPISODE2, 4);
    a.levelScores.back().score = 99;
    EXPECT_NE(a.getLevelBestScore(GameLevel::EPISODE2, 4)->score, 99) << "the first entry wins";
}

TEST_F(GameDataTest, EachBestResultOfAMissionIsRaisedOnItsOwn) {
    struct Case {
        const char* name;
        LevelBestScore before;
        int score;
        float time;
        int kills;
        float accuracy;
        LevelBestScore after;
    };
    auto entry = [](int score, int time, int kills, float accuracy) {
        LevelBestScore s(GameLevel::EPISODE2, 3);
        s.score = score;
        s.time = time;
        s.numOfKill = kills;
        s.accuracy = accuracy;
        return s;
    };
    // Time is cut to whole seconds before it is compared: 59.7 becomes 59, which beats 58 but not
    // 59. Each field keeps its own maximum, so one entry can combine the score of one game with
    // the kills of another.
    const Case cases[] = {
        {"a first game", entry(0, 0, 0, 0), 500, 12.9f, 7, 0.5f, entry(500, 12, 7, 0.5f)},
        {"59.7 s raises 58 to 59", entry(0, 58, 0, 0), 0, 59.7f, 0, 0, entry(0, 59, 0, 0)},
        {"59.7 s leaves 59", entry(0, 59, 0, 0), 0, 59.7f, 0, 0, entry(0, 59, 0, 0)},
        {"better score, fewer kills", entry(100, 90, 30, 0.9f), 200, 10, 5, 0.2f,
         entry(200, 90, 30, 0.9f)},
        {"only accuracy", entry(100, 90, 30, 0.5f), 1, 1, 1, 0.75f, entry(100, 90, 30, 0.75f)},
    };
    for (const Case& c : cases) {
        GameData g;
        *g.achievements->getLevelBestScore(GameLevel::EPISODE2, 3) = c.before;
        g.updateLevelScore(GameLevel::EPISODE2, 3, c.score, c.time, c.kills, c.accuracy);
        const LevelBestScore& s = *g.achievements->getLevelBestScore(GameLevel::EPISODE2, 3);
        EXPECT_EQ(s.score, c.after.score) << c.name;
        EXPECT_EQ(s.time, c.after.time) << c.name;
        EXPECT_EQ(s.numOfKill, c.after.numOfKill) << c.name;
        EXPECT_EQ(s.accuracy, c.after.accuracy) << c.name;
    }

    // These missions have no entry. The update must neither add one nor change anything else,
    // which is why the whole profile is compared as text.
    for (const auto& [level, part] :
         {std::pair{GameLevel::SURVIVAL, 1}, std::pair{GameLevel::EPISODE4, 10},
          std::pair{GameLevel::EPISODE11, 1}}) {
        GameData g;
        const std::string before = dump(g);
        g.updateLevelScore(level, part, 1000, 100, 10, 1);
        EXPECT_EQ(dump(g), before) << static_cast<int>(level) << "/" << part;
    }
}

TEST_F(GameDataTest, AFinishedGameRaisesTheOverallBestsAndFillsTheWallet) {
    GameData g;
    g.highScore = 1000;
    g.highTime = 58;
    g.maxNumOfKill = 40;
    // Score 900 stays below 1000, 59.7 s is cut to 59 and beats 58, and 41 kills beat 40. Gold
    // goes from 2000 to 2150 and crystals from 5 to 7.
    g.updateGameData(GameLevel::EPISODE2, 1, 900, 59.7f, 41, 0.6f, 150, 2);
    EXPECT_EQ(g.highScore, 1000);
    EXPECT_EQ(g.highTime, 59);
    EXPECT_EQ(g.maxNumOfKill, 41);
    EXPECT_EQ(g.numOfGold, 2150);
    EXPECT_EQ(g.numOfCrystal, 7);
    const LevelBestScore& mission = *g.achievements->getLevelBestScore(GameLevel::EPISODE2, 1);
    EXPECT_EQ(mission.score, 900);
    EXPECT_EQ(mission.time, 59);
    EXPECT_EQ(mission.accuracy, 0.6f);

    // Survival has no mission entry, but that must not stop the overall bests from being raised.
    // The shorter time of 30 leaves 59 standing.
    g.updateGameData(GameLevel::SURVIVAL, 0, 5000, 30.0f, 3, 0.1f, 0, 0);
    EXPECT_EQ(g.highScore, 5000) << "survival games count for the overall bests";
    EXPECT_EQ(g.highTime, 59);
}

TEST_F(GameDataTest, ExtremeValuesNeitherWrapNorBreakTheTime) {
    GameData g;
    g.numOfGold = std::numeric_limits<int>::max() - 10;
    g.numOfCrystal = std::numeric_limits<int>::min() + 1;
    // Gold has room for 10 and gets 1000, while crystals are one above the minimum and lose 5, so
    // both stop at the limit of int. 1e30 seconds doesn't fit an int, and converting it unchecked
    // would be undefined, so the time is held at the maximum.
    g.updateGameData(GameLevel::EPISODE2, 1, 0, 1e30f, 0, 0, 1000, -5);
    EXPECT_EQ(g.numOfGold, std::numeric_limits<int>::max());
    EXPECT_EQ(g.numOfCrystal, std::numeric_limits<int>::min());
    EXPECT_EQ(g.highTime, std::numeric_limits<int>::max());
    // NaN compares false with every number and has no int value, so the stored time has to stay 0.
    g.updateGameData(GameLevel::EPISODE2, 2, 0, std::nanf(""), 0, std::nanf(""), 0, 0);
    EXPECT_EQ(g.achievements->getLevelBestScore(GameLevel::EPISODE2, 2)->time, 0);
}

TEST_F(GameDataTest, AddWeaponBuysOnceThenUpgradesTheMagazine) {
    // A bare weapon list starts empty: the pistol is given by the new profile, not by this class.
    GameData::WeaponAchievements w;
    EXPECT_FALSE(w.hasWeapon(WeaponType::AK47));
    EXPECT_EQ(w.getWeapon(WeaponType::AK47), nullptr);
    w.addWeapon(WeaponType::UZI);
    w.addWeapon(WeaponType::AK47);
    ASSERT_EQ(w.weaponAchievementList.size(), 2u);
    EXPECT_EQ(w.weaponAchievementList[0].weaponType, WeaponType::UZI) << "in acquisition order";
    EXPECT_EQ(w.weaponAchievementList[1].weaponType, WeaponType::AK47);
    EXPECT_EQ(w.weaponAchievementList[1].ammoLevel, 0);
    EXPECT_EQ(w.weaponAchievementList[1].hitPointLevel, 0);
    EXPECT_TRUE(w.hasWeapon(WeaponType::AK47));

    w.getWeapon(WeaponType::AK47)->ammoLevel = 4;
    // Adding an owned weapon raises its ammo level by one and makes no second entry: 4 becomes 5,
    // then 6. No upper limit applies here, so the caller has to enforce one.
    w.addWeapon(WeaponType::AK47);
    EXPECT_EQ(w.getWeapon(WeaponType::AK47)->ammoLevel, 5);
    w.addWeapon(WeaponType::AK47);
    EXPECT_EQ(w.getWeapon(WeaponType::AK47)->ammoLevel, 6) << "the market is what stops at 5";
    EXPECT_EQ(w.getWeapon(WeaponType::AK47)->hitPointLevel, 0);
    EXPECT_EQ(w.weaponAchievementList.size(), 2u);
}

TEST_F(GameDataTest, TheCloudPayloadCarriesProgressButNeverWeaponsOrOptions) {
    const GameData source = profile_test::playedProfile();
    GameData::OnlineGameData payload;
    payload.getFromGameData(source);
    // Both sides point to the same object after this, so a change to the achievements through one
    // is seen through the other.
    EXPECT_EQ(payload.achievements, source.achievements) << "shared, not copied";
    EXPECT_EQ(payload.weapons, source.weapons);
    EXPECT_EQ(payload.numOfGold, source.numOfGold);
    EXPECT_EQ(payload.last2FreeCrystalDate, source.last2FreeCrystalDate);

    GameData device;
    device.audioVolume = 0.9f;
    device.inGameRadarOn = false;
    // The new profile already owns the pistol, so this raises its ammo level to 1. That gives the
    // device's weapons a mark that can be recognized after the copy.
    device.weapons->addWeapon(WeaponType::PISTOL);
    const auto deviceWeapons = device.weapons;
    payload.setToGameData(device);
    EXPECT_EQ(device.highScore, source.highScore);
    EXPECT_EQ(device.highTime, source.highTime);
    EXPECT_EQ(device.maxNumOfKill, source.maxNumOfKill);
    EXPECT_EQ(device.numOfGold, source.numOfGold);
    EXPECT_EQ(device.numOfCrystal, source.numOfCrystal);
    EXPECT_EQ(device.last1FreeCrystalDate, source.last1FreeCrystalDate);
    EXPECT_EQ(device.last2FreeCrystalDate, source.last2FreeCrystalDate);
    // The device takes over the payload's pointer, so it now shares its achievements with the
    // source profile too.
    EXPECT_EQ(device.achievements, source.achievements);
    EXPECT_EQ(device.weapons, deviceWeapons);
    EXPECT_EQ(device.weapons->getWeapon(WeaponType::PISTOL)->ammoLevel, 1);
    EXPECT_EQ(device.audioVolume, 0.9f);
    EXPECT_FALSE(device.inGameRadarOn);
    EXPECT_EQ(device.gameVersion, 18);
}

TEST_F(GameDataTest, AnOldCloudPayloadResetsTheProfileInUse) {
    for (const auto& [reached, expected] : {std::pair{GameLevel::EPISODE4, GameLevel::EPISODE2},
                                            std::pair{GameLevel::EPISODE1, GameLevel::EPISODE1}}) {
        GameData::loadedGame = std::make_shared<GameData>(profile_test::playedProfile());
        // Holding the old profile keeps it alive while the call below, which works on a reference
        // to it, replaces loadedGame. It also keeps its address from being reused, so the
        // comparison afterwards can be relied on.
        const auto before = GameData::loadedGame;
        GameData::OnlineGameData payload;
        // One below the current game version of 18, which makes the payload an old one.
        payload.gameVersion = 17;
        // This gold must not arrive: the expected profile has a new one's 2000.
        payload.numOfGold = 77;
        payload.achievements->level = reached;
        payload.setToGameData(*GameData::loadedGame);
        ASSERT_NE(GameData::loadedGame, before);
        GameData expectedProfile;
        // Of all the old progress only the level leaves a trace: a payload that reached episode 4
        // starts again at episode 2, and one still in episode 1 stays there.
        expectedProfile.achievements->level = expected;
        EXPECT_EQ(dump(*GameData::loadedGame), dump(expectedProfile));
    }
}
