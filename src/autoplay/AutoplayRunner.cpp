#include "autoplay/AutoplayRunner.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/AppController.h"
#include "app/ApplicationRun.h"
#include "app/GameController.h"
#include "app/MiniGamePanelController.h"
#include "app/PopupMessageManager.h"
#include "autoplay/SurvivorBot.h"
#include "content/GameContent.h"
#include "engine/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progress/GameData.h"
#include "scenarios/Episode1TutorialGame.h"
#include "scenarios/EpisodeWithEnemyBase.h"

namespace autoplay {

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr double AFTER_DEATH_LIMIT = 30.0;  // seconds a finished game may take to show results
constexpr int SETTLE_FRAMES = 10;           // frames run after the last game
constexpr int INVINCIBLE_HEALTH = 1000000000;
constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 720;

// A memory figure of this process from /proc/self/status ("VmHWM:" peak, "VmRSS:" now), MB.
double statusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            std::istringstream fields(line.substr(key.size()));
            double kilobytes = 0.0;
            fields >> kilobytes;
            return kilobytes / 1024.0;
        }
    }
    return 0.0;
}

double peakResidentMegabytes() {
    return statusMegabytes("VmHWM:");
}
double residentMegabytes() {
    return statusMegabytes("VmRSS:");
}

// Frame times in fixed memory, so a run of hours keeps a flat footprint: a histogram of 10 µs
// bins up to 200 ms (longer frames count in the last bin), and the running sum.
class FrameTimes {
  public:
    void add(double ms) {
        const auto bin = static_cast<size_t>(std::max(0.0, ms) / BIN_MS);
        ++bins_[std::min(bin, bins_.size() - 1)];
        sum_ += ms;
        last_ = ms;
        ++count_;
    }
    uint64_t count() const { return count_; }
    double last() const { return last_; }
    double mean() const { return count_ == 0 ? 0.0 : sum_ / static_cast<double>(count_); }
    // The upper edge of the bin holding the given fraction of frames.
    double quantile(double fraction) const {
        const auto wanted = static_cast<uint64_t>(fraction * static_cast<double>(count_));
        uint64_t seen = 0;
        for (size_t i = 0; i < bins_.size(); ++i) {
            seen += bins_[i];
            if (seen > wanted) return static_cast<double>(i + 1) * BIN_MS;
        }
        return static_cast<double>(bins_.size()) * BIN_MS;
    }

  private:
    static constexpr double BIN_MS = 0.01;
    std::vector<uint64_t> bins_ = std::vector<uint64_t>(20000, 0);
    double sum_ = 0.0;
    double last_ = 0.0;
    uint64_t count_ = 0;
};

// A data directory for the run: the one asked for, or a temporary one removed at the end.
class RunDirectory {
  public:
    explicit RunDirectory(const std::filesystem::path& asked) {
        if (!asked.empty()) {
            path_ = asked;
            return;
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zerathon-autoplay-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            temporary_ = true;
        }
    }
    ~RunDirectory() {
        std::error_code ec;
        if (temporary_) std::filesystem::remove_all(path_, ec);
    }
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    bool temporary_ = false;
};

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) {
            // Control characters (a path or a message may hold one) as \u escapes.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string number(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

}  // namespace

namespace {

// The profile's campaign position, "EPISODE2/4".
std::string progressOf(const progress::GameData& profile) {
    const auto& campaign = *profile.achievements;
    return std::string(progress::gameLevelName(campaign.level).value_or("?")) + "/" +
           std::to_string(campaign.levelPart);
}

// What a player of the campaign does besides fighting: reads each information message and
// presses its OK, and presses an instruction panel's button, each after a moment's look.
class CampaignHelper {
  public:
    static constexpr int LOOK_FRAMES = 30;
    explicit CampaignHelper(const content::GameContent& game) : game_(game) {}
    void answer() {
        const PopupMessageManager& popups = *game_.popups;
        const bool message =
            popups.popupMessagePanelCanvas->activeInHierarchy() && popups.okCanvas->enabled();
        messageFrames_ = message ? messageFrames_ + 1 : 0;
        if (messageFrames_ > LOOK_FRAMES) {
            game_.popups->okButtonClicked();
            messageFrames_ = 0;
        }
        const auto* tutorial =
            dynamic_cast<const Episode1TutorialGame*>(game_.gameController->scenario.get());
        engine::GameObject* panel = tutorial != nullptr ? tutorial->tutorialInProgress : nullptr;
        panelFrames_ = panel != nullptr ? panelFrames_ + 1 : 0;
        if (panelFrames_ > LOOK_FRAMES) {
            if (auto* button = panel->getComponentInChildren<engine::Button>()) button->click();
            panelFrames_ = 0;
        }
    }

