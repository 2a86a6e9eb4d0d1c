#pragma once
// The interface through which animation events reach game code. A component that implements
// it beside an Animator on the same object is called, when enabled, each time the animation
// passes one of its clip's event moments. Inside the call game code may do anything a hook may
// (set animator parameters, start routines, activate, deactivate and destroy objects).
//
//   class EnemyHit : public ComponentT<EnemyHit>, public AnimationEventReceiver {
//       void onAnimationEvent(std::string_view name) override {
//           if (name == "hitPlayer") hitPlayer();
//       }
//   };

#include <string_view>

namespace engine {

class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    // `name` is the event's operation name; valid for the duration of the call.
    virtual void onAnimationEvent(std::string_view name) = 0;
};

}  // namespace engine
