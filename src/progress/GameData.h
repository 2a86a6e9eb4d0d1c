#pragma once
// The player's profile: everything that outlives a game. One profile is loaded at start-up and
// held as `GameData::loadedGame`; the game reads and changes it in place and asks for it to be
// saved. It lives in "gamedat.sav" in the application's data directory, and a part of it
// (`OnlineGameData`) is exchanged with the cloud saved game.
//
// Files are written whole and atomically (a temporary file beside it, flushed to disk, then
// renamed over it), so a failed or interrupted save leaves the previous profile. A file that
// is no profile is kept aside as "gamedat.sav.damaged" (then ".damaged.1", ...) and the game
// starts with a new profile; an old profile that is reset is first copied to "gamedat.sav.old"
// (then ".old.1", ...). A file that cannot be read now (permissions, I/O), or cannot be kept
// aside, is never written over: the game plays with a new profile and every save of it fails,
// saying why, so that the player is told.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Result.h"
#include "progress/GameLevel.h"
#include "progress/LevelBestScore.h"
#include "progress/WeaponType.h"

namespace progress {

class GameData {
  public:
    // ---- nested records ----

    // One owned weapon and its upgrade levels.
    class WeaponData {
      public:
        static constexpr int maxAmmoLevel = 5;      // the market sells no level beyond
        static constexpr int maxHitPointLevel = 5;  // nothing raises the damage level

        explicit WeaponData(WeaponType type) : weaponType(type) {}

        int ammoLevel = 0;      // upgrade level of the magazine, 0 to 5
        int hitPointLevel = 0;  // upgrade level of the damage, 0 to 5
        WeaponType weaponType;  // the weapon
    };

    // The owned weapons, at most one entry per type, in the order they were acquired.
    class WeaponAchievements {
      public:
        std::vector<WeaponData> weaponAchievementList;

        // Buys or upgrades: raises the ammunition level of an owned weapon by one (no upper
        // bound here: the market stops at maxAmmoLevel), else appends the weapon at levels 0.
        void addWeapon(WeaponType weaponType);
        // The first entry of that type, or null.
        WeaponData* getWeapon(WeaponType weaponType);
        const WeaponData* getWeapon(WeaponType weaponType) const;
        bool hasWeapon(WeaponType weaponType) const { return getWeapon(weaponType) != nullptr; }
    };

    // The campaign progress and the best results of every mission.
    class AchievementData {
      public:
        // A new campaign: episode 1 part 1 next, every mission's best results zero.
        AchievementData();

        GameLevel level = GameLevel::EPISODE1;    // the furthest episode unlocked
        int levelPart = 1;                        // the furthest mission unlocked within it
        std::vector<LevelBestScore> levelScores;  // one per mission; see initLevelScores

        // Rebuilds levelScores: episode 1 part 1, then episodes 2 to 10 parts 1 to 9 (82).
        void initLevelScores();
        // `part` zeroed entries of `level` with parts 1 to `part`, or none when the level
        // already has entries (an episode is never filled twice).
        std::vector<LevelBestScore> createScoreWithNPart(GameLevel forLevel, int part) const;
        // Copies of the entries of `level`, by levelPart ascending.
        std::vector<LevelBestScore> getLevelScores(GameLevel forLevel) const;
        // The first entry of that level and part, or null (always for SURVIVAL and EPISODE11).
        LevelBestScore* getLevelBestScore(GameLevel forLevel, int part);
        const LevelBestScore* getLevelBestScore(GameLevel forLevel, int part) const;
    };

    // The cloud payload: the profile without the device's options. Built for upload it shares
    // the profile's achievements and weapons.
    class OnlineGameData {
      public:
        int gameVersion = 0;
        int highScore = 0;
        int highTime = 0;
        int maxNumOfKill = 0;
        int numOfGold = 0;
        int numOfCrystal = 0;
        std::string last1FreeCrystalDate;
        std::string last2FreeCrystalDate;
        std::shared_ptr<AchievementData> achievements = std::make_shared<AchievementData>();
        std::shared_ptr<WeaponAchievements> weapons = std::make_shared<WeaponAchievements>();

