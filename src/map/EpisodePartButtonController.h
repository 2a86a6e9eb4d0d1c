#pragma once
// One mission button of the mission board: its label, and its colour and whether it can be
// pressed, by the campaign progress.

#include "engine/World.h"
#include "engine/ui/Color.h"
#include "progress/LevelBestScore.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class EpisodePartButtonController : public engine::ComponentT<EpisodePartButtonController> {
  public:
    static inline const engine::Color playedColor{0.086f, 0.404f, 0.0f, 1.0f};  // completed
    static inline const engine::Color currentColor{1.0f, 0.475f, 0.0f, 1.0f};   // to play next
    static inline const engine::Color nonPlayedColor{0.4f, 0.4f, 0.4f, 1.0f};   // not reached

    engine::Text* buttonText = nullptr;
    engine::Button* button = nullptr;
    progress::GameLevel level = progress::GameLevel::EPISODE1;  // the mission it starts
    int levelPart = 1;

    // "Mission " + the part; enabled and coloured by comparing the record's level and part
    // with the reached level and part of the profile.
    void initialize(const progress::LevelBestScore& levelScore);
};
