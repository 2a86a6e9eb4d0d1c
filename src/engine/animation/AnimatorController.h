#pragma once
// An animation state machine as shared, read-only data: parameters with defaults, states (one
// clip each), transitions with conditions, and events at moments of a state's clip. Content
// builds one controller per kind of model and every Animator of that kind shares it.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->addTrigger("attack");
//   c->addState({.name = "run", .clip = "run", .length = 0.8, .motion = Motion::MOVE_FORWARD});
//   c->addState({.name = "attack", .clip = "bite", .length = 1.0, .loop = false,
//                .motion = Motion::ATTACK});
//   c->addTransition({.from = "run", .to = "attack", .conditions = {{"attack"}}});
//   c->addTransition({.from = "attack", .to = "run", .hasExitTime = true});
//   c->addEvent("attack", 0.3f, "hitPlayer");
//
// Build the controller completely before handing it to animators; names are resolved when a
// transition or event is added, so parameters and states come first. Transitions are instant.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Motion.h"

namespace engine {

enum class AnimatorParameterType : uint8_t { BOOL, FLOAT, TRIGGER };

// How a condition tests its parameter.
enum class AnimatorConditionMode : uint8_t {
    IF,       // bool true, or trigger set
    IF_NOT,   // bool false
    GREATER,  // float strictly above the threshold
    LESS,     // float strictly below the threshold
};

struct AnimatorParameter {
    std::string name{};
    AnimatorParameterType type = AnimatorParameterType::BOOL;
    float defaultValue = 0.0f;  // bools and triggers: 0 false, 1 true
};

// One state: a clip played at a speed, once or in a loop, showing a motion.
struct AnimatorState {
    std::string name{};
    std::string clip{};   // the clip's name; the renderer goes by `motion`
    double length = 1.0;  // seconds of the clip at speed 1; at least MIN_CLIP_LENGTH
    bool loop = true;     // a looping state starts over at its end, else it holds the last pose
    double speed = 1.0;   // playback speed factor, 0 or more
    Motion motion = Motion::IDLE;  // what the renderer poses the model doing
};

// A condition as written by content: a parameter by name, a mode and a threshold for floats.
struct AnimatorConditionDef {
    std::string parameter{};
    AnimatorConditionMode mode = AnimatorConditionMode::IF;
    float threshold = 0.0f;
};

// A transition as written by content. All conditions must hold; with an exit time the state
// must also have reached that moment (see AnimatorTransition).
struct AnimatorTransitionDef {
    std::string from{};  // source state; empty: from any state
    std::string to{};
    std::vector<AnimatorConditionDef> conditions{};
    bool hasExitTime = false;
    double exitTime = 1.0;             // normalised time of the source state
    bool canTransitionToSelf = false;  // any-state transitions only: may re-enter the current state
};

// --- Resolved forms, as animators read them ---

struct AnimatorCondition {
    int parameter = 0;  // index into parameters()
    AnimatorConditionMode mode = AnimatorConditionMode::IF;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int ANY_STATE = -1;
    int from = ANY_STATE;  // index into states(), or ANY_STATE
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    // Exit time: on a looping state the transition may fire in a frame that passes the exit
    // moment of any loop (exitTime + k); on a state that plays once, from that moment on.
    bool hasExitTime = false;
    double exitTime = 1.0;
    bool canTransitionToSelf = false;
};

// A named moment of a state's clip; sorted by time within a state.
struct AnimatorEvent {
    double normalizedTime = 0.0;  // 0 the clip's start, 1 its end
    std::string name;             // the operation the object's receivers are asked to run
};

class AnimatorController {
  public:
    static constexpr double MIN_CLIP_LENGTH = 1e-3;  // seconds; shorter lengths are raised to it

    // --- Building (each returns the new index, or -1 when refused and logged) ---
    int addBool(std::string name, bool defaultValue = false);
    int addFloat(std::string name, float defaultValue = 0.0f);
    int addTrigger(std::string name);
    // The first state added is the default state unless setDefaultState names another.
    int addState(AnimatorState state);
    bool setDefaultState(std::string_view name);
    // Refused when a state or parameter it names is unknown.
    int addTransition(const AnimatorTransitionDef& def);
    // An event at a normalised time of a state's clip, clamped to [0, 1].
    bool addEvent(std::string_view state, double normalizedTime, std::string name);

    // --- Reading ---
    int parameterIndex(std::string_view name) const;  // -1 when unknown
    int stateIndex(std::string_view name) const;      // -1 when unknown
    int defaultState() const { return defaultState_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    // Transitions from any state, in the order added; evaluated before the state's own.
    const std::vector<int>& anyStateTransitions() const { return anyStateTransitions_; }
    // Transitions from one state, in the order added.
    const std::vector<int>& stateTransitions(int state) const { return stateTransitions_[state]; }
    // Events of one state, by time.
    const std::vector<AnimatorEvent>& events(int state) const { return events_[state]; }

  private:
    int addParameter(std::string name, AnimatorParameterType type, float defaultValue);

    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<int> anyStateTransitions_;
    std::vector<std::vector<int>> stateTransitions_;  // per state
    std::vector<std::vector<AnimatorEvent>> events_;  // per state
    int defaultState_ = -1;
};

}  // namespace engine
