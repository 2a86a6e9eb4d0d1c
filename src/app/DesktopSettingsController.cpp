/*
 * Holds the settings in memory and takes changes along one path: edit, save, apply, tell the
 * listener. Loading joins that path at the applying step, so reading a file does not write it
 * back. Rebinding is spread over frames: beginRebinding notes what is wanted, update waits for a
 * press, and an accepted one goes through change like any other edit.
 */
#include "app/DesktopSettingsController.h"

#include <vector>

#include "app/AppController.h"
#include "engine/Log.h"
#include "engine/effects/Effects.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace settings = platform::settings;

void DesktopSettingsController::load(const std::filesystem::path& from) {
    file = from;
    settings::Loaded loaded = settings::load(from);
    for (const std::string& problem : loaded.problems)
        engine::Log::write(from.string() + ": " + problem);
    settings_ = std::move(loaded.settings);
    applied();
}

void DesktopSettingsController::change(const std::function<void(Settings&)>& edit) {
    edit(settings_);
    message_.clear();
    if (!file.empty()) {
        // A failed save is only logged; the change stays in memory and is still applied, so it
        // lasts for this run.
        if (const engine::Status saved = settings::save(file, settings_); !saved) {
            engine::Log::write("The settings cannot be saved to " + file.string() + ": " +
                               saved.error().message);
        }
    }
    applied();
}

void DesktopSettingsController::setListener(Listener listener) {
    listener_ = std::move(listener);
    // The call at once brings a listener up to date that is set after load. An empty listener is
    // allowed and ends the notifications.
    if (listener_) listener_(settings_);
}

void DesktopSettingsController::applied() {
    applyInterfaceScale();
    world().system<engine::Effects>().setShakeEnabled(settings_.screenShake);
    if (listener_) listener_(settings_);
}

void DesktopSettingsController::applyInterfaceScale() {
    // At 125 % the scale is 1.25, and 1280 by 720 becomes 1024 by 576 units. The division starts
    // from the size at 100 % each time, so repeated changes do not add up.
    const float scale = static_cast<float>(settings_.interfaceScale) / 100.0f;
    std::vector<engine::Canvas*> canvases;
    for (const auto& root : world().roots()) {
        canvases.clear();
        // Inactive objects are included, so a menu that is hidden now has the right size when it
        // opens. A canvas created later is not reached until this runs again.
        root->getComponentsInChildren(canvases, true);
        for (engine::Canvas* canvas : canvases) {
            if (!canvas->isRootCanvas()) continue;
            // Fewer canvas units on the same screen: everything drawn larger.
            canvas->referenceResolution = referenceResolution / scale;
            canvas->refresh();
        }
    }
}

void DesktopSettingsController::onFocusLost() {
    if (!settings_.pauseOnFocusLoss) return;
    if (engine::GameObject* app = world().findWithTag("AppController")) {
        // No check for a running game is needed, as pauseGame makes its own.
        if (auto* controller = app->getComponent<AppController>()) controller->pauseGame();
    }
}

void DesktopSettingsController::beginRebinding(Action action, bool gamepad) {
    rebinding_ = Rebinding{action, gamepad};
    rebindingArmed_ = false;
    message_.clear();
}

void DesktopSettingsController::resetBindings() {
    // A rebinding still waiting would put the next press over the restored defaults.
    cancelRebinding();
    change([](Settings& s) { s.resetBindings(); });
}

void DesktopSettingsController::update() {
    if (!rebinding_) return;
    // The first update after beginRebinding only arms the scan, so a key or button still reported
    // as pressed in that frame is passed over.
    if (!rebindingArmed_) {
        rebindingArmed_ = true;
        return;
    }
    const auto& input = world().system<engine::Input>();
    const Rebinding wanted = *rebinding_;
    // Two answers in one: empty means nothing was pressed yet, and the status inside tells whether
    // the press was accepted.
    std::optional<engine::Status> result;
    // The binding is tried on a copy, so a refusal leaves the settings in play untouched.
    Settings edited = settings_;
    if (wanted.gamepad) {
        // The search ends at the first press, accepted or refused; of several in one frame the
        // lowest number counts.
        for (int b = 0; b < engine::GAMEPAD_BUTTON_COUNT && !result; ++b) {
            const auto button = static_cast<engine::GamepadButton>(b);
            if (input.gamepadButtonPressed(button)) result = edited.bindButton(wanted.action, button);
        }
    } else {
        for (int k = 0; k < engine::KEY_COUNT && !result; ++k) {
            const auto key = static_cast<engine::Key>(k);
            if (input.keyPressed(key)) result = edited.bindKey(wanted.action, key);
        }
    }
    if (!result) return;
    // A refusal ends the rebinding too, so another try needs a new beginRebinding.
    rebinding_.reset();
    if (!*result) {
        message_ = result->error().message;
        return;
    }
    change([&edited](Settings& s) { s = edited; });
}
