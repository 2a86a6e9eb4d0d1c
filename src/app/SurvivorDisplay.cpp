/*
 * Refreshes the survivor's readouts each frame from the player's components and the kind of input
 * in use. update reads the input kind once and passes it through every part: the touch pictures,
 * the reload hint and the crosshair. Scene references are tested before use, so a scene may leave
 * some out, and the key and button names come from the settings in play.
 */
#include "app/SurvivorDisplay.h"

#include <algorithm>

#include "app/DesktopSettingsController.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "player/PlayerShoot.h"

namespace {

// The defaults are static, so the returned reference outlives the call.
const platform::settings::Settings& settingsInPlay() {
    static const platform::settings::Settings defaults;
    return DesktopSettingsController::Instance != nullptr
               ? DesktopSettingsController::Instance->settings()
               : defaults;
}

void setActive(engine::GameObject* object, bool on) {
    if (object != nullptr && object->activeSelf() != on) object->setActive(on);
}

}  // namespace

std::string SurvivorDisplay::reloadHint(engine::InputKind kind,
                                        const platform::settings::Settings& settings) {
    using platform::settings::Action;
    if (kind == engine::InputKind::TOUCH) return "Tap the reload button";
    if (kind == engine::InputKind::GAMEPAD) {
        // A gamepad with no button bound to reloading falls through to the keyboard's hint.
        if (const auto button = settings.button(Action::RELOAD))
            return "Press " + std::string(platform::settings::buttonName(*button)) + " to reload";
    }
    return "Press " + std::string(platform::settings::keyName(settings.key(Action::RELOAD))) +
           " to reload";
}

void SurvivorDisplay::showTouchControls(bool on) {
    if (on == touchShown_) return;
    touchShown_ = on;
    // Opacities are read once, at the first change, which is a hiding because touchShown_ starts
    // true. Reading them again later could store the zeros written below. Entries of
    // joystickPictures must not be null.
    if (touchPictures_.empty()) {
        touchPictures_ = joystickPictures;
        if (reloadPicture != nullptr) touchPictures_.push_back(reloadPicture);
        for (const engine::Image* picture : touchPictures_)
            opacity_.push_back(picture->color.a);
    }
    for (size_t i = 0; i < touchPictures_.size(); ++i)
        touchPictures_[i]->color.a = on ? opacity_[i] : 0.0f;
}

void SurvivorDisplay::update() {
    const auto& input = world().system<engine::Input>();
    const engine::InputKind kind = input.inputKind();
    const bool alive = controller != nullptr && controller->isAlive;
    showTouchControls(kind == engine::InputKind::TOUCH);

    if (healthText != nullptr && health != nullptr)
        healthText->text = std::to_string(std::max(0, health->currentHealth));

    // A dead survivor, infinite ammunition or a reload under way keeps the prompt hidden.
    const bool empty = shoot != nullptr && alive && shoot->numOfBullets <= 0 &&
                       !shoot->isInfiniteAmmo && !shoot->isReloading;
    setActive(reloadPrompt, empty);
    if (empty && reloadPromptText != nullptr)
        reloadPromptText->text = reloadHint(kind, settingsInPlay());

    if (crosshair != nullptr) {
        const bool aiming =
            alive && kind == engine::InputKind::KEYBOARD_MOUSE && settingsInPlay().mouseAim;
        setActive(&crosshair->gameObject(), aiming);
        if (aiming) {
            const auto* canvas = crosshair->gameObject().getComponentInParent<engine::Canvas>();
            // Mouse pixels become canvas units: x = 640 at scale 2 gives 320. The floor keeps the
            // divisor above zero.
            const float scale = canvas != nullptr ? std::max(canvas->scaleFactor(), 1e-3f) : 1.0f;
            crosshair->setAnchoredPosition(input.mousePosition() / scale);
        }
    }
}
