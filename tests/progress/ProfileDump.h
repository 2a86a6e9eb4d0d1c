/*
 * Turns a GameData or its OnlineGameData payload into comparable text, and builds a filled sample
 * profile for tests to store, load and compare. Each dump writes its own scalar fields through
 * line, with strings encoded by hex and floats by bits, then hands the achievements and weapons to
 * dumpShared, which serves both forms. Both pointers are dereferenced unchecked, so a profile must
 * have its achievements and weapons before it is dumped.
 */
#pragma once
// A profile as text, one line per value: floats as their bits and strings as their UTF-8 bytes
// in hex, so that two dumps are equal exactly when the values are. The interop program prints
// the same form.

#include <bit>
#include <cstdio>
#include <string>

#include "progress/GameData.h"

namespace profile_test {

// An absent string gives "null" and an empty one "s:", so the two stay apart. The cast matters for
// bytes above 0x7f where char is signed: 0xe2 would otherwise print as ffffffe2 and be cut to "ff"
// by the three-byte buffer.
inline std::string hex(const std::optional<std::string>& text) {
    if (!text) return "null";
    std::string out = "s:";
    char byte[3];
    for (const char c : *text) {
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(c));
        out += byte;
    }
    return out;
}

// Comparing bits tells 0.0 from -0.0 and lets a NaN match itself; 1.0f gives 3f800000. The buffer
// holds eight digits and the terminator.
inline std::string bits(float f) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(f));
    return text;
}

inline std::string line(const char* name, const std::string& value) {
    return std::string(name) + "=" + value + "\n";
}

inline std::string line(const char* name, int value) {
    return line(name, std::to_string(value));
}

inline std::string dumpShared(const progress::GameData::AchievementData& a,
                              const progress::GameData::WeaponAchievements& w) {
    std::string out = line("achievements.level", static_cast<int>(a.level)) +
                      line("achievements.levelPart", a.levelPart);
    // Entries are printed in list order, so the same scores or weapons in another order give a
    // different dump.
    for (const progress::LevelBestScore& s : a.levelScores) {
        out += line("score", std::to_string(static_cast<int>(s.level)) + "," +
                                 std::to_string(s.levelPart) + "," + std::to_string(s.score) + "," +
                                 std::to_string(s.time) + "," + std::to_string(s.numOfKill) + "," +
                                 bits(s.accuracy));
    }
    for (const progress::GameData::WeaponData& x : w.weaponAchievementList) {
        out +=
            line("weapon", std::to_string(static_cast<int>(x.weaponType)) + "," +
                               std::to_string(x.ammoLevel) + "," + std::to_string(x.hitPointLevel));
    }
    return out;
}

inline std::string dump(const progress::GameData& g) {
    return "GameData\n" + line("fileVersion", hex(g.fileVersion)) +
           line("gameVersion", g.gameVersion) + line("highScore", g.highScore) +
           line("highTime", g.highTime) + line("maxNumOfKill", g.maxNumOfKill) +
           line("numOfGold", g.numOfGold) + line("numOfCrystal", g.numOfCrystal) +
           line("audioVolume", bits(g.audioVolume)) + line("sfxVolume", bits(g.sfxVolume)) +
           line("inGameRadarOn", g.inGameRadarOn ? 1 : 0) +
           line("last1FreeCrystalDate", hex(g.last1FreeCrystalDate)) +
           line("last2FreeCrystalDate", hex(g.last2FreeCrystalDate)) +
           dumpShared(*g.achievements, *g.weapons);
}

// The payload has no line for fileVersion, the volumes or the radar switch, and its first line
// differs, so it never equals a GameData dump.
inline std::string dump(const progress::GameData::OnlineGameData& p) {
    return "OnlineGameData\n" + line("gameVersion", p.gameVersion) +
           line("highScore", p.highScore) + line("highTime", p.highTime) +
           line("maxNumOfKill", p.maxNumOfKill) + line("numOfGold", p.numOfGold) +
           line("numOfCrystal", p.numOfCrystal) +
           line("last1FreeCrystalDate", hex(p.last1FreeCrystalDate)) +
           line("last2FreeCrystalDate", hex(p.last2FreeCrystalDate)) +
           dumpShared(*p.achievements, *p.weapons);
}

// A profile that has been played: every kind of value away from its default.
inline progress::GameData playedProfile() {
    using progress::GameLevel;
    using progress::WeaponType;
    progress::GameData g;
    g.fileVersion = "1.2 \xe2\x80\x93 \xc3\x9c \xe7\x89\x88";
    g.highScore = 123456;
    g.highTime = 3599;
    g.maxNumOfKill = 987;
    g.numOfGold = 54321;
    g.numOfCrystal = 42;
    g.audioVolume = 0.123456789f;
    g.sfxVolume = 1e-7f;
    g.inGameRadarOn = false;
    g.last1FreeCrystalDate = "20240131";
    g.last2FreeCrystalDate = "20240130";
    g.achievements->level = GameLevel::EPISODE4;
    g.achievements->levelPart = 7;
    // Only the EPISODE2 rows change: part 4 gets score 4000, time 64, 40 kills and accuracy 4/9, a
    // fraction that a float can only approximate.
    for (progress::LevelBestScore& s : g.achievements->levelScores) {
        if (s.level == GameLevel::EPISODE2) {
            s.score = 1000 * s.levelPart;
            s.time = 60 + s.levelPart;
            s.numOfKill = 10 * s.levelPart;
            s.accuracy = static_cast<float>(s.levelPart) / 9.0f;
        }
    }
    // A new profile already owns a weapon, so the list is emptied first; the indices below then
    // reach only weapons added here.
    g.weapons->weaponAchievementList.clear();
    g.weapons->addWeapon(WeaponType::UZI);
    g.weapons->addWeapon(WeaponType::PISTOL);
    g.weapons->addWeapon(WeaponType::AK47);
    g.weapons->weaponAchievementList[0].ammoLevel = 3;
    g.weapons->weaponAchievementList[1].hitPointLevel = 2;
    g.weapons->weaponAchievementList[2].ammoLevel = 5;
    return g;
}

}  // namespace profile_test
