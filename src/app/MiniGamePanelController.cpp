/*
 * Switches one shared canvas between the results and the options. Each opening turns the canvas
 * on, puts the other panel away, and gives the screen stack a back action that does what the
 * panel's own button does. Closing hides both panels and then the canvas.
 */
#include "app/MiniGamePanelController.h"

#include "app/GameOverManager.h"
#include "app/OptionsManager.h"
#include "app/ScreenStack.h"
#include "engine/Wiring.h"

namespace {
// Checked before any panel is touched, so a missing reference means no change at all; the check
// stops at the first one missing.
bool panelsWired(const MiniGamePanelController& p) {
    return engine::wired(p.miniPanelCanvas, "MiniGamePanelController.miniPanelCanvas") &&
           engine::wired(p.gameOverPanel, "MiniGamePanelController.gameOverPanel") &&
           engine::wired(p.optionsPanel, "MiniGamePanelController.optionsPanel");
}
}  // namespace

void MiniGamePanelController::closeMiniGamePanel() {
    if (!panelsWired(*this)) return;
    ScreenStack::hide(gameOverPanel);
    ScreenStack::hide(optionsPanel);
    miniPanelCanvas->setActive(false);
}

void MiniGamePanelController::openGameOverPanel() {
    if (!panelsWired(*this)) return;
    miniPanelCanvas->setActive(true);
    ScreenStack::hide(optionsPanel);
    optionsPanel->setActive(false);
    // Going back from the results leaves them, as their button does.
    GameOverManager* results = gameOverPanel->getComponent<GameOverManager>();
    ScreenStack::show(gameOverPanel, [results] {
        // A panel without a GameOverManager ignores going back.
        if (results != nullptr) results->openMainMenu();
    });
}

void MiniGamePanelController::openOptionsPanel() {
    if (!panelsWired(*this)) return;
    miniPanelCanvas->setActive(true);
    ScreenStack::hide(gameOverPanel);
    gameOverPanel->setActive(false);
    // Going back from the options closes them as their button does, saving the profile.
    OptionsManager* options = optionsPanel->getComponent<OptionsManager>();
    ScreenStack::show(optionsPanel, [this, options] {
        if (options != nullptr) {
            options->saveCloseOptions();
        } else {
            // With no OptionsManager there is nothing to save through, so going back just closes
            // the panels.
            closeMiniGamePanel();
        }
    });
}
