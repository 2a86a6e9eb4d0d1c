/*
 * Moves a mission along as a chain of stages, where a routine calls the next stage at its end or a
 * popup calls it through a continuation made by then(). enemyList is the state the stages share:
 * creation fills it and the watch polls it, so the watch starts after the last creation of its
 * stage. The last part goes through creation and watch twice, first for its table and then for the
 * boss step. Progress is written before the game is finished, because finishing ends the
 * scenario's own routines.
 */
#include "scenarios/EpisodeWithEnemyBase.h"

#include "core/PopupService.h"
#include "enemies/EnemyController.h"
#include "engine/Wiring.h"
#include "progress/GameData.h"
#include "scenarios/ScenarioEnemyCreator.h"
#include "scenarios/ScenarioHost.h"
#include "scenarios/ScenarioSteps.h"

namespace {
const std::string READY = "Ready...";
const std::string GO = "Go...";
const std::string MISSION_COMPLETED = "Mission Completed...";

PopupService* popups() {
    return engine::wired(PopupService::Instance, "PopupService.Instance") ? PopupService::Instance
                                                                          : nullptr;
}
}  // namespace

// The continuation holds a weak reference, so a popup that is still open does not keep a dropped
// mission alive. The downcast is sound because the pointer comes from this very object. The
// mission must be owned by a shared_ptr, or the weak reference is empty and the step never runs.
std::function<void()> EpisodeWithEnemyBase::then(void (EpisodeWithEnemyBase::*step)()) {
    std::weak_ptr<GameScenario> weak = weak_from_this();
    return [weak, step] {
        const auto self = std::static_pointer_cast<EpisodeWithEnemyBase>(weak.lock());
        if (self && !self->hasEnded()) ((*self).*step)();
    };
}

// --- Greeting ---

void EpisodeWithEnemyBase::startScenarioSpecificSteps() {
    PopupService* p = popups();
    if (p == nullptr) return;
    const std::function<void()> afterGo =
        then(&EpisodeWithEnemyBase::createLevelEnemiesWithTheTable);
    std::weak_ptr<GameScenario> weak = weak_from_this();
    p->showPopupTextMessage(READY, PopupService::DEFAULT_HOLD_SECONDS, [weak, afterGo] {
        const auto self = weak.lock();
        // Time has passed since the first message, so both the mission and the popup service are
        // looked up again rather than captured.
        if (!self || self->hasEnded() || PopupService::Instance == nullptr) return;
        PopupService::Instance->showPopupTextMessage(GO, PopupService::DEFAULT_HOLD_SECONDS,
                                                     afterGo);
    });
}

void EpisodeWithEnemyBase::createLevelEnemiesWithTheTable() {
    startRoutine(createLevelEnemies(getEnemyInformationForLevel()));
}

int EpisodeWithEnemyBase::getTotalNumOfEnemy(const EnemyInformationList& enemyInfoList) {
    int total = 0;
    // Null entries count as nothing: totals of 30, null and 10 give 40.
    for (const auto& info : enemyInfoList)
        if (info) total += info->totalNumOfEnemy;
    return total;
}

// --- The wave ---

engine::Routine EpisodeWithEnemyBase::createLevelEnemies(EnemyInformationList enemyInfoList) {
    const int numOfEnemy = getTotalNumOfEnemy(enemyInfoList);
    engine::Routine before = beforeCreatingEnemies();
    co_await before;
    // Started but not awaited, so it runs beside the loop.
    startRoutine(whileCreatingEnemies());
    for (int i = 0; i < numOfEnemy; ++i) {
        // The index runs over the whole table, not within one entry. A null result is not listed,
        // though its turn still takes the wait below.
        if (auto enemy = enemyCreator->createEnemy(enemyInfoList, i, extraEnemySpeed)) {
            enemyList.push_back(std::move(enemy));
        }
        co_await engine::waitSeconds(nextEnemyTime);
    }
    engine::Routine after = afterCreatingEnemies();
    co_await after;
    watchKillingEnemiesBeforeBoss();
}

// The table and callbacks are taken by value so that they live in the coroutine's frame;
// references to a caller's temporaries would dangle after the first wait.
engine::Routine EpisodeWithEnemyBase::createInWaves(
    EnemyInformationList enemyInfoList, int step,
    std::function<void(const EnemyInformationList&, int)> wave,
    std::function<engine::Routine()> beforeWatch) {
    const int numOfEnemy = getTotalNumOfEnemy(enemyInfoList);
    engine::Routine before = beforeCreatingEnemies();
    co_await before;
    // With a total of 10 and a step of 4 the wave is called with 0, 4 and 8, so the last call has
    // only two enemies left to cover. The step must be positive for the loop to end.
    for (int i = 0; i < numOfEnemy; i += step) {
        wave(enemyInfoList, i);
        co_await engine::waitSeconds(nextEnemyTime);
    }
    if (beforeWatch) {
        engine::Routine waiting = beforeWatch();
        co_await waiting;
    }
    engine::Routine after = afterCreatingEnemies();
    co_await after;
    watchKillingEnemiesBeforeBoss();
}

