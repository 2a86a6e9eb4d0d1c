#pragma once
// The awaitable steps that scenario chains are written from. Each is a routine to `co_await`
// inside one of the scenario's own routines (GameScenario::startRoutine), so it ends when the
// scenario does. Waits are in game time: a paused game holds them, a slow frame shortens none.
// Arguments are taken by value; `met` must outlive the wait (a local of the awaiting routine).
//
// Make the step a named routine, then await it:
//     engine::Routine step = scenario_steps::waitUntil([enemy] { ... }, 0.01);
//     co_await step;
// g++ 12 destroys the temporaries of a `co_await` expression twice (a lambda's captured
// shared_ptr, a std::string), so they must not be built inside one.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"

class Enemy;
class PopupService;

namespace scenario_steps {

// Waits until `condition` holds, testing it at once and then every `intervalSeconds`.
engine::Routine waitUntil(std::function<bool()> condition, double intervalSeconds);
// The same with at most `maxChecks` tests: `met` tells whether the condition held.
engine::Routine waitUntil(std::function<bool()> condition, double intervalSeconds, int maxChecks,
                          bool& met);
// Waits until every enemy of the list, and everything it bred or split into, is dead; an empty
// list is dead at once.
engine::Routine waitUntilAllDead(std::vector<std::shared_ptr<const Enemy>> enemies,
                                 double intervalSeconds);
// True when every enemy of the list counts as dead.
bool allDead(const std::vector<std::shared_ptr<const Enemy>>& enemies);

// Shows an information popup and waits until its OK is pressed.
engine::Routine showInformationAndWait(PopupService& popups, std::string text);
// Shows a fading text and waits until it has faded out.
engine::Routine showTextAndWaitUntilFaded(PopupService& popups, std::string text,
                                          float holdSeconds);

}  // namespace scenario_steps
