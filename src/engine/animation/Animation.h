#pragma once
// The animation system: advances every enabled Animator on an active object once a frame, by
// the frame's scaled time (a paused game, time scale 0, holds every animation), after the
// components' update and the routines. Animators register themselves when enabled.
//
// Per animator and frame: the state's time advances; every event whose moment was passed is
// sent once, in time order, also when a long frame passes several moments or loops; then the
// first transition that holds is taken (any-state transitions first), consuming the triggers
// it tests. Animators are stepped in the order they were enabled.

#include <cstddef>
#include <vector>

#include "engine/World.h"

namespace engine {

class Animator;

class Animation : public EngineSystem {
  public:
    static constexpr int ORDER = 300;

    explicit Animation(World& world) { (void)world; }

    void frameStep(double dt) override;

    // Animators currently registered (enabled and on an active object).
    size_t animatorCount() const { return count_; }

  private:
    friend class Animator;
    void add(Animator& animator);
    void remove(Animator& animator);
    void compact();

    std::vector<Animator*> animators_;  // null where one left; compacted after each frame
    size_t count_ = 0;
    bool holes_ = false;
};

}  // namespace engine
