#include "app/MiniGamePanelController.h"

void MiniGamePanelController::closeMiniGamePanel() {
    miniPanelCanvas->setActive(false);
}

void MiniGamePanelController::openGameOverPanel() {
    miniPanelCanvas->setActive(true);
    optionsPanel->setActive(false);
    gameOverPanel->setActive(true);
}

void MiniGamePanelController::openOptionsPanel() {
    miniPanelCanvas->setActive(true);
    gameOverPanel->setActive(false);
    optionsPanel->setActive(true);
}
