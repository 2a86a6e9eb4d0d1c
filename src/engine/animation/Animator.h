#pragma once
// The animation state of one object: the parameter values and the current state of a shared
// AnimatorController. Game code sets parameters; the Animation system advances the state each
// frame by scaled time, fires the clip's events at the object's AnimationEventReceivers and
// takes transitions; the renderer poses the model from currentMotion() and normalizedTime().
//
// Only an enabled Animator on an active object advances. Parameters and state are kept while
// it is inactive, and it goes on from there when active again.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

class Animator : public ComponentT<Animator> {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // --- Fields ---
    double speed = 1.0;  // playback factor on top of each state's own speed; negative counts as 0

    // --- Controller ---
    // Replaces the controller: parameters take their defaults and the default state starts.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // --- Parameters (an unknown name or a name of another type is logged and ignored) ---
    void setBool(std::string_view name, bool value);
    void setFloat(std::string_view name, float value);
    // A trigger stays set until a transition that tests it is taken, or until reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getBool(std::string_view name) const;  // bools, and triggers: whether set
    float getFloat(std::string_view name) const;

    // --- Current state (for the renderer and for tests) ---
    int stateIndex() const { return state_; }     // -1 without a controller
    // Start fetching the animator, then its parameters, into the cache, for a loop that
    // advances this one soon.
    void prefetchRecord() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&values_);
        __builtin_prefetch(&slot_);
    }
    void prefetchValues() const { __builtin_prefetch(values_.data()); }
    const std::string& currentStateName() const;  // empty without a controller
    const std::string& currentClip() const;       // empty without a controller
    Motion currentMotion() const;                 // IDLE without a controller
    bool isInState(std::string_view name) const { return currentStateName() == name; }
    // Normalised time since the state was entered: 1 per clip length; the integer part counts
    // completed loops, and a state that plays once goes on past 1.
    double normalizedTime() const { return time_; }
    // Place in the clip to pose from, in [0, 1]: looping states wrap, others hold at 1.
    double poseTime() const;

    // --- Hooks ---
    void onEnable() override;
    void onDisable() override;

  private:
    friend class Animation;

    // One frame: time, events passed, then at most one transition.
    void advance(double dt);
    // Fires the events passed between `from` and `to` (from excluded unless `inclusive`);
    // false when a receiver stopped this animator (deactivated, disabled, new controller).
    bool dispatchEvents(double from, double to, bool inclusive);
    void sendEvent(std::string_view name);
    bool transitionHolds(const AnimatorTransition& t, double from, double to, bool inclusive) const;
    void enterState(int state);
    int checkedParameter(std::string_view name, AnimatorParameterType type, const char* op) const;
    void setValue(int parameter, float value);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;  // per parameter; bools and triggers 0 or 1
    int state_ = -1;
    double time_ = 0.0;  // normalised
    bool fresh_ = true;  // just entered: the next frame includes time 0 itself
    // No transition held at the last check, and neither the state nor a parameter has changed
    // since: only one with an exit time can hold now (most frames of most animators).
    bool settled_ = false;
    size_t slot_ = static_cast<size_t>(-1);  // place in the Animation system's list
};

}  // namespace engine
