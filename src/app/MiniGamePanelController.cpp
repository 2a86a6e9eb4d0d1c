#include "app/MiniGamePanelController.h"

#include "app/GameOverManager.h"
#include "app/ScreenStack.h"

void MiniGamePanelController::closeMiniGamePanel() {
    ScreenStack::hide(gameOverPanel);
    ScreenStack::hide(optionsPanel);
    miniPanelCanvas->setActive(false);
}

void MiniGamePanelController::openGameOverPanel() {
    miniPanelCanvas->setActive(true);
    ScreenStack::hide(optionsPanel);
    optionsPanel->setActive(false);
    // Going back from the results leaves them, as their button does.
    GameOverManager* results = gameOverPanel->getComponent<GameOverManager>();
    ScreenStack::show(gameOverPanel, [results] {
        if (results != nullptr) results->openMainMenu();
    });
}

void MiniGamePanelController::openOptionsPanel() {
    miniPanelCanvas->setActive(true);
    ScreenStack::hide(gameOverPanel);
    gameOverPanel->setActive(false);
    ScreenStack::show(optionsPanel, [this] { closeMiniGamePanel(); });
}
