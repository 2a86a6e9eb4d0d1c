/*
 * Ties a component's own flags to its object's state and to the world that runs its hooks and
 * routines. A change of the enabled flag reaches the hooks only while the object is active and
 * awake has been marked as done. Routine calls go to the world's scheduler.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

Component::~Component() {
    // The scheduler is reached through a routine's own task, so this works without asking the
    // object or its world.
    if (!routines_.empty()) routines_.front()->scheduler->stopAll(*this);
}

Transform& Component::transform() const { return gameObject_->transform(); }

World& Component::world() const { return *gameObject_->world(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Otherwise only the flag changes, and no hook runs from here.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_ || destroyed_) return;
    World& w = world();
    if (enabled) {
        w.activate(*this);
    } else if (enableCalled_) {
        // Cleared before the hook, so that onDisable stays paired with one onEnable even if the
        // hook changes the enabled flag again.
        enableCalled_ = false;
        onDisable();
    }
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (destroyed_ || !gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::write("Component - a routine cannot start while its object is inactive: " +
                   (gameObject_ ? gameObject_->name() : std::string("(detached)")));
        return {};
    }
    return world().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) {
    if (gameObject_ && gameObject_->world() != nullptr) world().routines().stop(handle);
}

void Component::stopAllRoutines() {
    if (!routines_.empty()) routines_.front()->scheduler->stopAll(*this);
}

}  // namespace engine
