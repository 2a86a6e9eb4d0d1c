/*
 * Finds the factory that makes a level's scenario in one static table, and names levels through a
 * fixed switch. hasScenario and getGameScenarioForLevel share the same search, so they agree on
 * which levels can be played. The table starts empty, so setCatalogue has to run before either
 * gives a useful answer. Episode 2's own getter bypasses the table.
 */
#include "scenarios/GameLevelDescription.h"

#include "engine/Log.h"
#include "scenarios/Episode2Missions.h"
#include "scenarios/GameScenario.h"

// Replacing the table invalidates entry pointers from find, so they are used at once and not
// stored.
void GameLevelDescription::setCatalogue(std::vector<Entry> entries) {
    catalogue = std::move(entries);
}

const GameLevelDescription::Entry* GameLevelDescription::find(progress::GameLevel level) {
    for (const Entry& entry : catalogue) {
        // An entry with an empty factory counts as missing, since calling an empty std::function
        // throws. Of two usable entries for one level, the first wins.
        if (entry.level == level && entry.makeScenario) return &entry;
    }
    return nullptr;
}

bool GameLevelDescription::hasScenario(progress::GameLevel level) {
    return find(level) != nullptr;
}

std::shared_ptr<GameScenario> GameLevelDescription::getGameScenarioForLevel(
    progress::GameLevel level, int part, ScenarioHost* controller, engine::GameObject* game,
    engine::GameObject* player) {
    // The part is passed on unchecked; its range is the factory's concern.
    if (const Entry* entry = find(level))
        return entry->makeScenario(controller, game, player, part);
    engine::Log::write("GameLevelDescription - no scenario for level " +
                       std::to_string(static_cast<int>(level)) + " part " + std::to_string(part));
    return nullptr;
}

std::shared_ptr<GameScenario> GameLevelDescription::getGameScenarioForEpisode2(
    int part, ScenarioHost* controller, engine::GameObject* game, engine::GameObject* player) {
    return makeEpisode2Mission(part, controller, game, player);
}

std::string GameLevelDescription::getLevelName(progress::GameLevel level) {
    switch (level) {
        case progress::GameLevel::EPISODE1:
            return "Tutorial";
        case progress::GameLevel::EPISODE2:
            return "Warming Up";
        case progress::GameLevel::EPISODE3:
            return "Enemy Lands";
        case progress::GameLevel::EPISODE4:
            return "Chaos Risen";
        case progress::GameLevel::EPISODE5:
            return "Mass Destruction";
        case progress::GameLevel::EPISODE6:
            return "New Specie";
        case progress::GameLevel::EPISODE7:
            return "Mutation";
        case progress::GameLevel::EPISODE8:
            return "Giant Hell";
        case progress::GameLevel::EPISODE9:
            return "Fire Storm";
        case progress::GameLevel::EPISODE10:
            return "Armageddon";
        default:
            return "None";
    }
}
