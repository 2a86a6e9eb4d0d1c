#pragma once
// The headless autoplay: the real game without a window, started as a player starts it (the
// main menu's button; a mission through the application controller's episode start),
// played by SurvivorBot with a fixed frame delta of 1/60 s, so a seed replays exactly. When
// the time limit passes with the survivor still alive, the autoplay kills it, so every run
// ends as a real game does: death, the game finished 6 s later into the profile, the results
// panel.

#include <cstdint>
#include <filesystem>
#include <string>

#include "progress/GameData.h"

namespace autoplay {

struct AutoplayOptions {
    std::string mode = "survival";  // "survival", "tutorial" or "episode"
    int episode = 2;                // with "episode": the episode (2 to 10) and its mission
    int part = 1;
    uint64_t seed = 1;          // the engine's random seed
    double maxSeconds = 600.0;  // seconds of game time before the autoplay kills the survivor
    bool invincible = false;    // the survivor's health never falls
    // Games played one after the other in the same run, each left through the results panel's
    // button and started again from the main menu (soak runs); the result describes the last.
    int games = 1;
    // Every this many seconds of game time a progress line goes to standard error (0: none).
    double progressEvery = 0.0;
    // Where the profile is kept; empty: a temporary directory, removed afterwards, so that a
    // run never touches the player's own profile.
    std::filesystem::path dataDirectory;
};

struct AutoplayResult {
    std::string mode;
    uint64_t seed = 0;
    std::string endedBy;       // "death" or "time"
    double gameSeconds = 0.0;  // the game's duration as the results panel records it
    uint64_t frames = 0;
    double wallSeconds = 0.0;
    int score = 0, kills = 0, gold = 0, crystals = 0, shots = 0, hits = 0;
    int peakEnemies = 0;  // live enemies, nests not counted
    int peakNests = 0;
    double meanFrameMs = 0.0, p99FrameMs = 0.0;  // wall time of one frame
    double peakRssMB = 0.0;
    bool completed = false;              // the results panel of the last game was reached
    int games = 0;                       // games finished
    double totalGameSeconds = 0.0;       // their durations added up
    int saveErrors = 0;                  // saves of the profile that failed: results were lost
    std::string lastSaveError;           // why the latest of them failed
    bool dataDirectoryUnusable = false;  // refused before playing: nothing could be kept
    // --- Campaign runs (tutorial and episode) ---
    bool campaign = false;
    std::string level;  // "EPISODE1" ...
    int levelPart = 0;
    std::string outcome;                        // "completed", "death" or "time"
    int missionEnemies = 0;                     // entries the mission watched at the end
    bool bossStep = false;                      // the boss step ran
    std::string progressBefore, progressAfter;  // the profile's level and part, "EPISODE2/1"
};

// The exit status of the headless game: 0 the run completed and every save succeeded; 1 it
// did not complete; 2 the data directory cannot be used; 3 it completed but a save failed.
int exitStatus(const AutoplayResult& result);

// Runs the games; `error` says why when they cannot start (an unknown mode, a data directory
// that cannot be used), did not complete, or lost results to a failed save.
AutoplayResult runAutoplay(const AutoplayOptions& options, std::string& error);

// Arms the profile like a player who has reached that mission: the weapons won before it, and
// from episode 4 on the bigger magazines bought with the gold of the episodes behind it. The
// campaign position is left as it is.
void armLikeAPlayerAt(progress::GameData& profile, progress::GameLevel level, int part);

// The result as one JSON object on one line.
std::string toJson(const AutoplayResult& result);

}  // namespace autoplay
