/*
 * Drives two separate displays: a modal panel with Yes/No or OK buttons, and a text that fades in
 * and out. A modal show stores its callback, picks the button canvas and puts the panel on the
 * screen stack, with a back action that goes to the same handler as a button. The fading text runs
 * as a routine and leaves the stored callback alone.
 */
#include "app/PopupMessageManager.h"

#include "app/ScreenStack.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace {
constexpr float FADE_STEP = 0.05f;
}

void PopupMessageManager::showConfirmationMessage(const std::string& text,
                                                  delegateMethod callback) {
    method = std::move(callback);
    message->text = text;
    yesNoCanvas->setEnabled(true);
    okCanvas->setEnabled(false);
    openPanel([this] { noButtonClicked(); });
}

void PopupMessageManager::showInformationMessage(const std::string& text, delegateMethod callback) {
    method = std::move(callback);
    message->text = text;
    yesNoCanvas->setEnabled(false);
    okCanvas->setEnabled(true);
    openPanel([this] { okButtonClicked(); });
}

void PopupMessageManager::showPopupTextMessage(const std::string& text, float speed,
                                               delegateMethod callback) {
    popupMessageText->text = text;
    startRoutine(fadeTextMessage(speed, std::move(callback)));
}

void PopupMessageManager::openPanel(ScreenBackAction onBack) {
    // Going back from a question answers No; from a message, OK.
    ScreenStack::show(popupMessagePanelCanvas, std::move(onBack));
}

void PopupMessageManager::closePanel() {
    ScreenStack::hide(popupMessagePanelCanvas);
}

void PopupMessageManager::yesButtonClicked() {
    // Closed before the callback runs, so that a popup opened by the callback is not hidden again
    // by this close.
    closePanel();
    if (!method) return;
    // The callback may show another popup, which replaces the slot while it runs.
    const delegateMethod callback = method;
    callback();
}

void PopupMessageManager::noButtonClicked() {
    closePanel();
}

void PopupMessageManager::setTextAlpha(float alpha) {
    popupMessageText->color.a = alpha;
}

// The callback is taken by value because the routine outlives the call that started it.
engine::Routine PopupMessageManager::fadeTextMessage(float speed, delegateMethod callback) {
    setTextAlpha(0.0f);
    popupTextMessageCanvas->setActive(true);
    // Single-precision counters, as the fade's 20 steps each way depend on them.
    for (float counter = 0.0f; counter < 1.0f; counter += FADE_STEP) {
        setTextAlpha(counter);
        co_await engine::waitSeconds(world().deltaTime());
    }
    // The steps above run 0, 0.05 and so on to about 0.95, so the text is held there and the
    // fade-out starts from 1.
    co_await engine::waitSeconds(speed);
    for (float counter = 1.0f; counter > 0.0f; counter -= FADE_STEP) {
        setTextAlpha(counter);
        co_await engine::waitSeconds(world().deltaTime());
    }
    popupTextMessageCanvas->setActive(false);
    if (callback) callback();
}
