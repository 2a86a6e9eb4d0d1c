#pragma once
// The best results of one mission. Each field is the best value of any game of the mission,
// reached independently of the others.

#include "progress/GameLevel.h"

namespace progress {

class LevelBestScore {
  public:
    LevelBestScore(GameLevel ofLevel, int ofLevelPart) : level(ofLevel), levelPart(ofLevelPart) {}

    int score = 0;       // best score
    int time = 0;        // longest game, whole seconds; 0 until a game of the mission has ended
    int numOfKill = 0;   // most kills
    float accuracy = 0;  // best hit ratio, 0 to 1
    GameLevel level;     // the episode
    int levelPart;       // the mission within the episode, from 1
};

}  // namespace progress