        // Copies the payload's members from a profile (achievements and weapons by reference).
        void getFromGameData(const GameData& gameData);
        // Copies wallet, best results, reward dates and achievements into a profile (never the
        // weapons); a payload of version 17 or less then replaces loadedGame by a new profile
        // that keeps only the unlocking of episode 2.
        void setToGameData(GameData& gameData) const;
    };

    // ---- the profile in use ----

    static constexpr std::string_view FILE_NAME = "gamedat.sav";
    static constexpr int GAME_VERSION = 18;      // the profile layout this build writes
    static constexpr int LAST_OLD_VERSION = 17;  // profiles up to this version are reset

    // The profile every part of the game uses; null until initialize().
    static inline std::shared_ptr<GameData> loadedGame;

    // Load() unless a profile is loaded already. Called at application start.
    static void initialize();
    // Reads the profile file, or starts a new profile (saved at once) when there is none, when
    // it is of version 17 or less (keeping only the unlocking of episode 2; the file is copied
    // to gamedat.sav.old first), or when it is no profile (kept aside as gamedat.sav.damaged).
    // Always leaves loadedGame set, and starts a new saveRecord.
    static void Load();
    // Writes loadedGame to the profile file atomically. On failure the previous file is kept,
    // the reason logged and recorded in saveRecord; the next save tries again.
    static engine::Status Save();
    // The profile file: the data directory followed by FILE_NAME; empty without a directory.
    static std::filesystem::path filePath();

    // What became of the saves since the profile was loaded, for the game to tell the player.
    struct SaveRecord {
        int failures = 0;                     // saves that failed
        std::optional<engine::Error> latest;  // why the latest save failed; none after a success
        bool told = false;                    // the player has been told of `latest`
    };
    static SaveRecord saveRecord;
    // The latest failure if the player has not been told of it yet, and marks it told: a run
    // of failing saves is told once, and a failure after a successful save is told again.
    static std::optional<engine::Error> takeUntoldSaveFailure();

    // A new profile. Copies share achievements and weapons, like the cloud payload does.
    GameData();

    // ---- stored members, in the file's order ----

    std::optional<std::string> fileVersion;  // never set or read; kept as stored
    int gameVersion = GAME_VERSION;          // version of the profile layout
    int highScore = 0;                       // best score of any game
    int highTime = 0;                        // longest game, whole seconds
    int maxNumOfKill = 0;                    // most kills in one game
    int numOfGold = 2000;                    // gold owned
    int numOfCrystal = 5;                    // crystals owned
    float audioVolume = 0.4f;                // music volume, 0 to 1
    float sfxVolume = 0.5f;                  // sound-effect volume, 0 to 1
    bool inGameRadarOn = true;               // show the radar in games
    std::string last1FreeCrystalDate;        // local date (yyyyMMdd) of the latest free crystal
    std::string last2FreeCrystalDate;        // local date of the free crystal before it
    std::shared_ptr<AchievementData> achievements;
    std::shared_ptr<WeaponAchievements> weapons;

    // ---- operations ----

    // Folds one finished game into the profile: best score, time (seconds, kept whole) and
    // kills, the game's gold and crystals, and the mission's best results. Nothing is saved.
    void updateGameData(GameLevel level, int levelPart, int score, float time, int numOfKill,
                        float accuracy, int gold, int crystals);
    // Raises each best result of the mission on its own; nothing for a mission not in the
    // table (survival, part 10, ...).
    void updateLevelScore(GameLevel level, int levelPart, int score, float time, int numOfKill,
                          float accuracy);
    // A wallet sum (gold, crystals, levels) that stops at the ends of int instead of wrapping.
    static int addSaturated(int a, int b);
    // The cloud payload of this profile, serialized like the file.
    std::vector<std::uint8_t> getGameDataForOnline() const;
    // Applies a downloaded payload and saves. An empty payload, or one that cannot be read as
    // the cloud payload, changes nothing (the latter is logged).
    void setGameDataFromOnline(std::span<const std::uint8_t> data);
};

}  // namespace progress
