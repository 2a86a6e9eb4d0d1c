/*
 * Grows the kind list by thresholds on episode and part: at level value 2, part 4 gives small,
 * large and medium spiders in that order, and a template left unset goes in as null.
 */
#include "scenarios/LevelResourceManager.h"

std::vector<engine::GameObject*> LevelResourceManager::getEnemyInformationForLevel(
    progress::GameLevel level, int part) const {
    const int episode = static_cast<int>(level);
    std::vector<engine::GameObject*> kinds{spiderSmall};
    if (episode > 2 || part >= 3) kinds.push_back(spiderLarge);
    if (episode > 2 || part >= 4) kinds.push_back(spiderMedium);
    if (!(episode > 2 || part >= 8)) return kinds;
    kinds.push_back(monsterSmall);
    kinds.push_back(monsterLarge);
    if (episode < 3) return kinds;
    kinds.push_back(monsterMedium);
    kinds.push_back(spiderXLarge);
    kinds.push_back(monsterXLarge);
    return kinds;
}
