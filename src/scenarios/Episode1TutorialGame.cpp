/*
 * Runs the tutorial as a chain in which each step starts the next through a popup's callback, a
 * panel's button or a routine that ends by calling it. Panel steps share `tutorialInProgress`: a
 * click has to close that panel before its watch may start, and a watch that runs out of checks
 * shows the panel again. The kill steps hand the created enemy or nest to a routine that waits for
 * its death without a retry. The last step updates the campaign and leaves ending the game to the
 * final popup.
 */
#include "scenarios/Episode1TutorialGame.h"

#include "core/PopupService.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHubController.h"
#include "engine/Log.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "player/PlayerController.h"
#include "player/PlayerShoot.h"
#include "progress/GameData.h"
#include "scenarios/LevelResourceManager.h"
#include "scenarios/ScenarioEnemyCreator.h"
#include "scenarios/ScenarioHost.h"
#include "scenarios/ScenarioSteps.h"

namespace {

const std::string TUTORIAL_MESSAGE =
    "Before starting our journey\n Let's first learn how to move and\nhow to fire...";
const std::string SMALL_SPIDER_MESSAGE =
    "Excellent!!!\nNow let's try killing a small spider.\nFor this time, it is moving very "
    "slowly...";
const std::string BIG_SPIDER_MESSAGE =
    "Good!\nYou learn how to kill an insect.\nLet's try a bigger one. This time you should hit "
    "more to kill it.";
const std::string NEST_INTRO_MESSAGE =
    "Perfect!\nYou made it.\nYou can start your journey. But don't forget to collect coins and "
    "crystals. You can use them later for upgrades and bonuses.";
const std::string NEST_MESSAGE =
    "Before finishing, one more task is waiting for you...\nThere is an insect nest near you "
    "and it is creating spiders. Kill all of the insects and destroy their nest.\nDon't forget! "
    "Destroying a nest requires lots of hits.\nGood Luck...";
const std::string NEST_DONE_MESSAGE = "Excellent!!!\nYou have done good job here";
const std::string MISSION_COMPLETED = "Mission Completed...";
const std::string CONGRATULATION = "Congratulation!!!\nYou have finished the tutorial.";
// Appended to the congratulation, hence the leading line break. The amounts are written out in the
// text, so a change to REWARD_GOLD or REWARD_CRYSTALS has to be repeated here.
const std::string REWARD_LINE =
    "\n For one time, you will get a reward of additional 1000 coins and 10 crystals.";

// Looked up again at each step instead of being stored. Callers get null when the instance is not
// wired and then skip their step.
LevelResourceManager* resources() {
    return engine::wired(LevelResourceManager::Instance, "LevelResourceManager.Instance")
               ? LevelResourceManager::Instance
               : nullptr;
}

}  // namespace

// --- Start ---

void Episode1TutorialGame::afterScenarioInit() {
    // The firing watch waits for the count to reach zero, so this small magazine decides how many
    // shots that step takes.
    if (auto* shoot = player->getComponent<PlayerShoot>()) shoot->numOfBullets = TUTORIAL_BULLETS;
}

void Episode1TutorialGame::startScenarioSpecificSteps() {
    startRoutine(startMovementTutorial());
}

// --- Chain helpers ---

std::function<void()> Episode1TutorialGame::then(Step step) {
    // Popups and buttons may outlive the scenario, so the callback holds only a weak pointer.
    // Locking it keeps the scenario alive while the step runs. The scenario must be owned by a
    // shared_ptr; otherwise the weak pointer is empty and the callback does nothing.
    std::weak_ptr<GameScenario> weak = weak_from_this();
    return [weak, step] {
        const auto self = std::static_pointer_cast<Episode1TutorialGame>(weak.lock());
        if (self && !self->hasEnded()) ((*self).*step)();
    };
}

void Episode1TutorialGame::inform(const std::string& text, Step step) {
    if (!engine::wired(PopupService::Instance, "PopupService.Instance")) return;
    PopupService::Instance->showInformationMessage(text, then(step));
}

void Episode1TutorialGame::showPanel(engine::GameObject* panelTemplate, Step onClick) {
    if (!engine::wired(panelTemplate, "the tutorial's instruction panel")) return;
    // Closing first keeps at most one panel on screen, the one `tutorialInProgress` points to.
    closePanel();
    tutorialInProgress =
        game->world()->instantiate(*panelTemplate, panelTemplate->transform().localPosition(),
                                   panelTemplate->transform().localRotation(), game);
    if (auto* button = tutorialInProgress->getComponentInChildren<engine::Button>()) {
        // The listener goes on the copy's button, so the shared template stays unchanged and a
        // repeated panel does not collect listeners.
        button->onClick.addListener(then(onClick));
    } else {
        engine::Log::write("Episode1TutorialGame - an instruction panel without a button");
    }
}

