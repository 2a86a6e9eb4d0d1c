#pragma once
// A planet of the episode map: its flag shows once its episode is completed, and its button
// becomes usable once the episode is reached, up to the last episode the game offers. Neither
// is switched back while the map lives.

#include "engine/World.h"
#include "progress/GameLevel.h"

namespace engine {
class Button;
}

class PlanetController : public engine::ComponentT<PlanetController> {
  public:
    engine::GameObject* flag = nullptr;
    progress::GameLevel level = progress::GameLevel::EPISODE1;
    engine::Button* button = nullptr;  // the planet's own button, taken when it starts

    void start() override;
    void update() override;
};