  private:
    const content::GameContent& game_;
    int messageFrames_ = 0;
    int panelFrames_ = 0;
};

}  // namespace

// A player who reaches a mission has won the weapons of the missions before it (episode 2's
// first mission gives the AK47, its third the UZI): the run's profile owns them too, so the
// ammo boxes of a mission drop them as they would for that player. From episode 4 on it has
// also spent the gold of the episodes behind it on bigger magazines, one level an episode up to
// the market's last: the AK47 and the pistol first (episodes 4 to 8), the dearer UZI two
// episodes later (6 to 10). The whole set, 23,750 gold at the market's prices, is about half
// the coins that the kills of episodes 3 to 9 drop.
void armLikeAPlayerAt(progress::GameData& profile, progress::GameLevel level, int part) {
    const int at = static_cast<int>(level) * 10 + part;
    auto& weapons = *profile.weapons;
    const auto own = [&weapons](progress::WeaponType type, int ammoLevel) {
        if (!weapons.hasWeapon(type)) weapons.addWeapon(type);
        auto* owned = weapons.getWeapon(type);
        owned->ammoLevel =
            std::max(owned->ammoLevel,
                     std::clamp(ammoLevel, 0, progress::GameData::WeaponData::maxAmmoLevel));
    };
    const int episodes = static_cast<int>(level) - static_cast<int>(progress::GameLevel::EPISODE3);
    own(progress::WeaponType::PISTOL, episodes);
    if (at > static_cast<int>(progress::GameLevel::EPISODE2) * 10 + 1)
        own(progress::WeaponType::AK47, episodes);
    if (at > static_cast<int>(progress::GameLevel::EPISODE2) * 10 + 3)
        own(progress::WeaponType::UZI, episodes - 2);
}

