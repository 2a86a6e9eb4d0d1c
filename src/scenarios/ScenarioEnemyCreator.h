#pragma once
// A scenario's spawner: every enemy and nest a scenario creates, under the playfield.

namespace engine {
class GameObject;
}

class ScenarioEnemyCreator {
public:
    ScenarioEnemyCreator(engine::GameObject* gameRoot, engine::GameObject* survivor)
        : game(gameRoot), player(survivor) {}

    engine::GameObject* game;    // the playfield root, parent of what is created
    engine::GameObject* player;  // the survivor
};
