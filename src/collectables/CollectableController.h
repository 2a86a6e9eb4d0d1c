#pragma once
// A pickup whose effect is a callback: the survivor walking into it calls `method`, if one is
// set, and the pickup leaves.

#include <functional>

#include "engine/World.h"

namespace engine {
class Collider;
}

class CollectableController : public engine::ComponentT<CollectableController> {
  public:
    using AfterKeyCollectedMethod = std::function<void()>;

    AfterKeyCollectedMethod method;  // none unless set; a new one replaces the old

    void setOnKeyCollected(AfterKeyCollectedMethod newMethod) { method = std::move(newMethod); }
    // The survivor: the callback, then the pickup leaves with its sound.
    void onTriggerEnter(engine::Collider& other) override;
};
