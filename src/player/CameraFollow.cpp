/*
 * Eases a shake-free position towards the target in physics steps, then shows it with the shake
 * added, so that the shake never builds up.
 */
#include "player/CameraFollow.h"

#include "engine/effects/Effects.h"

void CameraFollow::start() {
    followed_ = transform().position();
    following_ = true;
    if (target != nullptr) offset = followed_ - target->position();
}

void CameraFollow::fixedUpdate() {
    if (target == nullptr) return;
    const float factor = smoothing * static_cast<float>(engine::World::FIXED_DELTA_TIME);
    followed_ = engine::lerp(followed_, target->position() + offset, factor);
    transform().setPosition(followed_);
}

void CameraFollow::lateUpdate() {
    // Before start() the followed place is still the origin, and the camera would jump there.
    if (!following_) return;
    const auto* effects = world().findSystem<engine::Effects>();
    if (effects != nullptr) transform().setPosition(followed_ + effects->shakeOffset());
}
