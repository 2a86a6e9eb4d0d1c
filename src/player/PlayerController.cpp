#include "player/PlayerController.h"

namespace {
const engine::Vector3 START_POSITION{82.0f, 0.0f, 0.0f};
}

void PlayerController::initializePlayer() {
    isAlive = true;
    transform().setPosition(START_POSITION);
}
