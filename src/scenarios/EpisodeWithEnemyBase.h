#pragma once
// The base of the campaign's wave missions (episode 2's nine, and episodes 3 to 10). It runs a
// mission from the greeting to the end: "Ready..." and "Go...", the mission's table created one
// enemy at a time every nextEnemyTime seconds, a watch until everything in enemyList is dead, the
// boss step on the episode's last part, "Mission Completed...", the campaign progress and the
// end of the game. A mission gives its table and replaces the hooks it needs; the rest is shared.
//
// Every routine is the scenario's own (GameScenario::startRoutine), so a mission that is left,
// replaced or finished runs nothing more; none looks at the survivor, whose death ends the game
// on its own.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scenarios/EnemyInformation.h"
#include "scenarios/GameScenario.h"

class Enemy;

class EpisodeWithEnemyBase : public GameScenario {
  public:
    static constexpr int LAST_LEVEL_PART = 9;
    static constexpr double WATCH_SECONDS = 1.0;         // between two checks of the watch
    static constexpr double BOSS_BURST_SECONDS = 0.1;    // between two bursts of the boss step
    static constexpr double FINISH_DELAY_SECONDS = 1.0;  // from "Mission Completed..." to the end

    EpisodeWithEnemyBase(ScenarioHost* host, engine::GameObject* playfield,
                         engine::GameObject* survivor, progress::GameLevel episode, int part)
        : GameScenario(host, playfield, survivor, episode, part) {}

    // --- Fields ---
    // Everything the mission watches: each created enemy and whatever a hook appends.
    std::vector<std::shared_ptr<const Enemy>> enemyList;
    float nextEnemyTime = 1.0f;    // seconds between two creations of the wave loop
    float extraEnemySpeed = 0.0f;  // added to the speed of every enemy the base creates
    bool bossStepStarted = false;  // the boss step has begun (its message or its creation)

    // --- The flow ---
    // "Ready...", then "Go...", then createLevelEnemies with the mission's table.
    void startScenarioSpecificSteps() override;
    static int getTotalNumOfEnemy(const EnemyInformationList& enemyInfoList);
    engine::Routine createBossStepEnemies(EnemyInformationList enemyTypeInfoList);
    engine::Routine watchKillingEnemies(bool isBossPlayed);
    void watchKillingEnemiesBeforeBoss();
    void watchKillingEnemiesAfterBoss();
    void finishLevel();
    engine::Routine waitAndFinishGame();
    bool isLastLevelPart() const { return levelPart == getLastLevelPart(); }
    progress::GameLevel nextLevel() const;

    // --- Hooks, in the order the flow reaches them ---
    virtual EnemyInformationList getEnemyInformationForLevel() = 0;
    // The wave loop: each enemy of the table, one every nextEnemyTime, then the watch.
    virtual engine::Routine createLevelEnemies(EnemyInformationList enemyInfoList);
    virtual engine::Routine beforeCreatingEnemies();  // run to its end; one frame by default
    virtual engine::Routine whileCreatingEnemies();   // launched beside the loop
    virtual engine::Routine afterCreatingEnemies();   // run to its end; one frame by default
    // The boss message (when there is one) and then the boss creation.
    virtual void startBossStep();
    virtual std::string getMessageBeforeBossStep() { return {}; }
    virtual EnemyInformationList getEnemyInformationForLevelBossStep() { return {}; }
    // Enemies the boss step adds before its table (nests), made when it is called.
    virtual std::vector<std::shared_ptr<const Enemy>> getExtraCreatedEnemies() { return {}; }
    virtual engine::Routine beforeFinishingGameWithSuccess();  // run to its end; one frame
    virtual int getLastLevelPart() const { return LAST_LEVEL_PART; }

  protected:
    // A wave loop of formations, in place of the one-by-one loop: runs beforeCreatingEnemies,
    // then `wave(i)` for i = 0, step, 2 step, ... below the table's total, waiting
    // nextEnemyTime after each; then afterCreatingEnemies and the watch. `beforeWatch` (when
    // set) runs between the last wave and afterCreatingEnemies.
    engine::Routine createInWaves(EnemyInformationList enemyInfoList, int step,
                                  std::function<void(const EnemyInformationList&, int i)> wave,
                                  std::function<engine::Routine()> beforeWatch = {});
    // Appends what a group creator made to enemyList.
    template <class List>
    void watchAll(const List& enemies) {
        for (const auto& e : enemies)
            if (e) enemyList.push_back(e);
    }
    // A continuation that runs `step` on this mission unless it has ended.
    std::function<void()> then(void (EpisodeWithEnemyBase::*step)());

  private:
    void createLevelEnemiesWithTheTable();
    void startBossCreation();
};
