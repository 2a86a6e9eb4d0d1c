/*
 * Loads, changes and saves the one player profile held in loadedGame. Load sorts what it finds on
 * disk into cases: nothing there, readable, old, damaged or out of reach, and each case ends with
 * loadedGame set. Save turns loadedGame into bytes and writes them, unless saveRefusal, left
 * behind by Load, forbids touching the file. saveRecord remembers the outcome until
 * takeUntoldSaveFailure passes it on. Finished games and cloud payloads change the profile in
 * memory; updateGameData leaves saving to its caller, while setGameDataFromOnline saves by itself.
 */
#include "progress/GameData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Application.h"
#include "engine/Log.h"
#include "progress/ProfileFile.h"
#include "progress/ProfileFormat.h"

namespace progress {

namespace {

using engine::Log;

// Whole seconds of a game's time, truncated toward zero like the game's integer conversion;
// beyond the range of int the nearest end (a float that large is no real duration).
int wholeSeconds(float seconds) {
    // NaN has to go first: it fails both comparisons below, and converting it to int is undefined.
    if (std::isnan(seconds)) return 0;
    // The bound is 2^31, which a float holds exactly, whereas the largest int, 2147483647, has no
    // float of its own. Values that pass both tests fit the cast: 61.9 gives 61, -0.5 gives 0.
    if (seconds >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (seconds <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);
}

// The new profile that replaces one of version 17 or less: only the unlocking of episode 2
// survives.
std::shared_ptr<GameData> resetProfile(GameLevel reached) {
    auto fresh = std::make_shared<GameData>();
    // Compares the numbers, so a stored level without a name counts too. Level 7 becomes EPISODE2
    // with levelPart 1; SURVIVAL and EPISODE1 leave the fresh profile at EPISODE1.
    if (static_cast<std::int32_t>(reached) > static_cast<std::int32_t>(GameLevel::EPISODE1)) {
        fresh->achievements->level = GameLevel::EPISODE2;
    }
    return fresh;
}

// The reason saves are refused until the next Load(): the file in place may still hold the
// player's profile, so nothing may replace it.
std::optional<engine::Error> saveRefusal;

// Plays on with a new profile that is never saved over the file in place.
void protectFile(const std::filesystem::path& file, const std::string& why) {
    // Save tests this refusal before it writes anything, so setting it is what protects the file.
    // The new profile is therefore not saved here, unlike in the two functions below.
    saveRefusal = engine::Error{file.filename().string() + " " + why +
                                "; it is left as it is and nothing is saved over it"};
    Log::write("GameData - " + saveRefusal->message + ", playing with a new profile");
    GameData::loadedGame = std::make_shared<GameData>();
}

// A file that is no profile: kept aside, then a new profile is saved in its place.
void replaceDamaged(const std::filesystem::path& file, const std::string& why) {
    // The file has to be out of the way before Save runs, because Save writes to this same path.
    // If the move fails, protectFile takes over and the content stays.
    const engine::Result<std::filesystem::path> kept =
        ProfileFile::moveAside(file, ProfileFile::DAMAGED_SUFFIX);
    if (!kept) {
        protectFile(file,
                    "cannot be read (" + why + ") nor moved aside (" + kept.error().message + ")");
        return;
    }
    Log::write("GameData - " + file.filename().string() + " cannot be read (" + why +
               "); kept as " + kept.value().filename().string() + ", starting a new profile");
    GameData::loadedGame = std::make_shared<GameData>();
    (void)GameData::Save();
}

// An old profile: copied aside, then replaced by its reset.
void replaceOld(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                GameLevel reached) {
    // The copy is made from the bytes Load already read, and it must succeed before Save replaces
    // the file.
    const engine::Result<std::filesystem::path> kept =
        ProfileFile::keepCopy(file, bytes, ProfileFile::OLD_SUFFIX);
    if (!kept) {
        protectFile(file,
                    "is an old profile that cannot be copied aside (" + kept.error().message + ")");
        return;
    }
    Log::write("GameData - " + file.filename().string() + " is an old profile, kept as " +
               kept.value().filename().string() + "; it is reset");
    GameData::loadedGame = resetProfile(reached);
    (void)GameData::Save();
}

}  // namespace

int GameData::addSaturated(int a, int b) {
    // Adding in 64 bits cannot overflow, so the clamp sees the true sum: 2147483647 + 1 is
    // 2147483648 there and comes back as 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

GameData::SaveRecord GameData::saveRecord;

std::optional<engine::Error> GameData::takeUntoldSaveFailure() {
    if (!saveRecord.latest || saveRecord.told) return std::nullopt;
    saveRecord.told = true;
    return saveRecord.latest;
}

// ---- WeaponAchievements ----

void GameData::WeaponAchievements::addWeapon(WeaponType weaponType) {
    if (WeaponData* owned = getWeapon(weaponType)) {
        owned->ammoLevel = addSaturated(owned->ammoLevel, 1);
        return;
    }
    // Appending may move the list in memory, so a pointer obtained from getWeapon must not be used
    // after this call.
    weaponAchievementList.emplace_back(weaponType);
}

GameData::WeaponData* GameData::WeaponAchievements::getWeapon(WeaponType weaponType) {
    for (WeaponData& weapon : weaponAchievementList) {
        if (weapon.weaponType == weaponType) return &weapon;
    }
    return nullptr;
}

const GameData::WeaponData* GameData::WeaponAchievements::getWeapon(WeaponType weaponType) const {
    return const_cast<WeaponAchievements*>(this)->getWeapon(weaponType);
}

// ---- AchievementData ----

GameData::AchievementData::AchievementData() {
    initLevelScores();
}

void GameData::AchievementData::initLevelScores() {
    // Clearing comes first because createScoreWithNPart answers with nothing for a level that
    // still has entries; without it the old results would survive a rebuild.
    levelScores.clear();
    auto append = [this](std::vector<LevelBestScore> entries) {
        levelScores.insert(levelScores.end(), entries.begin(), entries.end());
    };
    append(createScoreWithNPart(GameLevel::EPISODE1, 1));
    for (std::int32_t l = static_cast<std::int32_t>(GameLevel::EPISODE2);
         l <= static_cast<std::int32_t>(GameLevel::EPISODE10); ++l) {
        append(createScoreWithNPart(static_cast<GameLevel>(l), 9));
    }
}

std::vector<LevelBestScore> GameData::AchievementData::createScoreWithNPart(GameLevel forLevel,
                                                                            int part) const {
    std::vector<LevelBestScore> entries;
    if (!getLevelScores(forLevel).empty()) return entries;
    for (int p = 1; p <= part; ++p)
        entries.emplace_back(forLevel, p);
    return entries;
}

std::vector<LevelBestScore> GameData::AchievementData::getLevelScores(GameLevel forLevel) const {
    std::vector<LevelBestScore> entries;
    for (const LevelBestScore& entry : levelScores) {
        if (entry.level == forLevel) entries.push_back(entry);
    }
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const LevelBestScore& a, const LevelBestScore& b) { return a.levelPart < b.levelPart; });
    return entries;
}

LevelBestScore* GameData::AchievementData::getLevelBestScore(GameLevel forLevel, int part) {
    for (LevelBestScore& entry : levelScores) {
        if (entry.level == forLevel && entry.levelPart == part) return &entry;
    }
    return nullptr;
}

const LevelBestScore* GameData::AchievementData::getLevelBestScore(GameLevel forLevel,
                                                                   int part) const {
    return const_cast<AchievementData*>(this)->getLevelBestScore(forLevel, part);
}

// ---- OnlineGameData ----

void GameData::OnlineGameData::getFromGameData(const GameData& gameData) {
    gameVersion = gameData.gameVersion;
    highScore = gameData.highScore;
    highTime = gameData.highTime;
    maxNumOfKill = gameData.maxNumOfKill;
    numOfGold = gameData.numOfGold;
    numOfCrystal = gameData.numOfCrystal;
    last1FreeCrystalDate = gameData.last1FreeCrystalDate;
    last2FreeCrystalDate = gameData.last2FreeCrystalDate;
    // From here on payload and profile share these two objects; a change made through one shows in
    // the other.
    achievements = gameData.achievements;
    weapons = gameData.weapons;
}

void GameData::OnlineGameData::setToGameData(GameData& gameData) const {
    gameData.highScore = highScore;
    gameData.highTime = highTime;
    gameData.maxNumOfKill = maxNumOfKill;
    gameData.numOfGold = numOfGold;
    gameData.numOfCrystal = numOfCrystal;
    gameData.last1FreeCrystalDate = last1FreeCrystalDate;
    gameData.last2FreeCrystalDate = last2FreeCrystalDate;
    gameData.achievements = achievements;
    if (gameVersion <= LAST_OLD_VERSION) loadedGame = resetProfile(achievements->level);
}

// ---- GameData ----

GameData::GameData()
    : achievements(std::make_shared<AchievementData>()),
      weapons(std::make_shared<WeaponAchievements>()) {
    weapons->addWeapon(WeaponType::PISTOL);
}

std::filesystem::path GameData::filePath() {
    // An empty directory is passed on as an empty path; joining it with FILE_NAME would give a
    // relative path, and the profile would land in the working directory.
    const std::filesystem::path directory = engine::Application::dataDirectory();
    return directory.empty() ? directory : directory / FILE_NAME;
}

void GameData::initialize() {
    if (!loadedGame) Load();
}

void GameData::Load() {
    // The record and the refusal belong to the previous load. A refusal left standing would make
    // saves fail even after this load finds a good file.
    saveRecord = {};
    saveRefusal.reset();
    const std::filesystem::path file = filePath();
    if (file.empty()) {
        Log::write("GameData - there is no data directory; the profile is not kept");
        loadedGame = std::make_shared<GameData>();
        return;
    }
    ProfileFile::removeStaleTemporaries(file);
    std::error_code ec;
    // The error_code overload reports trouble instead of throwing. Trouble is not taken for
    // absence: that would lead to Save writing over a file that may well exist.
    const bool exists = std::filesystem::exists(file, ec);
    if (ec) {
        protectFile(file, "cannot be looked at (" + ec.message() + ")");
        return;
    }
    if (!exists) {
        loadedGame = std::make_shared<GameData>();
        (void)Save();
        return;
    }

    const auto bytes = ProfileFile::read(file);
    if (!bytes) {
        // Unreadable now may be fine later (a permission, a disk): never overwrite it then.
        if (bytes.error().kind == ProfileFile::ReadError::Kind::Unreadable) {
            protectFile(file, "cannot be read (" + bytes.error().message + ")");
        } else {
            replaceDamaged(file, bytes.error().message);
        }
        return;
    }
    Result<GameData> stored = ProfileFormat::readGameData(bytes.value());
    if (!stored) {
        replaceDamaged(file, stored.error().message());
        return;
    }
    if (stored.value().gameVersion > LAST_OLD_VERSION) {
        loadedGame = std::make_shared<GameData>(std::move(stored.value()));
        return;
    }
    replaceOld(file, bytes.value(), stored.value().achievements->level);
}

engine::Status GameData::Save() {
    // This failure returns before saveRecord is touched, so it is neither counted nor told to the
    // player.
    if (!loadedGame) return engine::Error{"there is no profile to save"};
    const std::filesystem::path file = filePath();
    engine::Status saved;
    // The refusal is tested first, so the branch that writes cannot be reached while it stands.
    // The profile is turned into bytes in full before write is called, and a failure there leaves
    // the file untouched.
    if (saveRefusal) {
        saved = *saveRefusal;
    } else if (file.empty()) {
        saved = engine::Error{"there is no data directory"};
    } else if (const Result<std::vector<std::uint8_t>> bytes =
                   ProfileFormat::writeGameData(*loadedGame);
               !bytes) {
        saved = engine::Error{"the profile cannot be written: " + bytes.error().message()};
    } else {
        saved = ProfileFile::write(file, bytes.value());
    }
    if (saved) {
        saveRecord.latest.reset();
        saveRecord.told = false;
        return saved;
    }
    // The told flag is left alone here: after a failure has been told, the next one replaces
    // latest yet stays quiet until a save succeeds.
    ++saveRecord.failures;
    saveRecord.latest = saved.error();
    Log::write("GameData - the profile could not be saved (" + saved.error().message +
               "); the previous file is kept");
    return saved;
}

void GameData::updateGameData(GameLevel level, int levelPart, int score, float time, int numOfKill,
                              float accuracy, int gold, int crystals) {
    if (highScore < score) highScore = score;
    // The comparison uses the fraction that storing drops: with highTime 90, a time of 90.7 passes
    // and stores 90 again, which changes nothing.
    if (static_cast<float>(highTime) < time) highTime = wholeSeconds(time);
    if (maxNumOfKill < numOfKill) maxNumOfKill = numOfKill;
    // The wallet takes sums while the lines above keep maxima, so calling this twice for one game
    // would pay its gold and crystals twice.
    numOfGold = addSaturated(numOfGold, gold);
    numOfCrystal = addSaturated(numOfCrystal, crystals);
    updateLevelScore(level, levelPart, score, time, numOfKill, accuracy);
}

void GameData::updateLevelScore(GameLevel level, int levelPart, int score, float time,
                                int numOfKill, float accuracy) {
    LevelBestScore* entry = achievements->getLevelBestScore(level, levelPart);
    if (entry == nullptr) return;
    // An entry can mix games: 500 points at accuracy 0.4, then 300 points at 0.9, leave 500 and
    // 0.9.
    if (entry->score < score) entry->score = score;
    if (static_cast<float>(entry->time) < time) entry->time = wholeSeconds(time);
    if (entry->numOfKill < numOfKill) entry->numOfKill = numOfKill;
    if (entry->accuracy < accuracy) entry->accuracy = accuracy;
}

std::vector<std::uint8_t> GameData::getGameDataForOnline() const {
    OnlineGameData payload;
    payload.getFromGameData(*this);
    Result<std::vector<std::uint8_t>> bytes = ProfileFormat::writeOnlineGameData(payload);
    if (!bytes) {
        // An empty answer stands for failure, and setGameDataFromOnline ignores empty data, so it
        // could not wipe a profile.
        Log::write("GameData - the cloud profile cannot be written: " + bytes.error().message());
        return {};
    }
    return std::move(bytes.value());
}

void GameData::setGameDataFromOnline(std::span<const std::uint8_t> data) {
    if (data.empty()) return;
    // The payload is read in full before any member changes, so a bad one cannot leave the profile
    // half updated.
    const Result<OnlineGameData> payload = ProfileFormat::readOnlineGameData(data);
    if (!payload) {
        Log::write("GameData - the cloud profile cannot be read (" + payload.error().message() +
                   "); nothing changed");
        return;
    }
    payload.value().setToGameData(*this);
    (void)Save();
}

}  // namespace progress