bool Episode1TutorialGame::closePanel() {
    if (tutorialInProgress == nullptr) return false;
    game->world()->destroy(tutorialInProgress);
    // Clearing the pointer makes a second click return false, which keeps the click handlers from
    // starting a second watch.
    tutorialInProgress = nullptr;
    return true;
}

// --- Story and movement ---

engine::Routine Episode1TutorialGame::startMovementTutorial() {
    co_await engine::waitSeconds(3.0);
    inform(STORY, &Episode1TutorialGame::showTutorialMessage);
}

void Episode1TutorialGame::showTutorialMessage() {
    inform(TUTORIAL_MESSAGE, &Episode1TutorialGame::startMovement);
}

void Episode1TutorialGame::startMovement() {
    if (LevelResourceManager* r = resources()) {
        showPanel(r->level0TutorialMovementTemplate,
                  &Episode1TutorialGame::destroyMovementTutorOnClickAndWatchMovement);
    }
}

void Episode1TutorialGame::destroyMovementTutorOnClickAndWatchMovement() {
    if (closePanel()) startRoutine(watchMovement());
}

engine::Routine Episode1TutorialGame::watchMovement() {
    const auto* movement = player->getComponent<PlayerController>();
    bool moved = false;
    // `moved` lives in this coroutine's frame, which stays in place while the wait fills it in.
    // 250 checks 0.01 s apart give the player about 2.5 s, and one check that sees a non-zero
    // component is enough.
    engine::Routine step = scenario_steps::waitUntil(
        [movement] {
            const engine::Vector3 v = movement->movementVector;
            return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f;
        },
        CHECK_SECONDS, MOVEMENT_CHECKS, moved);
    co_await step;
    // This watch ends before the panel's next click starts another, so two movement watches do not
    // run together.
    if (!moved) {
        startMovement();
        co_return;
    }
    co_await engine::waitSeconds(2.0);
    startFiringTutorial();
}

// --- Firing ---

void Episode1TutorialGame::startFiringTutorial() {
    if (LevelResourceManager* r = resources()) {
        showPanel(r->level0TutorialShotTemplate,
                  &Episode1TutorialGame::destroyFiringTutorOnClickAndWatchFiring);
    }
}

void Episode1TutorialGame::destroyFiringTutorOnClickAndWatchFiring() {
    if (closePanel()) startRoutine(watchFiring());
}

engine::Routine Episode1TutorialGame::watchFiring() {
    const auto* shoot = player->getComponent<PlayerShoot>();
    bool emptied = false;
    // 500 checks give about 5 s to empty the magazine. A retry does not refill it: if 3 of the 5
    // bullets are gone when the first watch fails, and the player has not reloaded, the second
    // watch needs only the other 2.
    engine::Routine step = scenario_steps::waitUntil([shoot] { return shoot->numOfBullets == 0; },
                                                     CHECK_SECONDS, FIRING_CHECKS, emptied);
    co_await step;
    if (!emptied) {
        startFiringTutorial();
        co_return;
    }
    co_await engine::waitSeconds(1.0);
    startReloadingTutorial();
}

// --- Reloading ---

void Episode1TutorialGame::startReloadingTutorial() {
    if (LevelResourceManager* r = resources()) {
        showPanel(r->level0TutorialReloadTemplate,
                  &Episode1TutorialGame::destroyReloadingTutorOnClickAndWatchReload);
    }
}

void Episode1TutorialGame::destroyReloadingTutorOnClickAndWatchReload() {
    if (closePanel()) startRoutine(watchReloading());
}

engine::Routine Episode1TutorialGame::watchReloading() {
    const auto* shoot = player->getComponent<PlayerShoot>();
    bool reloaded = false;
    // The firing step ended at zero bullets, so a positive count means a reload. One made before
    // the panel was clicked counts too, and the first check then succeeds.
    engine::Routine step = scenario_steps::waitUntil([shoot] { return shoot->numOfBullets > 0; },
                                                     CHECK_SECONDS, RELOAD_CHECKS, reloaded);
    co_await step;
    if (!reloaded) {
        startReloadingTutorial();
        co_return;
    }
    co_await engine::waitSeconds(3.0);
    inform(SMALL_SPIDER_MESSAGE, &Episode1TutorialGame::startKillingSmallSpider);
}

// --- The two spiders ---

void Episode1TutorialGame::startKillingSmallSpider() {
    LevelResourceManager* r = resources();
    if (r == nullptr) return;
    auto spider = enemyCreator->createEnemy(r->spiderSmall, 0);
    if (!spider) return;
    spider->setSpeed(SPIDER_SPEED);
    // The routine takes the pointer by value and so keeps its own share of the spider. A reference
    // parameter would dangle once this method returned.
    startRoutine(watchKillingSmallSpider(std::move(spider)));
}

