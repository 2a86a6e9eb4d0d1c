/*
 * Connects the option widgets with the settings controller in both directions. Toggles and click
 * handlers pass small edits to the controller's change, which saves and applies them; update then
 * reads the settings back and writes them to the widgets. The panel keeps no copy of a setting, so
 * the controller's values decide what is shown. A widget that is not set is skipped.
 */
#include "app/DesktopOptionsPanel.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/Wiring.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace settings = platform::settings;

void DesktopOptionsPanel::start() {
    bindToggle(vsyncToggle, &settings::Settings::vsync);
    bindToggle(shakeToggle, &settings::Settings::screenShake);
    bindToggle(mouseAimToggle, &settings::Settings::mouseAim);
    bindToggle(focusPauseToggle, &settings::Settings::pauseOnFocusLoss);
    bindToggle(servicesToggle, &settings::Settings::gameServices);
}

// One function serves all the toggles: the pointer to member names the bool that the listener
// writes. The controller is looked up when the toggle changes, not here, so it may be set after
// start.
void DesktopOptionsPanel::bindToggle(engine::Toggle* toggle,
                                     bool DesktopSettingsController::Settings::*field) {
    if (toggle == nullptr) return;
    toggle->onValueChanged.addListener([this, field](bool on) {
        if (controller != nullptr) controller->change([field, on](settings::Settings& s) { s.*field = on; });
    });
}

void DesktopOptionsPanel::update() {
    if (!engine::wired(controller, "DesktopOptionsPanel.controller")) return;
    const settings::Settings& s = controller->settings();
    const auto show = [](engine::Toggle* toggle, bool on) {
        // A notifying setter could run the listener from bindToggle, and a mere refresh would then
        // change and save the settings.
        if (toggle != nullptr) toggle->setIsOnWithoutNotify(on);
    };
    show(vsyncToggle, s.vsync);
    show(shakeToggle, s.screenShake);
    show(mouseAimToggle, s.mouseAim);
    show(focusPauseToggle, s.pauseOnFocusLoss);
    show(servicesToggle, s.gameServices);
    if (windowModeText != nullptr) {
        windowModeText->text =
            s.windowMode == settings::WindowMode::WINDOW ? "Window" : "Borderless full screen";
    }
    if (frameCapText != nullptr) {
        frameCapText->text = s.frameCap == 0 ? "None" : std::to_string(s.frameCap) + " fps";
    }
    if (scaleText != nullptr) scaleText->text = std::to_string(s.interfaceScale) + " %";
    if (cloudFolderText != nullptr) {
        cloudFolderText->text = s.cloudFolder.empty() ? "The default shared folder" : s.cloudFolder;
    }
    for (const BindingRow& row : bindings) {
        if (row.keyText != nullptr) row.keyText->text = std::string(settings::keyName(s.key(row.action)));
        if (row.buttonText != nullptr) {
            // An action may have no gamepad button; its text is then emptied, so that no earlier
            // name stays on screen.
            const auto button = s.button(row.action);
            row.buttonText->text = button ? std::string(settings::buttonName(*button)) : "";
        }
    }
    if (messageText != nullptr) {
        // The prompt takes the place of the message while a press is awaited. A refusal ends the
        // rebinding, so its reason appears here and stays until the next change or rebinding
        // clears it.
        messageText->text = controller->rebinding() ? "Press the new key or button"
                                                    : controller->message();
    }
}

void DesktopOptionsPanel::onWindowModeClicked() {
    if (controller == nullptr) return;
    controller->change([](settings::Settings& s) {
        s.windowMode = s.windowMode == settings::WindowMode::WINDOW ? settings::WindowMode::BORDERLESS
                                                                     : settings::WindowMode::WINDOW;
    });
}

void DesktopOptionsPanel::stepFrameCap(int direction) {
    if (controller == nullptr) return;
    controller->change([direction](settings::Settings& s) {
        const int count = static_cast<int>(std::size(FRAME_CAPS));
        const auto* at = std::find(std::begin(FRAME_CAPS), std::end(FRAME_CAPS), s.frameCap);
        // A cap that is not in the list, such as 100 from the settings file, counts as the first
        // entry: a step up then gives 30, a step down 240.
        const int index = at == std::end(FRAME_CAPS) ? 0 : static_cast<int>(at - FRAME_CAPS);
        // Adding count keeps the remainder from going negative: from index 0 a step of -1 gives (0
        // - 1 + 8) % 8 = 7, the cap of 240, and a step up from there gives 0 again. This holds for
        // steps down to -8.
        s.frameCap = FRAME_CAPS[(index + direction + count) % count];
    });
}

void DesktopOptionsPanel::stepScale(int direction) {
    if (controller == nullptr) return;
    controller->change([direction](settings::Settings& s) {
        // Steps count from the present value, not from multiples of 25: 110 goes to 135 if the
        // limits allow it. A step past a limit stops on the limit instead of wrapping round as the
        // frame cap does.
        s.interfaceScale = std::clamp(s.interfaceScale + direction * SCALE_STEP,
                                      settings::Settings::MIN_SCALE, settings::Settings::MAX_SCALE);
    });
}
