/*
 * Builds the tables of an animation state machine and turns the names that content writes into
 * indices. A name that is not found makes the call log and refuse, so the order of building
 * matters. Entries are appended and not removed here, so an index once handed out stays good. The
 * transition and event lists of a state sit in vectors parallel to the states and share the
 * state's index.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

int AnimatorController::addParameter(std::string name, AnimatorParameterType type,
                                     float defaultValue) {
    // Lookups go by name and stop at the first match, so a second parameter of the same name, even
    // of another type, could not be found and is refused.
    if (name.empty() || parameterIndex(name) >= 0) {
        Log::write("AnimatorController - parameter refused (empty or twice): " + name);
        return -1;
    }
    parameters_.push_back({std::move(name), type, defaultValue});
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::addBool(std::string name, bool defaultValue) {
    return addParameter(std::move(name), AnimatorParameterType::BOOL, defaultValue ? 1.0f : 0.0f);
}

int AnimatorController::addFloat(std::string name, float defaultValue) {
    return addParameter(std::move(name), AnimatorParameterType::FLOAT, defaultValue);
}

int AnimatorController::addTrigger(std::string name) {
    return addParameter(std::move(name), AnimatorParameterType::TRIGGER, 0.0f);
}

int AnimatorController::addState(AnimatorState state) {
    if (state.name.empty() || stateIndex(state.name) >= 0) {
        Log::write("AnimatorController - state refused (empty or twice): " + state.name);
        return -1;
    }
    state.length = std::max(state.length, MIN_CLIP_LENGTH);
    state.speed = std::max(state.speed, 0.0);
    states_.push_back(std::move(state));
    // These two grow together with states_, so that one state index fits all three vectors;
    // without the empty lists addTransition and addEvent would index past the end.
    stateTransitions_.emplace_back();
    events_.emplace_back();
    const int index = static_cast<int>(states_.size()) - 1;
    if (defaultState_ < 0) defaultState_ = index;
    return index;
}

bool AnimatorController::setDefaultState(std::string_view name) {
    const int index = stateIndex(name);
    if (index < 0) {
        Log::write("AnimatorController - unknown default state: " + std::string(name));
        return false;
    }
    defaultState_ = index;
    return true;
}

int AnimatorController::addTransition(const AnimatorTransitionDef& def) {
    AnimatorTransition t;
    // ANY_STATE is -1, the same value stateIndex gives for an unknown name, so the check below
    // looks at def.from itself to tell the two apart.
    t.from = def.from.empty() ? AnimatorTransition::ANY_STATE : stateIndex(def.from);
    t.to = stateIndex(def.to);
    if ((!def.from.empty() && t.from < 0) || t.to < 0) {
        Log::write("AnimatorController - transition with an unknown state: " + def.from + " -> " +
                   def.to);
        return -1;
    }
    // Conditions gather in the local t, so an unknown parameter halfway through leaves the
    // controller unchanged.
    for (const AnimatorConditionDef& c : def.conditions) {
        const int p = parameterIndex(c.parameter);
        if (p < 0) {
            Log::write("AnimatorController - transition with an unknown parameter: " + c.parameter);
            return -1;
        }
        t.conditions.push_back({p, c.mode, c.threshold});
    }
    t.hasExitTime = def.hasExitTime;
    t.exitTime = std::max(def.exitTime, 0.0);
    t.canTransitionToSelf = def.canTransitionToSelf;
    transitions_.push_back(std::move(t));
    const int index = static_cast<int>(transitions_.size()) - 1;
    const int from = transitions_.back().from;
    if (from == AnimatorTransition::ANY_STATE) {
        anyStateTransitions_.push_back(index);
    } else {
        stateTransitions_[from].push_back(index);
    }
    return index;
}

bool AnimatorController::addEvent(std::string_view state, double normalizedTime, std::string name) {
    const int index = stateIndex(state);
    if (index < 0) {
        Log::write("AnimatorController - event on an unknown state: " + std::string(state));
        return false;
    }
    std::vector<AnimatorEvent>& list = events_[index];
    AnimatorEvent event{std::clamp(normalizedTime, 0.0, 1.0), std::move(name)};
    // Events at the same moment keep the order they were added in.
    const auto at = std::upper_bound(
        list.begin(), list.end(), event.normalizedTime,
        [](double time, const AnimatorEvent& e) { return time < e.normalizedTime; });
    // With events at 0.2, 0.5 and 0.5, a new one at 0.5 goes in at position 3 and one at 0.3 at
    // position 1; a time of 1.4 was clamped to 1 and goes last.
    list.insert(at, std::move(event));
    return true;
}

int AnimatorController::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
