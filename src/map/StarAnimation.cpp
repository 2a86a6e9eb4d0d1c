/*
 * Gives a star a random angle, speed and direction, then turns it a little each frame and reverses
 * the rate at the ends of its range.
 */
#include "map/StarAnimation.h"

void StarAnimation::start() {
    engine::Transform& t = gameObject().transform();
    const engine::Vector3 euler = t.localEulerAngles();
    auto& random = world().random();
    // A start of at most 325 puts the upper bound at 355 or less, so the rocking stays clear of
    // the wrap at 360 degrees.
    const int c = random.range(35, 325);
    // A draw of 0 leaves the star still; 3 gives 0.3 degrees a frame, about 100 frames for the 30
    // degrees.
    const int d = random.range(-3, 4);
    minRotation = static_cast<float>(c);
    maxRotation = static_cast<float>(c) + rotateAngle;
    rotationRate = static_cast<float>(d) * 0.1f;
    t.setLocalEulerAngles({euler.x, euler.y, static_cast<float>(c)});
    if (isRescale) {
        const float s = random.range(minSize, maxSize);
        t.setLocalScale({s, s, 1.0f});
    }
}

void StarAnimation::update() {
    engine::Transform& t = gameObject().transform();
    const engine::Vector3 euler = t.localEulerAngles();
    const float z = euler.z + rotationRate;
    t.setLocalEulerAngles({euler.x, euler.y, z});
    // Testing the rate's sign too keeps a star just past a bound from being turned back again.
    if ((rotationRate < 0.0f && z < minRotation) || (rotationRate > 0.0f && z > maxRotation))
        rotationRate = -rotationRate;
}
