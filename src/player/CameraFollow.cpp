#include "player/CameraFollow.h"

void CameraFollow::start() {
    if (target != nullptr) offset = transform().position() - target->position();
}

void CameraFollow::fixedUpdate() {
    if (target == nullptr) return;
    const float factor = smoothing * static_cast<float>(engine::World::FIXED_DELTA_TIME);
    transform().setPosition(
        engine::lerp(transform().position(), target->position() + offset, factor));
}