engine::Routine EpisodeWithEnemyBase::beforeCreatingEnemies() {
    co_await engine::nextFrame();
}

engine::Routine EpisodeWithEnemyBase::whileCreatingEnemies() {
    co_await engine::nextFrame();
}

engine::Routine EpisodeWithEnemyBase::afterCreatingEnemies() {
    co_await engine::nextFrame();
}

// --- The watch ---

void EpisodeWithEnemyBase::watchKillingEnemiesBeforeBoss() {
    startRoutine(watchKillingEnemies(false));
}

void EpisodeWithEnemyBase::watchKillingEnemiesAfterBoss() {
    startRoutine(watchKillingEnemies(true));
}

engine::Routine EpisodeWithEnemyBase::watchKillingEnemies(bool isBossPlayed) {
    // The answer of the check made a second before: all dead then, and the wait has passed.
    for (;;) {
        // An enemy that dies 3.4 seconds into the watch is still living at the check at 3, found
        // dead at 4, and the loop ends at about 5.
        const bool isAnyLiving = !scenario_steps::allDead(enemyList);
        co_await engine::waitSeconds(WATCH_SECONDS);
        if (!isAnyLiving) break;
    }
    // With nine parts, part 4 completes after its first watch. Part 9 goes to the boss step first
    // and completes when it returns here with isBossPlayed true.
    if (levelPart != getLastLevelPart() || isBossPlayed) {
        if (PopupService* p = popups()) {
            p->showPopupTextMessage(MISSION_COMPLETED, PopupService::DEFAULT_HOLD_SECONDS,
                                    then(&EpisodeWithEnemyBase::finishLevel));
        }
    } else {
        startBossStep();
    }
}

// --- The boss step ---

void EpisodeWithEnemyBase::startBossStep() {
    // Set before the message, so it already holds while the popup is open.
    bossStepStarted = true;
    const std::string text = getMessageBeforeBossStep();
    // With no text or no popup service there is nothing to wait for, and the boss creation starts
    // directly.
    PopupService* p = text.empty() ? nullptr : popups();
    if (p == nullptr) {
        startBossCreation();
        return;
    }
    p->showInformationMessage(text, then(&EpisodeWithEnemyBase::startBossCreation));
}

void EpisodeWithEnemyBase::startBossCreation() {
    startRoutine(createBossStepEnemies(getEnemyInformationForLevelBossStep()));
}

engine::Routine EpisodeWithEnemyBase::createBossStepEnemies(
    EnemyInformationList enemyTypeInfoList) {
    // The extra enemies join the list before the final watch begins, so they must die too.
    watchAll(getExtraCreatedEnemies());
    for (const auto& record : enemyTypeInfoList) {
        if (!record) continue;
        for (int i = 0; i < record->totalNumOfEnemy; ++i) {
            if (auto enemy = enemyCreator->createEnemy(record->enemyTemplate, i, extraEnemySpeed))
                enemyList.push_back(std::move(enemy));
            // The wait follows indexes 0, 4, 8 and so on. Ten enemies come as 1, 4, 4 and 1, the
            // last one together with the first of the next record.
            if (i % 4 == 0) co_await engine::waitSeconds(BOSS_BURST_SECONDS);
        }
    }
    watchKillingEnemiesAfterBoss();
}

// --- The end ---

void EpisodeWithEnemyBase::finishLevel() {
    startRoutine(waitAndFinishGame());
}

progress::GameLevel EpisodeWithEnemyBase::nextLevel() const {
    // Adds one to the enumerator's value, so the episodes must be numbered consecutively in
    // playing order.
    return static_cast<progress::GameLevel>(static_cast<int>(level) + 1);
}

engine::Routine EpisodeWithEnemyBase::waitAndFinishGame() {
    co_await engine::waitSeconds(FINISH_DELAY_SECONDS);
    auto& campaign = *progress::GameData::loadedGame->achievements;
    if (campaign.level == level) {
        // Replaying an earlier part leaves progress alone. With nine parts, finishing part 9 makes
        // it 10, which the next test turns into part 1 of the next level.
        if (campaign.levelPart == levelPart) campaign.levelPart += 1;
        if (campaign.levelPart == getLastLevelPart() + 1) {
            campaign.level = nextLevel();
            campaign.levelPart = 1;
        }
    }
    engine::Routine before = beforeFinishingGameWithSuccess();
    co_await before;
    // finishGame ends this scenario and with it this routine: nothing may follow it.
    controller->finishGame();
}

engine::Routine EpisodeWithEnemyBase::beforeFinishingGameWithSuccess() {
    co_await engine::nextFrame();
}
