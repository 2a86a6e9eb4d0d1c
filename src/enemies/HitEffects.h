#pragma once
// What a shot's hit and a kill look like: the body flashes and sprays, the dead leave a burst
// and remains on the ground that fade after a while. Only seen: no rule of the game reads them.

#include "engine/Math.h"

namespace engine {
class GameObject;
}

// The shot struck `body` at `at`: a short white-hot flash of its renderers and a few drops
// sprayed back from the wound.
void showShotHit(engine::GameObject& body, const engine::Vector3& at);
// `body`, `radius` wide, died: a burst of drops and a splat of remains under it; a big one
// also shakes the view a little.
void showKill(engine::GameObject& body, float radius, bool big);
