#pragma once
// The popup service: yes/no confirmations, OK information messages and short fading texts.
// The modal panel (confirmation and information) keeps one pending callback, which each of its
// shows replaces; no queue: a second show while the panel is open replaces its text, buttons
// and callback. Each fading text keeps its own callback, so a confirmation opened during a
// fade never takes over what the fade's end runs, nor the other way round.

#include <functional>
#include <string>

#include "core/PopupService.h"
#include "engine/World.h"

namespace engine {
class Canvas;
class Text;
}  // namespace engine

class PopupMessageManager : public engine::ComponentT<PopupMessageManager>, public PopupService {
  public:
    using delegateMethod = std::function<void()>;

    static inline PopupMessageManager* Instance = nullptr;

    // --- Scene references ---
    engine::GameObject* popupMessagePanelCanvas = nullptr;  // the modal message panel
    engine::Text* message = nullptr;                        // its message text
    engine::Canvas* yesNoCanvas = nullptr;                  // its Yes and No buttons
    engine::Canvas* okCanvas = nullptr;                     // its OK button
    engine::GameObject* popupTextMessageCanvas = nullptr;   // the non-modal fading text
    engine::Text* popupMessageText = nullptr;               // the fading text
    delegateMethod method;  // the modal panel's pending callback, run by Yes or OK

    void awake() override {
        Instance = this;
        PopupService::Instance = this;
    }
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
        if (PopupService::Instance == this) PopupService::Instance = nullptr;
    }

    // --- Shows ---
    void showConfirmationMessage(const std::string& text, delegateMethod callback) override;
    void showInformationMessage(const std::string& text, delegateMethod callback) override;
    void showInformationMessage(const std::string& text) { showInformationMessage(text, nullptr); }
    // Fades the text in over 20 frames, holds it `speed` seconds of game time (0.05 by
    // default), fades it out over 20 frames, then runs its own callback.
    void showPopupTextMessage(const std::string& text, delegateMethod callback) {
        showPopupTextMessage(text, DEFAULT_HOLD_SECONDS, std::move(callback));
    }
    void showPopupTextMessage(const std::string& text, float speed,
                              delegateMethod callback) override;
    void showPopupTextMessage(const std::string& text) {
        showPopupTextMessage(text, DEFAULT_HOLD_SECONDS, nullptr);
    }
    void showPopupTextMessage(const std::string& text, float speed) {
        showPopupTextMessage(text, speed, nullptr);
    }

    // --- Buttons ---
    void yesButtonClicked();  // hides the panel, then runs the callback if one is set
    void noButtonClicked();   // hides the panel; the callback stays stored
    void okButtonClicked() { yesButtonClicked(); }

  private:
    using ScreenBackAction = std::function<void()>;
    void openPanel(ScreenBackAction onBack);
    void closePanel();
    engine::Routine fadeTextMessage(float speed, delegateMethod callback);
    void setTextAlpha(float alpha);
};
