/*
 * Builds waits as coroutines that test a condition, sleep and test again, so other game work runs
 * in between. The popup steps join a callback to that pattern: the popup's continuation sets a
 * shared flag, and waitForFlag looks at it once per frame.
 */
#include "scenarios/ScenarioSteps.h"

#include "core/PopupService.h"
#include "enemies/Enemy.h"

namespace scenario_steps {

engine::Routine waitUntil(std::function<bool()> condition, double intervalSeconds) {
    while (!condition())
        co_await engine::waitSeconds(intervalSeconds);
}

engine::Routine waitUntil(std::function<bool()> condition, double intervalSeconds, int maxChecks,
                          bool& met) {
    // Cleared first so that running out of checks, or a limit of 0, reads as not met.
    met = false;
    for (int check = 0; check < maxChecks; ++check) {
        if (condition()) {
            met = true;
            co_return;
        }
        // The last failed check is also followed by a wait: 3 checks at 0.5 seconds give up after
        // about 1.5 seconds, with no test at the end.
        co_await engine::waitSeconds(intervalSeconds);
    }
}

bool allDead(const std::vector<std::shared_ptr<const Enemy>>& enemies) {
    for (const auto& enemy : enemies) {
        // Null entries, which the enemy creator can return, count as dead and so cannot hold up a
        // wait.
        if (enemy && !enemy->isAllRelatedEnemiesDead()) return false;
    }
    return true;
}

engine::Routine waitUntilAllDead(std::vector<std::shared_ptr<const Enemy>> enemies,
                                 double intervalSeconds) {
    while (!allDead(enemies))
        co_await engine::waitSeconds(intervalSeconds);
}

namespace {
// Waits a frame at a time until the popup's continuation has run. The flag is shared so that a
// continuation run after this wait has ended (the scenario left meanwhile) touches no frame.
engine::Routine waitForFlag(std::shared_ptr<bool> answered) {
    while (!*answered)
        co_await engine::nextFrame();
}
}  // namespace

engine::Routine showInformationAndWait(PopupService& popups, std::string text) {
    auto answered = std::make_shared<bool>(false);
    popups.showInformationMessage(text, [answered] { *answered = true; });
    engine::Routine step = waitForFlag(answered);
    co_await step;
}

engine::Routine showTextAndWaitUntilFaded(PopupService& popups, std::string text,
                                          float holdSeconds) {
    auto faded = std::make_shared<bool>(false);
    popups.showPopupTextMessage(text, holdSeconds, [faded] { *faded = true; });
    engine::Routine step = waitForFlag(faded);
    co_await step;
}

}  // namespace scenario_steps
