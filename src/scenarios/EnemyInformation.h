#pragma once
// The spawn budget of one enemy kind in a wave. A wave is a list of these records; the spawner
// counts each creation in the record of the kind it chose, so the records are shared (the list
// holds pointers) and the scenario reads them to know how far its wave has come.

#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

class EnemyInformation {
  public:
    EnemyInformation(int total, engine::GameObject* kind)
        : totalNumOfEnemy(total), enemyTemplate(kind) {}

    int totalNumOfEnemy;                // how many of this kind the wave may create
    int createdNumOfEnemy = 0;          // how many have been created
    engine::GameObject* enemyTemplate;  // the template to copy (held by LevelResourceManager)

    // Enemies of this kind still to create; negative when more were created than budgeted.
    int availableNumOfEnemy() const { return totalNumOfEnemy - createdNumOfEnemy; }
};

// A wave's records, in the order that the weighted choice and the fallbacks use.
using EnemyInformationList = std::vector<std::shared_ptr<EnemyInformation>>;
