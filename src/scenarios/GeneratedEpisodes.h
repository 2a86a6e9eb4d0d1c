#pragma once
// Episodes 3 to 10: generated rather than designed mission by mission. Each episode's table is a
// linear function of the mission part (1 to 9), its speed bonus is the episode's, and its last
// part ends in a boss step announced by the episode's message, with one or two nests made as the
// step begins. The episodes differ only in their data, so one class reads a table per episode.

#include <array>
#include <memory>
#include <string_view>

#include "scenarios/EpisodeWithEnemyBase.h"

// The kinds the generated episodes use, in the order their tables list them.
enum class EpisodeKind {
    SPIDER_SMALL,
    SPIDER_MEDIUM,
    SPIDER_LARGE,
    SPIDER_X_LARGE,
    SPIDER_SHOT_BIRTH_MUTANT,
    SPIDER_DIVIDED_MUTANT,
    COUNT
};

struct GeneratedEpisodeTable {
    struct Linear {
        int perPart = 0;  // count = perPart × part + base; a kind with both 0 is not in the table
        int base = 0;
    };
    progress::GameLevel level;
    float (*extraEnemySpeed)(int levelPart);
    std::array<Linear, static_cast<size_t>(EpisodeKind::COUNT)> enemies;
    std::array<int, static_cast<size_t>(EpisodeKind::COUNT)> bossStep;  // 0: not in the table
    int nests;  // nests made as the boss step begins
    std::array<bool, static_cast<size_t>(EpisodeKind::COUNT)> nestKinds;  // what they breed
    std::string_view messageBeforeBossStep;
};

class GeneratedEpisodeGame : public EpisodeWithEnemyBase {
  public:
    GeneratedEpisodeGame(ScenarioHost* host, engine::GameObject* playfield,
                         engine::GameObject* survivor, int part,
                         const GeneratedEpisodeTable& table);

    EnemyInformationList getEnemyInformationForLevel() override;
    std::string getMessageBeforeBossStep() override;
    EnemyInformationList getEnemyInformationForLevelBossStep() override;
    std::vector<std::shared_ptr<const Enemy>> getExtraCreatedEnemies() override;

  private:
    const GeneratedEpisodeTable& table_;
};

// The episodes by name, as the catalogue makes them.
class Episode3Game : public GeneratedEpisodeGame {
  public:
    Episode3Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int levelPart);
};
class Episode4Game : public GeneratedEpisodeGame {
  public:
    Episode4Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int levelPart);
};
class Episode5Game : public GeneratedEpisodeGame {
  public:
    Episode5Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int levelPart);
};
class Episode6Game : public GeneratedEpisodeGame {
  public:
    Episode6Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int levelPart);
};
class Episode7Game : public GeneratedEpisodeGame {
  public:
    Episode7Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int levelPart);
};
class Episode8Game : public GeneratedEpisodeGame {
  public:
    Episode8Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int levelPart);
};
class Episode9Game : public GeneratedEpisodeGame {
  public:
    Episode9Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int levelPart);
};
class Episode10Game : public GeneratedEpisodeGame {
  public:
    Episode10Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int levelPart);
};

// The mission `part` of a generated episode (EPISODE3 to EPISODE10), or none for another level.
std::shared_ptr<EpisodeWithEnemyBase> makeGeneratedEpisodeMission(progress::GameLevel level,
                                                                  int part,
                                                                  ScenarioHost* controller,
                                                                  engine::GameObject* game,
                                                                  engine::GameObject* player);
