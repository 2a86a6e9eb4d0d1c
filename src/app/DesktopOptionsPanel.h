#pragma once
// The options' desktop pages: shows the settings in play on their widgets every frame (so a
// change from any input, or a refused rebinding, is seen at once) and turns the widgets'
// changes into changes of the settings.

#include <vector>

#include "app/DesktopSettingsController.h"
#include "engine/World.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

class DesktopOptionsPanel : public engine::ComponentT<DesktopOptionsPanel> {
  public:
    using Action = platform::settings::Action;

    // The frame caps offered, in turn; 0 is no cap.
    static constexpr int FRAME_CAPS[] = {0, 30, 60, 90, 120, 144, 165, 240};
    static constexpr int SCALE_STEP = 25;  // percent

    struct BindingRow {
        Action action;
        engine::Text* keyText = nullptr;
        engine::Text* buttonText = nullptr;  // none for the actions of the sticks
    };

    // --- Scene references ---
    DesktopSettingsController* controller = nullptr;
    engine::Text* windowModeText = nullptr;
    engine::Text* frameCapText = nullptr;
    engine::Text* scaleText = nullptr;
    engine::Text* cloudFolderText = nullptr;
    engine::Text* messageText = nullptr;  // a refused rebinding, or what to press
    engine::Toggle* vsyncToggle = nullptr;
    engine::Toggle* shakeToggle = nullptr;
    engine::Toggle* mouseAimToggle = nullptr;
    engine::Toggle* focusPauseToggle = nullptr;
    engine::Toggle* servicesToggle = nullptr;
    std::vector<BindingRow> bindings;

    void start() override;   // the toggles' handlers
    void update() override;  // the widgets show the settings

    // --- Handlers ---
    void onWindowModeClicked();
    void stepFrameCap(int direction);  // +1 the next cap, -1 the previous
    void stepScale(int direction);

  private:
    void bindToggle(engine::Toggle* toggle, bool DesktopSettingsController::Settings::*field);
};
