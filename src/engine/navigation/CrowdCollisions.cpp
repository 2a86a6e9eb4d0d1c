// The collision passes in four lanes, for every processor.
#include "engine/navigation/ExactRounding.h"

#include "engine/navigation/CrowdCollisions.h"

#include "engine/navigation/CrowdCollisionsKernel.h"
#include "engine/navigation/Lanes.h"

namespace engine::collisions {

void moveFour(const Pass& pass, size_t first, float* x, float* z, float* radius) {
    moveLanes<lanes::Four>(pass, first, x, z, radius);
}

Mover widestMover() {
    return lanes::eightSupported() ? Mover{moveEight, 8} : Mover{moveFour, 4};
}

}  // namespace engine::collisions
