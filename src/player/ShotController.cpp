#include "player/ShotController.h"

namespace {
constexpr double AFTER_HIT_SECONDS = 0.4;
}

void ShotController::destroyShotAfterHit() { world().destroy(&gameObject(), AFTER_HIT_SECONDS); }
