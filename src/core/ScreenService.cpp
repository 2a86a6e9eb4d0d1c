/*
 * Sends showing and hiding through the installed screen stack, or straight to the object's active
 * flag without one.
 */
#include "core/ScreenService.h"

#include "engine/GameObject.h"

void ScreenService::show(engine::GameObject* screen, BackAction onBack) {
    if (Instance != nullptr) {
        Instance->open(screen, std::move(onBack));
    } else if (screen != nullptr) {
        screen->setActive(true);
    }
}

void ScreenService::hide(engine::GameObject* screen) {
    if (Instance != nullptr) Instance->close(screen);
    // Runs after close() as well, so a screen that was never opened on the stack is hidden too.
    if (screen != nullptr) screen->setActive(false);
}
