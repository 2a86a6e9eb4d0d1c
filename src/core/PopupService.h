#pragma once
// The popup service as the game's lower folders see it: a yes/no confirmation, an OK
// information message and a short fading text, each with the continuation to run when it is
// answered or has faded. The application's popup panel answers it.

#include <functional>
#include <string>

class PopupService {
  public:
    using Continuation = std::function<void()>;

    // The popup service of the running application; set by it when it is created.
    static inline PopupService* Instance = nullptr;

    // How long a fading text holds between its fades by default, seconds of game time.
    static constexpr float DEFAULT_HOLD_SECONDS = 0.05f;

    virtual ~PopupService() = default;

    // Yes runs `onYes`; No closes the question and runs nothing.
    virtual void showConfirmationMessage(const std::string& text, Continuation onYes) = 0;
    // OK runs `onOk`.
    virtual void showInformationMessage(const std::string& text, Continuation onOk) = 0;
    // Fades the text in, holds it `holdSeconds` of game time, fades it out, then runs `onFaded`.
    virtual void showPopupTextMessage(const std::string& text, float holdSeconds,
                                      Continuation onFaded) = 0;
};