AutoplayResult runAutoplay(const AutoplayOptions& options, std::string& error) {
    AutoplayResult result;
    result.mode = options.mode;
    result.seed = options.seed;
    const bool tutorial = options.mode == "tutorial";
    const bool episode = options.mode == "episode";
    if (options.mode != "survival" && !tutorial && !episode) {
        error = "unknown autoplay mode '" + options.mode + "' (survival, tutorial or episode)";
        return result;
    }
    result.campaign = tutorial || episode;
    const progress::GameLevel level = tutorial ? progress::GameLevel::EPISODE1
                                               : static_cast<progress::GameLevel>(options.episode);
    const int part = tutorial ? 1 : options.part;
    if (result.campaign) {
        result.level = std::string(progress::gameLevelName(level).value_or("?"));
        result.levelPart = part;
    }
    RunDirectory directory(options.dataDirectory);
    if (directory.path().empty()) {
        error = "no data directory for the autoplay's profile";
        return result;
    }
    // Each run is a new start of the application: no profile in memory, no drop chances drawn.
    startNewApplicationRun(directory.path());
    if (const engine::Status usable = engine::Application::checkDataDirectory(); !usable) {
        engine::Application::setDataDirectoryOverride({});
        error = usable.error().message;
        result.dataDirectoryUnusable = true;
        return result;
    }

    const auto wallStart = std::chrono::steady_clock::now();
    FrameTimes frameTimes;
    {
        engine::World world(options.seed);
        auto& input = world.system<engine::Input>();
        auto& events = world.system<engine::EventSystem>();
        input.setScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        content::GameContent game = content::buildGame(world);
        SurvivorBot bot(world, game);
        bot.setCampaignPlay(result.campaign);
        bot.setFearless(options.invincible);
        CampaignHelper helper(game);
        GameController& controller = *game.gameController;
        PlayerHealth& health = *game.survivor.health;
        const PlayerController& survivor = *game.survivor.controller;

        bool started = false;
        double nextProgress = options.progressEvery;
        bool killedByTime = false;
        int gamesLeft = std::max(1, options.games);
        const auto frameLimit =
            static_cast<uint64_t>((options.maxSeconds + AFTER_DEATH_LIMIT + 10.0) / FRAME);
        uint64_t gameFrames = 0;
        bool pressStart = true;
        for (uint64_t frame = 0; gameFrames < frameLimit; ++frame, ++gameFrames) {
            input.beginFrame();
            if (pressStart && frame >= 1) {
                // The main menu is open (after the start-up, or after leaving the results):
                // press its survival button, as a player does, or start the mission.
                if (result.campaign) {
                    armLikeAPlayerAt(*progress::GameData::loadedGame, level, part);
                    result.progressBefore = progressOf(*progress::GameData::loadedGame);
                    game.app->startEpisodeGame(level, part);
                } else {
                    world.find("MenuScene/MainMenu/Survival")
                        ->getComponent<engine::Button>()
                        ->click();
                }
                pressStart = false;
                started = true;
                killedByTime = false;
                gameFrames = 0;
                nextProgress = options.progressEvery;
            }
            if (started) {
                const double played = world.time() - controller.gameStartTime;
                if (survivor.isAlive && options.invincible && !killedByTime) {
                    health.currentHealth = INVINCIBLE_HEALTH;
                }
                if (survivor.isAlive && played >= options.maxSeconds) {
                    killedByTime = true;
                    health.hitPlayer(health.currentHealth + 1);
                }
                bot.play();
                if (result.campaign) helper.answer();
            }
            const auto t0 = std::chrono::steady_clock::now();
            events.process();
            world.step(FRAME);
            const auto t1 = std::chrono::steady_clock::now();
            frameTimes.add(std::chrono::duration<double, std::milli>(t1 - t0).count());
            if (started && options.progressEvery > 0.0) {
                const double played = world.time() - controller.gameStartTime;
                if (played >= nextProgress) {
                    std::fprintf(stderr,
                                 "{\"game\":%d,\"gameSeconds\":%.0f,\"enemies\":%d,"
                                 "\"nests\":%d,\"kills\":%d,\"rssMB\":%.1f,"
                                 "\"frameMs\":%.3f}\n",
                                 result.games + 1, played, bot.census().enemies, bot.census().nests,
                                 controller.numOfKills, residentMegabytes(), frameTimes.last());
                    nextProgress += options.progressEvery;
                }
            }
            result.peakEnemies = std::max(result.peakEnemies, bot.census().enemies);
            result.peakNests = std::max(result.peakNests, bot.census().nests);
            if (started && game.panels->gameOverPanel->activeInHierarchy()) {
                ++result.games;
                if (result.campaign) {
                    result.outcome = survivor.isAlive ? "completed"
                                     : killedByTime   ? "time"
                                                      : "death";
                    result.progressAfter = progressOf(*progress::GameData::loadedGame);
                    if (const auto* m =
                            dynamic_cast<const EpisodeWithEnemyBase*>(controller.scenario.get())) {
                        result.missionEnemies = static_cast<int>(m->enemyList.size());
                        result.bossStep = m->bossStepStarted;
                    }
                }
                result.totalGameSeconds += controller.gameFinishTime - controller.gameStartTime;
                started = false;
                if (--gamesLeft == 0) {
                    result.completed = true;
                    break;
                }
                // Play again: leave the results for the main menu, then start anew.
                world.find("Overlay/MiniGamePanel/GameOverPanel/Continue")
                    ->getComponent<engine::Button>()
                    ->click();
                pressStart = true;
            }
        }
        // A few frames more, so that the game services deliver what the last game sent them
        // (its scores and cloud save) before the run ends.
        for (int i = 0; i < SETTLE_FRAMES; ++i) {
            input.beginFrame();
            events.process();
            world.step(FRAME);
        }
        result.frames = frameTimes.count();
        result.endedBy = killedByTime ? "time" : "death";
        if (result.campaign && !result.outcome.empty()) result.endedBy = result.outcome;
        result.gameSeconds = controller.gameFinishTime - controller.gameStartTime;
        result.score = controller.score;
        result.kills = controller.numOfKills;
        result.gold = controller.numOfGold;
        result.crystals = controller.numOfCrystal;
        result.shots = controller.numOfShots;
        result.hits = controller.numOfHits;
    }
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.meanFrameMs = frameTimes.mean();
    result.p99FrameMs = frameTimes.quantile(0.99);
    result.peakRssMB = peakResidentMegabytes();
    engine::Application::setDataDirectoryOverride({});
    const progress::GameData::SaveRecord& saves = progress::GameData::saveRecord;
    result.saveErrors = saves.failures;
    if (saves.failures > 0) {
        result.lastSaveError = saves.latest ? saves.latest->message : std::string();
    }
    if (!result.completed) {
        error = "the game did not reach its results panel";
    } else if (result.saveErrors > 0) {
        error = std::to_string(result.saveErrors) +
                " saves of the profile failed, the latest: " + result.lastSaveError;
    }
    return result;
}

