/*
 * Moves a pickup through its life: it bobs and spins while waiting, darkens as its time runs out,
 * then rises and is destroyed. Being collected and timing out both lead to the same departure,
 * which only changes the state that the fixed update reads; the update does the actual removal.
 * Pickup controllers first ask whether a contact counts, then give their reward, then start the
 * departure, since a departing pickup is refused from then on.
 */
#include "collectables/CollectableAnimation.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "progress/GameData.h"

namespace {
constexpr float TIMEOUT_SECONDS = 10.0f;
constexpr int DARKENING_STEPS = 100;
constexpr float DARKENING_PER_STEP = 0.01f;  // of red, green and blue
constexpr int LEAVE_ROTATION = 120;          // degrees per second
constexpr float LEAVE_SPEED = 4.0f;          // world units per second
constexpr float LEAVE_RISE = 2.0f;           // above the upper turning point
}  // namespace

// The bobbing range starts at the height the pickup has now, so it must be placed before this
// runs. The volume is read once here, and without a loaded profile the source keeps its own.
void CollectableAnimation::start() {
    collected = false;
    minY = transform().position().y;
    maxY = minY + animHeigh;
    sound = gameObject().getComponent<engine::AudioSource>();
    if (sound != nullptr && progress::GameData::loadedGame != nullptr) {
        sound->setVolume(progress::GameData::loadedGame->sfxVolume);
    }
    startRoutine(destroyOnTimeout(TIMEOUT_SECONDS));
}

void CollectableAnimation::fixedUpdate() {
    const float step = static_cast<float>(world().deltaTime());
    engine::Vector3 position = transform().position();
    const float height =
        position.y + step * movementMultiplier * static_cast<float>(animHeightDirection);
    if (!collected) {
        // The turn takes effect on the next step: this one still goes slightly past the limit, and
        // the reversed direction then brings the pickup back.
        if (height > maxY) {
            animHeightDirection = -1;
        } else if (height < minY) {
            animHeightDirection = 1;
        }
        position.y = height;
        // While leaving, the direction is upward and the limit has been raised, so passing it
        // means the rise is over.
        transform().setPosition(position);
    } else if (height > maxY) {
        world().destroy(&gameObject());
    } else {
        position.y = height;
        transform().setPosition(position);
    }
    const float spin = step * static_cast<float>(rotationMultiplier);
    transform().setLocalRotation(transform().localRotation() *
                                 engine::angleAxis(spin, engine::VECTOR_UP));
}

void CollectableAnimation::collect() {
    disappearAnim();
    if (sound != nullptr) sound->play();
}

// Starts the departure without a sound, which is how a timed-out pickup goes. With the limit
// raised by 2 units and a speed of 4 per second, a pickup at its upper turning point is gone in
// about half a second.
void CollectableAnimation::disappearAnim() {
    animHeightDirection = 1;
    collected = true;
    rotationMultiplier = LEAVE_ROTATION;
    movementMultiplier = LEAVE_SPEED;
    maxY += LEAVE_RISE;
}

engine::Routine CollectableAnimation::destroyOnTimeout(float time) {
    engine::MeshRenderer* renderer =
        gameObject().getComponentInChildren<engine::MeshRenderer>(true);
    engine::Vector4 color = renderer != nullptr
                                ? renderer->material.getColor(engine::Material::COLOR)
                                : engine::Vector4{1.0f};
    for (int i = 0; i < DARKENING_STEPS; ++i) {
        color.x -= DARKENING_PER_STEP;  // red
        color.y -= DARKENING_PER_STEP;  // green
        color.z -= DARKENING_PER_STEP;  // blue
        if (renderer != nullptr) renderer->material.setColor(engine::Material::COLOR, color);
        // 10 seconds over 100 steps is 0.1 second each, so a channel that starts at 1 reaches
        // black just as the time is up.
        co_await engine::waitSeconds(static_cast<double>(time) / DARKENING_STEPS);
    }
    disappearAnim();
}

// Returns null unless the other object is the player and the pickup is still waiting, so a caller
// that gets an animation may give its reward and must then call collect() to close the pickup to
// further contacts.
CollectableAnimation* CollectableAnimation::collectedBy(const engine::GameObject& pickup,
                                                        const engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return nullptr;
    auto* animation = pickup.getComponent<CollectableAnimation>();
    if (animation == nullptr || animation->collected) return nullptr;
    return animation;
}
