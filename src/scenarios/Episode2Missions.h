#pragma once
// Episode 2's nine missions, each a wave mission with its own table, pace and twist: a weapon
// preview that the mission unlocks on success (1 and 3), nests while the enemies come (5 and 9),
// two lines of five from opposite sides (6 and 7), teams of nine (8), and lines, ten nests and
// a boss step (9). Kept together: each is a table and a hook or two.

#include <memory>

#include "progress/WeaponType.h"
#include "scenarios/EpisodeWithEnemyBase.h"

// The weapon-preview missions: one enemy carrying the weapon's ammo box comes 4 s before the
// table, and winning unlocks the weapon.
class Episode2PreviewMission : public EpisodeWithEnemyBase {
  public:
    static constexpr double PREVIEW_LEAD_SECONDS = 4.0;
    engine::Routine beforeCreatingEnemies() override;
    engine::Routine beforeFinishingGameWithSuccess() override;

  protected:
    Episode2PreviewMission(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int part,
                           progress::WeaponType weapon)
        : EpisodeWithEnemyBase(c, g, p, progress::GameLevel::EPISODE2, part), weapon_(weapon) {}
    virtual engine::GameObject* previewTemplate() const = 0;

  private:
    progress::WeaponType weapon_;
};

class Episode2Part1Game : public Episode2PreviewMission {
  public:
    Episode2Part1Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p);
    EnemyInformationList getEnemyInformationForLevel() override;

  protected:
    engine::GameObject* previewTemplate() const override;
};

class Episode2Part2Game : public EpisodeWithEnemyBase {
  public:
    Episode2Part2Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p);
    EnemyInformationList getEnemyInformationForLevel() override;
};

class Episode2Part3Game : public Episode2PreviewMission {
  public:
    Episode2Part3Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p);
    EnemyInformationList getEnemyInformationForLevel() override;

  protected:
    engine::GameObject* previewTemplate() const override;
};

class Episode2Part4Game : public EpisodeWithEnemyBase {
  public:
    Episode2Part4Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p);
    EnemyInformationList getEnemyInformationForLevel() override;
};

class Episode2Part5Game : public EpisodeWithEnemyBase {
  public:
    static constexpr int NESTS = 5;
    static constexpr float NEST_RATE_SECONDS = 5.0f;
    static constexpr double NEST_EVERY_SECONDS = 10.0;
    Episode2Part5Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p);
    EnemyInformationList getEnemyInformationForLevel() override;
    engine::Routine whileCreatingEnemies() override;
};

// Missions 6 and 7: waves of two lines of five from opposite sides, every nextEnemyTime.
class Episode2LinesMission : public EpisodeWithEnemyBase {
  public:
    engine::Routine createLevelEnemies(EnemyInformationList enemyInfoList) override;

  protected:
    Episode2LinesMission(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int part);
};

class Episode2Part6Game : public Episode2LinesMission {
  public:
    Episode2Part6Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p);
    EnemyInformationList getEnemyInformationForLevel() override;
};

class Episode2Part7Game : public Episode2LinesMission {
  public:
    Episode2Part7Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p);
    EnemyInformationList getEnemyInformationForLevel() override;
};

class Episode2Part8Game : public EpisodeWithEnemyBase {
  public:
    Episode2Part8Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p);
    EnemyInformationList getEnemyInformationForLevel() override;
    engine::Routine createLevelEnemies(EnemyInformationList enemyInfoList) override;
};

class Episode2Part9Game : public EpisodeWithEnemyBase {
  public:
    static constexpr int NESTS = 10;
    static constexpr float NEST_RATE_SECONDS = 4.0f;
    static constexpr double NEST_EVERY_SECONDS = 10.0;
    Episode2Part9Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p);
    bool isNestCreationCompleted = false;  // the tenth nest is made and its wait has passed
    EnemyInformationList getEnemyInformationForLevel() override;
    engine::Routine createLevelEnemies(EnemyInformationList enemyInfoList) override;
    engine::Routine whileCreatingEnemies() override;
    std::string getMessageBeforeBossStep() override;
    EnemyInformationList getEnemyInformationForLevelBossStep() override;
};

// The mission of `part` (parts outside 2 to 9 play mission 1).
std::shared_ptr<EpisodeWithEnemyBase> makeEpisode2Mission(int part, ScenarioHost* controller,
                                                          engine::GameObject* game,
                                                          engine::GameObject* player);