engine::Routine Episode1TutorialGame::watchKillingSmallSpider(
    std::shared_ptr<EnemyController> spider) {
    engine::Routine step = scenario_steps::waitUntil(
        [spider] { return spider->isAllRelatedEnemiesDead(); }, CHECK_SECONDS);
    co_await step;
    co_await engine::waitSeconds(1.0);
    inform(BIG_SPIDER_MESSAGE, &Episode1TutorialGame::startKillingBigSpider);
}

void Episode1TutorialGame::startKillingBigSpider() {
    LevelResourceManager* r = resources();
    if (r == nullptr) return;
    auto spider = enemyCreator->createEnemy(r->spiderMedium, 1);
    if (!spider) return;
    spider->setSpeed(SPIDER_SPEED);
    // Picks the overload that takes a spider, the watching routine. Where the name is passed to
    // `inform`, the Step type picks the one without parameters.
    startRoutine(startKillingBigSpider(std::move(spider)));
}

engine::Routine Episode1TutorialGame::startKillingBigSpider(
    std::shared_ptr<EnemyController> spider) {
    engine::Routine step = scenario_steps::waitUntil(
        [spider] { return spider->isAllRelatedEnemiesDead(); }, CHECK_SECONDS);
    co_await step;
    co_await engine::waitSeconds(1.0);
    inform(NEST_INTRO_MESSAGE, &Episode1TutorialGame::showNestTutorialMessage);
}

// --- The nest ---

void Episode1TutorialGame::showNestTutorialMessage() {
    inform(NEST_MESSAGE, &Episode1TutorialGame::startNestMission);
}

void Episode1TutorialGame::startNestMission() {
    LevelResourceManager* r = resources();
    if (r == nullptr) return;
    // Measured from where the survivor stands now, not from the start position: a survivor at (2,
    // 0, 3) gets the nest at (-14, 0, 19).
    const engine::Vector3 at = player->transform().position() + NEST_OFFSET;
    auto nest = enemyCreator->createNest(at, {r->spiderSmall});
    if (!nest) return;
    nest->extraEnemySpeed = NEST_EXTRA_SPEED;
    startRoutine(watchKillingNestAndAllSpiders(std::move(nest)));
}

engine::Routine Episode1TutorialGame::watchKillingNestAndAllSpiders(
    std::shared_ptr<EnemyHubController> nest) {
    engine::Routine step = scenario_steps::waitUntil(
        [nest] { return nest->isAllRelatedEnemiesDead(); }, CHECK_SECONDS);
    co_await step;
    co_await engine::waitSeconds(1.0);
    if (!engine::wired(PopupService::Instance, "PopupService.Instance")) co_return;
    // Built once and copied into the callback, which needs no `this`. The order is the done
    // message, its OK, the mission text, and then `finishTutorial`.
    std::function<void()> completed = then(&Episode1TutorialGame::finishTutorial);
    PopupService::Instance->showInformationMessage(NEST_DONE_MESSAGE, [completed] {
        PopupService::Instance->showPopupTextMessage(MISSION_COMPLETED,
                                                     PopupService::DEFAULT_HOLD_SECONDS, completed);
    });
}

// --- The finish ---

void Episode1TutorialGame::finishTutorial() {
    // A Step must return void, so this wrapper stands between the popup and the routine.
    startRoutine(waitAndFinishGame());
}

engine::Routine Episode1TutorialGame::waitAndFinishGame() {
    co_await engine::waitSeconds(1.0);
    auto& campaign = *progress::GameData::loadedGame->achievements;
    std::string message = CONGRATULATION;
    // The level is both the condition and the record that the reward was given. The first finish
    // moves it from EPISODE1 to EPISODE2 and pays; a replay finds another level, pays nothing and
    // shows only the congratulation.
    if (campaign.level == progress::GameLevel::EPISODE1) {
        campaign.level = progress::GameLevel::EPISODE2;
        controller->addGold(REWARD_GOLD);
        controller->addCrystal(REWARD_CRYSTALS);
        message += REWARD_LINE;
    }
    if (!engine::wired(PopupService::Instance, "PopupService.Instance")) co_return;
    // Copied to a local so that the callback captures the host itself and does not reach it
    // through a scenario that may be gone.
    ScenarioHost* host = controller;
    std::weak_ptr<GameScenario> weak = weak_from_this();
    // finishGame ends this scenario: it runs from the popup, after this routine has ended.
    PopupService::Instance->showInformationMessage(message, [weak, host] {
        if (const auto self = weak.lock(); self && !self->hasEnded()) host->finishGame();
    });
}
