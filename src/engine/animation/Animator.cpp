/*
 * Keeps parameter values as floats and plays one controller state at a time on a normalised clock.
 * Setters go through checkedParameter and setValue, which clears settled_ on a real change, so the
 * next advance tests the parameter-only transitions again. The Animation system calls advance,
 * which moves the clock, sends the passed events, then picks a transition with transitionHolds and
 * enters its target. Events come first because receivers may set parameters, disable the animator
 * or swap the controller, and the transition step has to see the result.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationEventReceiver.h"

namespace engine {

namespace {
// A lasting empty string, so the name accessors can return a reference when there is no state.
const std::string NO_NAME;

// Whether `moment` lies in the frame's span of normalised time.
bool passed(double moment, double from, double to, bool inclusive) {
    // The end counts and the start does not, so a moment on a frame boundary belongs to one frame
    // only: 0.5 passes in 0.2 to 0.5, not in 0.5 to 0.8. A newly entered state includes its start,
    // or an event at 0 would be lost.
    return (inclusive ? moment >= from : moment > from) && moment <= to;
}
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    setController(std::move(controller));
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    // Marks that no state is playing, which advance and the accessors test before they touch
    // controller_.
    state_ = -1;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters())
        values_.push_back(p.defaultValue);
    enterState(controller_->defaultState());
}

// --- Parameters ---

int Animator::checkedParameter(std::string_view name, AnimatorParameterType type,
                               const char* op) const {
    // Answers -1 for a failed lookup, which callers must test before indexing values_.
    const int index = controller_ ? controller_->parameterIndex(name) : -1;
    if (index < 0 || controller_->parameters()[index].type != type) {
        Log::write(std::string("Animator - ") + op +
                   " of an unknown parameter or one of another type: " + std::string(name));
        return -1;
    }
    return index;
}

void Animator::setBool(std::string_view name, bool value) {
    const int i = checkedParameter(name, AnimatorParameterType::BOOL, "setBool");
    if (i >= 0) setValue(i, value ? 1.0f : 0.0f);
}

void Animator::setFloat(std::string_view name, float value) {
    const int i = checkedParameter(name, AnimatorParameterType::FLOAT, "setFloat");
    if (i >= 0) setValue(i, value);
}

void Animator::setTrigger(std::string_view name) {
    const int i = checkedParameter(name, AnimatorParameterType::TRIGGER, "setTrigger");
    if (i >= 0) setValue(i, 1.0f);
}

void Animator::resetTrigger(std::string_view name) {
    const int i = checkedParameter(name, AnimatorParameterType::TRIGGER, "resetTrigger");
    if (i >= 0) setValue(i, 0.0f);
}

void Animator::setValue(int parameter, float value) {
    // Setting the same value again leaves settled_ alone, so game code may set a parameter each
    // frame without forcing new checks.
    if (values_[parameter] == value) return;
    values_[parameter] = value;
    settled_ = false;
}

bool Animator::getBool(std::string_view name) const {
    const int i = controller_ ? controller_->parameterIndex(name) : -1;
    // Checked here because checkedParameter accepts a single type, while both bools and triggers
    // are readable.
    if (i < 0 || controller_->parameters()[i].type == AnimatorParameterType::FLOAT) {
        Log::write("Animator - getBool of an unknown parameter or a float: " + std::string(name));
        return false;
    }
    return values_[i] != 0.0f;
}

float Animator::getFloat(std::string_view name) const {
    const int i = checkedParameter(name, AnimatorParameterType::FLOAT, "getFloat");
    return i >= 0 ? values_[i] : 0.0f;
}

// --- Current state ---

const std::string& Animator::currentStateName() const {
    return state_ >= 0 ? controller_->states()[state_].name : NO_NAME;
}

const std::string& Animator::currentClip() const {
    return state_ >= 0 ? controller_->states()[state_].clip : NO_NAME;
}

Motion Animator::currentMotion() const {
    return state_ >= 0 ? controller_->states()[state_].motion : Motion::IDLE;
}

double Animator::poseTime() const {
    if (state_ < 0) return 0.0;
    // A looping state at 2.25 poses at 0.25; one that plays once holds at 1 from 1.3.
    if (!controller_->states()[state_].loop) return std::min(time_, 1.0);
    return time_ - std::floor(time_);
}

// --- Hooks ---

void Animator::onEnable() {
    world().system<Animation>().add(*this);
}

void Animator::onDisable() {
    // Looks the system up without creating it, since there is nothing to leave if none exists.
    if (Animation* animation = world().findSystem<Animation>()) animation->remove(*this);
}

// --- Stepping ---

void Animator::enterState(int state) {
    state_ = state;
    // Time left over from the previous state is dropped, not carried into the new one.
    time_ = 0.0;
    fresh_ = true;
    settled_ = false;
}

void Animator::advance(double dt) {
    if (state_ < 0) return;
    const AnimatorState& state = controller_->states()[state_];
    const double from = time_;
    const bool inclusive = fresh_;
    // Divides by the clip length to get normalised time: 0.02 s at state speed 2 on a 0.5 s clip
    // adds 0.08.
    time_ += dt * std::max(speed, 0.0) * state.speed / state.length;
    fresh_ = false;
    // On false, `state` and the time span may belong to a replaced controller, so no transition
    // may be tested with them.
    if (!dispatchEvents(from, time_, inclusive)) return;

    // (Read after the events, whose receivers may have set parameters.)
    const bool settled = settled_;
    const auto holds = [&](int index) {
        const AnimatorTransition& t = controller_->transitions()[index];
        if (settled && !t.hasExitTime) return false;
        // Without this, an any-state transition whose condition stays true would restart its own
        // target each frame.
        if (t.from == AnimatorTransition::ANY_STATE && t.to == state_ && !t.canTransitionToSelf) {
            return false;
        }
        return transitionHolds(t, from, time_, inclusive);
    };
    // List order is priority: the first transition that holds wins, and any-state ones go before
    // the state's own.
    int taken = -1;
    for (int index : controller_->anyStateTransitions()) {
        if (holds(index)) {
            taken = index;
            break;
        }
    }
    if (taken < 0) {
        for (int index : controller_->stateTransitions(state_)) {
            if (holds(index)) {
                taken = index;
                break;
            }
        }
    }
    if (taken < 0) {
        settled_ = true;
        return;
    }
    const AnimatorTransition& t = controller_->transitions()[taken];
    for (const AnimatorCondition& c : t.conditions) {
        if (controller_->parameters()[c.parameter].type == AnimatorParameterType::TRIGGER) {
            // Only triggers tested by the taken transition are cleared; others stay set for later.
            // Writing past setValue is fine, as enterState clears settled_ below.
            values_[c.parameter] = 0.0f;
        }
    }
    enterState(t.to);
}

bool Animator::transitionHolds(const AnimatorTransition& t, double from, double to,
                               bool inclusive) const {
    // The parameters first: most transitions wait for a trigger that is not set, and reading it
    // is cheaper than working out the exit moment.
    for (const AnimatorCondition& c : t.conditions) {
        const float v = values_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::IF:
                ok = v != 0.0f;
                break;
            case AnimatorConditionMode::IF_NOT:
                ok = v == 0.0f;
                break;
            case AnimatorConditionMode::GREATER:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::LESS:
                ok = v < c.threshold;
                break;
        }
        if (!ok) return false;
    }
    if (t.hasExitTime) {
        const AnimatorState& state = controller_->states()[state_];
        if (!state.loop) {
            // Once past the exit time this stays true, so a condition met later can still end the
            // state.
            if (to < t.exitTime) return false;
        } else {
            // The first exit moment (exitTime + k, k >= 0) at or after the frame's start.
            double k = std::max(0.0, std::ceil(from - t.exitTime));
            // With exitTime 0.75, a frame from 1.7 to 1.8 gives k = 1 and the moment 1.75, which
            // passes. A frame starting at exactly 1.75 moves on to 2.75, because the frame before
            // already covered 1.75.
            if (!inclusive && t.exitTime + k <= from) k += 1.0;
            if (!passed(t.exitTime + k, from, to, inclusive)) return false;
        }
    }
    return true;
}

bool Animator::dispatchEvents(double from, double to, bool inclusive) {
    const int state = state_;
    const std::vector<AnimatorEvent>& events = controller_->events(state);
    if (events.empty()) return true;
    // Held locally (only when there are events: most states have none, and the copy is two
    // atomic counts): a receiver may replace the controller while its events are being sent.
    const std::shared_ptr<const AnimatorController> controller = controller_;
    const bool loop = controller->states()[state].loop;
    // A state that plays once passes its moments in its first run only.
    const double lastLoop = loop ? std::floor(to) : 0.0;
    // Walks each loop the frame touches: from 0.9 to 2.1, k runs 0 to 2, and an event at 0.5 is
    // sent once, at 1.5. Sending in time order relies on the controller listing events by time.
    for (double k = loop ? std::floor(from) : 0.0; k <= lastLoop; k += 1.0) {
        for (const AnimatorEvent& e : events) {
            if (!passed(k + e.normalizedTime, from, to, inclusive)) continue;
            sendEvent(e.name);
            // Tested after each event, so the remaining events of a state that was left or stopped
            // are not sent.
            if (!isActiveAndEnabled() || controller_ != controller || state_ != state) {
                return false;
            }
        }
    }
    return true;
}

void Animator::sendEvent(std::string_view name) {
    const GameObject& object = gameObject();
    // By index, holding each component: a receiver may add components to the object.
    for (size_t i = 0; i < object.components().size(); ++i) {
        const std::shared_ptr<Component> component = object.components()[i];
        // Tested at each component's turn, so one that an earlier receiver disabled is skipped.
        if (!component->isActiveAndEnabled()) continue;
        if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(component.get())) {
            receiver->onAnimationEvent(name);
        }
    }
}

}  // namespace engine
