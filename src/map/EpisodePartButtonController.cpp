/*
 * Sets up one mission button from the loaded profile's progress. Missions are ordered by level
 * first and by part within a level.
 */
#include "map/EpisodePartButtonController.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"

void EpisodePartButtonController::initialize(const progress::LevelBestScore& levelScore) {
    const auto& achievements = *progress::GameData::loadedGame->achievements;
    level = levelScore.level;
    levelPart = levelScore.levelPart;
    const progress::GameLevel reached = achievements.level;

    bool enabled = true;
    engine::Color colour = playedColor;
    // With level 3 part 2 reached, level 2 part 5 keeps the played look, level 3 part 2 is current
    // and level 3 part 3 is disabled.
    if (level == reached && levelPart == achievements.levelPart) {
        colour = currentColor;
    } else if (level > reached || (level == reached && levelPart > achievements.levelPart)) {
        enabled = false;
        colour = nonPlayedColor;
    }
    if (buttonText != nullptr) {
        buttonText->text = "Mission " + std::to_string(levelPart);
        buttonText->color = colour;
    }
    if (button != nullptr) button->interactable = enabled;
}
