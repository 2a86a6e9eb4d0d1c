#pragma once
// What the fight looks like: a shot leaving the muzzle, a shot's hit, a kill. The body flashes
// and sprays, the dead leave a burst and remains on the ground that fade after a while, shots
// leave a flash and fly as tracers. Only seen: no rule of the game reads them, and their random
// numbers are the effects' own.

#include "engine/Math.h"
#include "engine/effects/Effects.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace art {

// The shot struck `body` at `at`: a short white-hot flash of its renderers and a few drops
// sprayed back from the wound.
void showShotHit(engine::GameObject& body, const engine::Vector3& at);
// `body`, `radius` wide, died: a burst of drops and a splat of remains under it; a big one
// also shakes the view a little.
void showKill(engine::GameObject& body, float radius, bool big);
// A shot leaving the muzzle at `at` along `direction`: the tracer's handle, for the shot to end
// it when it hits.
engine::ParticleHandle showShot(engine::World& world, const engine::Vector3& at,
                                const engine::Vector3& direction, float speed, float lifetime);

}  // namespace art
