#pragma once
// The overlay shown over the game scene: closed, the results panel or the options panel.

#include "engine/World.h"

class MiniGamePanelController : public engine::ComponentT<MiniGamePanelController> {
  public:
    // --- Scene references ---
    engine::GameObject* miniPanelCanvas = nullptr;  // the overlay's root
    engine::GameObject* gameOverPanel = nullptr;    // results, inside the overlay
    engine::GameObject* optionsPanel = nullptr;     // options, inside the overlay

    // --- Operations ---
    void closeMiniGamePanel();
    void openGameOverPanel();
    void openOptionsPanel();
};