int exitStatus(const AutoplayResult& result) {
    if (result.dataDirectoryUnusable) return 2;
    if (!result.completed) return 1;
    return result.saveErrors > 0 ? 3 : 0;
}

std::string toJson(const AutoplayResult& r) {
    std::string out = "{";
    out += "\"mode\":" + jsonString(r.mode);
    out += ",\"seed\":" + std::to_string(r.seed);
    out += ",\"endedBy\":" + jsonString(r.endedBy);
    if (r.games > 1) {
        out += ",\"games\":" + std::to_string(r.games);
        out += ",\"totalGameSeconds\":" + number(r.totalGameSeconds);
    }
    out += ",\"gameSeconds\":" + number(r.gameSeconds);
    out += ",\"frames\":" + std::to_string(r.frames);
    out += ",\"wallSeconds\":" + number(r.wallSeconds);
    out += ",\"score\":" + std::to_string(r.score);
    out += ",\"kills\":" + std::to_string(r.kills);
    out += ",\"gold\":" + std::to_string(r.gold);
    out += ",\"crystals\":" + std::to_string(r.crystals);
    out += ",\"shots\":" + std::to_string(r.shots);
    out += ",\"hits\":" + std::to_string(r.hits);
    out += ",\"peakEnemies\":" + std::to_string(r.peakEnemies);
    out += ",\"peakNests\":" + std::to_string(r.peakNests);
    out += ",\"meanFrameMs\":" + number(r.meanFrameMs);
    out += ",\"p99FrameMs\":" + number(r.p99FrameMs);
    out += ",\"peakRssMB\":" + number(r.peakRssMB);
    if (r.campaign) {
        out += ",\"level\":" + jsonString(r.level);
        out += ",\"levelPart\":" + std::to_string(r.levelPart);
        out += ",\"outcome\":" + jsonString(r.outcome);
        out += ",\"missionEnemies\":" + std::to_string(r.missionEnemies);
        out += ",\"bossStep\":" + std::string(r.bossStep ? "true" : "false");
        out += ",\"progress\":{\"before\":" + jsonString(r.progressBefore) +
               ",\"after\":" + jsonString(r.progressAfter) + "}";
    }
    out += ",\"saveErrors\":" + std::to_string(r.saveErrors);
    if (r.saveErrors > 0) out += ",\"lastSaveError\":" + jsonString(r.lastSaveError);
    return out + "}";
}

}  // namespace autoplay
