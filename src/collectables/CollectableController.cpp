/*
 * A contact that collectedBy accepts runs the callback, if set, before collect starts the pickup's
 * leave movement.
 */
#include "collectables/CollectableController.h"

#include "collectables/CollectableAnimation.h"

void CollectableController::onTriggerEnter(engine::Collider& other) {
    CollectableAnimation* animation = CollectableAnimation::collectedBy(gameObject(), other);
    if (animation == nullptr) return;
    if (method) method();
    animation->collect();
}
