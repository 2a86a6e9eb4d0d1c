#pragma once
// A star picture that rocks slowly back and forth around its centre, at a random size.

#include "engine/World.h"

class StarAnimation : public engine::ComponentT<StarAnimation> {
  public:
    static constexpr float minSize = 0.1f;  // bounds of the random scale
    static constexpr float maxSize = 0.2f;
    static constexpr float rotateAngle = 30.0f;  // degrees of the rocking range

    bool isRescale = true;  // the star takes a random size when it starts
    float minRotation = 0.0f;
    float maxRotation = 0.0f;
    float rotationRate = 0.3f;  // degrees per frame about the axis facing the viewer

    // Draws the rocking range and rate, and the size when isRescale is set.
    void start() override;
    // One step of the rocking per frame, turning back at the ends of the range.
    void update() override;
};
