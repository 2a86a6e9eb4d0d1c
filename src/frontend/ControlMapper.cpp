/*
 * Turns one frame of keyboard, gamepad and mouse input into deflections of the two on-screen
 * joysticks, calls of the game's actions and moves of a menu highlight. apply runs the steps in
 * order: it finds the joysticks first, because the test for hidden controls, the synthesized
 * fingers and the menu keys all depend on them. The joystick pointers are renewed on each apply,
 * while the highlighted control is held between frames by a weak reference. Widget and mouse
 * positions have y up, but projected pixels and the overlay have y down, so both need the window's
 * height.
 */
#include "frontend/ControlMapper.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace frontend {

using engine::GamepadButton;
using engine::GamepadSide;
using engine::isZero;
using engine::Key;
using engine::Vector2;
using platform::settings::Action;

namespace {

// Where a pointer is let go so that what it went down on takes no click.
constexpr Vector2 OFF_SCREEN{-1.0e6f, -1.0e6f};

Vector2 deadzone(Vector2 stick) {
    const float length = glm::length(stick);
    if (length < ControlMapper::STICK_DEADZONE) return Vector2{0.0f};
    // The length is rescaled so that it grows from 0 at the edge of the dead zone instead of
    // jumping there: with a dead zone of 0.2, a length of 0.6 would give 0.4 / 0.8 = 0.5. The cap
    // holds corners such as (1, 1), of length 1.41, to 1.
    return stick / length *
           std::min(1.0f, (length - ControlMapper::STICK_DEADZONE) /
                              (1.0f - ControlMapper::STICK_DEADZONE));
}

// The control on `object` that the menu keys can highlight: an interactable button, toggle or
// slider; none otherwise. A toggle inside a button (a switch whose whole row flips it) is
// reached through the row.
engine::Component* menuControl(const engine::GameObject& object) {
    if (auto* b = object.getComponent<engine::Button>(); b && b->interactable) return b;
    if (auto* t = object.getComponent<engine::Toggle>(); t && t->interactable) {
        // The search starts at the parent, since a button on the toggle's own object was already
        // returned above.
        for (const engine::GameObject* o = object.parent(); o != nullptr; o = o->parent()) {
            if (const auto* row = o->getComponent<engine::Button>(); row && row->interactable)
                return nullptr;
        }
        return t;
    }
    if (auto* s = object.getComponent<engine::Slider>(); s && s->interactable) return s;
    return nullptr;
}

// Tells a joystick from a scrolling list by size: the knob is smaller than its view on both axes.
// An 80 by 80 content in a 200 by 200 view passes; a list 180 by 900 in a 200 by 400 view does
// not.
bool isKnobFrame(const engine::ScrollRect& frame) {
    const engine::RectTransform* content = frame.content();
    const engine::RectTransform* view = frame.viewport();
    if (content == nullptr || view == nullptr || !frame.isActiveAndEnabled()) return false;
    const Vector2 c = content->screenRect().size(), v = view->screenRect().size();
    return c.x < v.x && c.y < v.y;
}

}  // namespace

void ControlMapper::findJoysticks(engine::World& world) {
    frames_.clear();
    stack_.clear();
    // Joysticks are widgets: only the canvases' trees are searched, not the whole scene.
    canvases_.clear();
    world.system<engine::EventSystem>().collectRootCanvases(canvases_);
    for (const engine::Canvas* canvas : canvases_)
        stack_.push_back(&canvas->gameObject());
    while (!stack_.empty()) {
        const engine::GameObject* object = stack_.back();
        stack_.pop_back();
        for (const auto& child : object->children()) {
            // Leaving out an inactive child leaves out its whole subtree.
            if (child->activeInHierarchy()) stack_.push_back(child.get());
        }
        // A joystick under another screen (the results, a popup) is out of play.
        if (auto* frame = object->getComponent<engine::ScrollRect>();
            frame && isKnobFrame(*frame) && !isCovered(world, *object)) {
            frames_.push_back(frame);
        }
    }
    // Both stay null unless two joysticks are found, and the rest of the class reads a null left
    // frame as no joystick being in play.
    leftFrame_ = rightFrame_ = nullptr;
    if (frames_.size() < 2) return;
    const auto centreX = [](const engine::ScrollRect* f) {
        return f->viewport()->screenRect().center().x;
    };
    // For equal centres minmax_element gives the first lowest and the last highest, so with two or
    // more frames the left and right ones always differ.
    const auto [low, high] = std::minmax_element(
        frames_.begin(), frames_.end(), [&](auto* a, auto* b) { return centreX(a) < centreX(b); });
    leftFrame_ = *low;
    rightFrame_ = *high;
}

bool ControlMapper::isUnseen(const engine::GameObject* hit) const {
    // The touch controls are hidden by their pictures' opacity (see SurvivorDisplay), on the
    // display that holds the joysticks in play; other screens' clear pictures (a switch's whole
    // row, say) are controls like any other.
    if (hit == nullptr || leftFrame_ == nullptr) return false;
    const auto* picture = hit->getComponent<engine::Image>();
    if (picture == nullptr || picture->color.a > 0.0f) return false;
    // Widgets with the same topmost ancestor belong to the same display.
    const auto root = [](const engine::GameObject* o) {
        while (o->parent() != nullptr)
            o = o->parent();
        return o;
    };
    return root(hit) == root(&leftFrame_->gameObject());
}

void ControlMapper::drive(engine::EventSystem& events, engine::ScrollRectFinger& finger,
                          engine::ScrollRect* frame, Vector2 value) {
    // Called every frame for each joystick, so letting go of the keys or losing the frame lifts
    // the finger without further bookkeeping.
    if (frame == nullptr || isZero(value)) {
        finger.lift(events);
        return;
    }
    finger.hold(events, *frame, value);
}

void ControlMapper::apply(engine::World& world, bool mouseInUse, const Projector& project,
                          const GameActions& actions, int height) {
    auto& input = world.system<engine::Input>();
    auto& events = world.system<engine::EventSystem>();
    findJoysticks(world);

    const bool gamepad = input.gamepadConnected();
    for (int b = 0; b < engine::GAMEPAD_BUTTON_COUNT && gamepad; ++b) {
        if (input.gamepadButtonPressed(static_cast<GamepadButton>(b))) gamepadLast_ = true;
    }
    // Checked after the gamepad's buttons, so in a frame with both the mouse wins and the
    // highlight goes away.
    if (input.pointerPressed() || input.mouseWheel() != 0.0f ||
        input.mousePosition() != lastMouse_) {
        gamepadLast_ = false;
        highlight_ = false;
    }
    if (gamepadLast_) highlight_ = true;
    lastMouse_ = input.mousePosition();

    // Moving: keys, or the left stick.
    // The arrows move too, unless one of them is bound to another of the game's actions.
    const auto moveHeld = [&](Action action, Key arrow) {
        return input.keyHeld(settings_.key(action)) ||
               (input.keyHeld(arrow) && !boundInPlay(arrow));
    };
    // Opposite keys cancel out. A diagonal gives (1, 1), which is within the range the finger
    // accepts on each axis.
    Vector2 move{0.0f};
    if (moveHeld(Action::MOVE_RIGHT, Key::RIGHT)) move.x += 1.0f;
    if (moveHeld(Action::MOVE_LEFT, Key::LEFT)) move.x -= 1.0f;
    if (moveHeld(Action::MOVE_UP, Key::UP)) move.y += 1.0f;
    if (moveHeld(Action::MOVE_DOWN, Key::DOWN)) move.y -= 1.0f;
    // The stick is read only when the keys give no direction, so the two never add up.
    if (gamepad && isZero(move)) move = deadzone(input.gamepadStick(GamepadSide::LEFT));
    drive(events, left_, leftFrame_, move);

    // A joystick or button whose picture is hidden (fingers are not in use) is not the mouse's
    // to take: a press on it is let go at once away from it (so a button takes no click), and
    // it fires as a press on the ground would.
    const bool mousePressed = input.mouseButtonPressed(engine::MouseButton::LEFT);
    // Looked up before the release below, as the press that just began also decides whether the
    // mouse may fire.
    const engine::GameObject* mouseHit =
        mousePressed ? events.raycast(input.mousePosition()) : nullptr;
    const bool mouseOnUnseenControl = isUnseen(mouseHit);
    if (mouseOnUnseenControl) events.pointerUp(engine::EventSystem::MOUSE_POINTER_ID, OFF_SCREEN);

    // Aiming and firing: the right stick and trigger, or the mouse.
    Vector2 aim{0.0f};
    const Vector2 stick =
        gamepad ? deadzone(input.gamepadStick(GamepadSide::RIGHT)) : Vector2{0.0f};
    const bool trigger = gamepad && input.gamepadTrigger(GamepadSide::RIGHT) > 0.5f;
    // The aiming keys turn the survivor, the fire key fires where it last aimed.
    Vector2 keyAim{0.0f};
    if (input.keyHeld(settings_.key(Action::AIM_RIGHT))) keyAim.x += 1.0f;
    if (input.keyHeld(settings_.key(Action::AIM_LEFT))) keyAim.x -= 1.0f;
    if (input.keyHeld(settings_.key(Action::AIM_UP))) keyAim.y += 1.0f;
    if (input.keyHeld(settings_.key(Action::AIM_DOWN))) keyAim.y -= 1.0f;
    const bool fireKey = input.keyHeld(settings_.key(Action::FIRE));
    const bool fireButton = gamepad && settings_.button(Action::FIRE) &&
                            input.gamepadButtonHeld(*settings_.button(Action::FIRE));
    // One source aims per frame: the gamepad first, then the keys, then the mouse. The length of
    // aim carries the intent, 1 for firing and AIM_ONLY for turning alone.
    if (!isZero(stick) || trigger || fireButton) {
        // The last direction is kept across frames, so the trigger or fire button works with the
        // stick at rest.
        if (!isZero(stick)) lastAim_ = glm::normalize(stick);
        aim = lastAim_ * (trigger || fireButton ? 1.0f : AIM_ONLY);
        // The button loop above doesn't see the stick or trigger, so this is where they take over
        // from the mouse, which gets aiming back once it is moved, pressed or scrolled.
        gamepadLast_ = true;
    } else if (!isZero(keyAim) || fireKey) {
        if (!isZero(keyAim)) lastAim_ = glm::normalize(keyAim);
        aim = lastAim_ * (fireKey ? 1.0f : AIM_ONLY);
    } else if (settings_.mouseAim && mouseInUse && !gamepadLast_) {
        // Decided once, at the press: a press that began on a visible control doesn't fire for as
        // long as it is held, even when the cursor leaves the control.
        if (mousePressed) mouseFireBlocked_ = mouseHit != nullptr && !mouseOnUnseenControl;
        if (!input.mouseButtonHeld(engine::MouseButton::LEFT)) mouseFireBlocked_ = false;
        const engine::GameObject* player = world.findWithTag("Player");
        Vector2 pixel;
        if (player != nullptr && project(player->transform().position(), pixel)) {
            // The projected pixel counts from the top and the mouse from the bottom: in a window
            // 720 high, pixel y 200 becomes 520.
            const Vector2 from{pixel.x, static_cast<float>(height) - pixel.y};
            const Vector2 toCursor = input.mousePosition() - from;
            // With the cursor nearly on the player the direction would be erratic, and at zero
            // distance it couldn't be normalized, so aim stays zero and the finger is lifted.
            if (glm::length(toCursor) > 4.0f) {
                const bool fire =
                    input.mouseButtonHeld(engine::MouseButton::LEFT) && !mouseFireBlocked_;
                aim = glm::normalize(toCursor) * (fire ? 1.0f : AIM_ONLY);
            }
        }
    }
    drive(events, right_, rightFrame_, aim);

    const auto call = [](const std::function<void()>& action) {
        // Calling an empty std::function throws, so an action that was not supplied is skipped.
        if (action) action();
    };
    if (pressed(input, Action::RELOAD)) call(actions.reload);
    if (pressed(input, Action::PAUSE)) call(actions.pause);
    if (pressed(input, Action::BACK)) call(actions.back);
    navigateMenus(world, input);
}

bool ControlMapper::pressed(const engine::Input& input, Action action, bool keys) const {
    const auto button = settings_.button(action);
    // Passing false for keys mutes only the keyboard; a bound gamepad button still counts while a
    // gamepad is connected.
    return (keys && input.keyPressed(settings_.key(action))) ||
           (button && input.gamepadConnected() && input.gamepadButtonPressed(*button));
}

bool ControlMapper::boundInPlay(Key key) const {
    for (int a = 0; a < platform::settings::ACTION_COUNT; ++a) {
        const auto action = static_cast<Action>(a);
        // FIRE stands for the actions used during play, so a key bound only in another context
        // does not take an arrow away from movement.
        if (settings_.key(action) == key && platform::settings::sameContext(action, Action::FIRE))
            return true;
    }
    return false;
}

void ControlMapper::collectControls(engine::World& world, std::vector<engine::Component*>& out) {
    graphics_.clear();
    world.system<engine::EventSystem>().collectGraphics(graphics_);
    out.clear();
    // Controls are found through the graphics, so one needs a graphic on its own object to be
    // reachable. An object with several graphics would come up repeatedly, hence the search for
    // duplicates.
    for (engine::Graphic* g : graphics_) {
        engine::Component* control = menuControl(g->gameObject());
        if (control != nullptr && control->isActiveAndEnabled() && !isUnseen(&g->gameObject()) &&
            !isCovered(world, g->gameObject()) &&
            std::find(out.begin(), out.end(), control) == out.end()) {
            out.push_back(control);
        }
    }
}

bool ControlMapper::isCovered(engine::World& world, const engine::GameObject& own) {
    const auto* rect = own.getComponent<engine::RectTransform>();
    if (rect == nullptr) return false;
    const engine::GameObject* hit =
        world.system<engine::EventSystem>().raycast(rect->screenRect().center());
    if (hit == nullptr) return false;
    // A hit on the object's own child, such as a label, or on an ancestor behind it does not cover
    // it; only a hit outside its own branch does. Only the centre is tested.
    return hit != &own && !hit->isChildOf(own) && !own.isChildOf(*hit);
}

void ControlMapper::navigateMenus(engine::World& world, const engine::Input& input) {
    // Keys move the highlight only while no joystick is in play, where they move the survivor.
    const bool keys = leftFrame_ == nullptr;
    Vector2 step{0.0f};
    // Each test replaces the step, so it has one axis at most; if several are pressed in one
    // frame, the last in this order wins.
    if (pressed(input, Action::MENU_RIGHT, keys)) step = {1.0f, 0.0f};
    if (pressed(input, Action::MENU_LEFT, keys)) step = {-1.0f, 0.0f};
    if (pressed(input, Action::MENU_UP, keys)) step = {0.0f, 1.0f};
    if (pressed(input, Action::MENU_DOWN, keys)) step = {0.0f, -1.0f};
    // Space selects too, as in most games' menus, unless a menu action has it.
    bool spareSpace = keys;
    for (int a = 0; a < platform::settings::ACTION_COUNT && spareSpace; ++a) {
        const auto action = static_cast<Action>(a);
        if (settings_.key(action) == Key::SPACE &&
            platform::settings::sameContext(action, Action::MENU_SELECT)) {
            spareSpace = false;
        }
    }
    const bool clickNow =
        pressed(input, Action::MENU_SELECT, keys) || (spareSpace && input.keyPressed(Key::SPACE));
    // Most frames end here, before the controls are collected with a raycast for each candidate.
    if (isZero(step) && !clickNow) return;
    highlight_ = true;

    std::vector<engine::Component*> controls;
    collectControls(world, controls);
    auto focus = focus_.lock();
    // A control that was hidden, covered or disabled since the last press loses the focus, so a
    // click can't reach it.
    if (focus && std::find(controls.begin(), controls.end(), focus.get()) == controls.end())
        focus.reset();
    if (controls.empty()) return;
    const auto centre = [](const engine::Component* c) {
        const auto* rt = c->gameObject().getComponent<engine::RectTransform>();
        return rt ? rt->screenRect().center() : Vector2{0.0f};
    };
    // Left and right move a highlighted slider rather than the highlight, until its end.
    auto* slider = focus ? dynamic_cast<engine::Slider*>(focus.get()) : nullptr;
    // At the end of its range the slider no longer takes the step: at 1, a press to the right
    // moves the highlight on instead.
    const bool slide =
        slider != nullptr && step.y == 0.0f && step.x != 0.0f &&
        (step.x > 0.0f ? slider->normalizedValue() < 1.0f : slider->normalizedValue() > 0.0f);
    // The first press only places the highlight; it neither moves further nor clicks.
    if (!focus) {
        // Start at the control nearest the top-left corner.
        focus = engine::sharedFrom(
            *std::min_element(controls.begin(), controls.end(), [&](auto* a, auto* b) {
                // Lower is better, and height counts double: a centre at (100, 600) scores -1100
                // and beats (50, 500) with -950.
                return centre(a).x - 2.0f * centre(a).y < centre(b).x - 2.0f * centre(b).y;
            }));
    } else if (slide) {
        slider->setNormalizedValue(
            std::clamp(slider->normalizedValue() + step.x * SLIDER_STEP, 0.0f, 1.0f));
    } else if (!isZero(step)) {
        const Vector2 from = centre(focus.get());
        engine::Component* best = nullptr;
        float bestScore = 0.0f;
        for (engine::Component* c : controls) {
            const Vector2 d = centre(c) - from;
            const float along = glm::dot(d, step);
            // Controls level with the focus or behind it are passed over, as the step must lead
            // more than one pixel its way.
            if (c == focus.get() || along <= 1.0f) continue;
            // Sideways distance counts double, which favours controls straight ahead: for a step
            // right, an offset of (100, 0) scores 100 and beats (60, 30) with 60 + 2 * 30 = 120.
            const float score = along + 2.0f * std::abs(d.x * step.y - d.y * step.x);
            if (best == nullptr || score < bestScore) {
                best = c;
                bestScore = score;
            }
        }
        // With nothing in that direction the highlight stays where it is; it does not wrap around.
        if (best != nullptr) focus = engine::sharedFrom(best);
    } else if (clickNow) {
        // The local shared pointer keeps the control's memory alive during the click, even if a
        // listener removes it from the scene. A slider ignores the click.
        if (auto* button = dynamic_cast<engine::Button*>(focus.get())) button->click();
        if (auto* toggle = dynamic_cast<engine::Toggle*>(focus.get())) toggle->click();
    }
    focus_ = focus;
}

void ControlMapper::drawFocus(OverlayRenderer& overlay, int height) const {
    const auto focus = focus_.lock();
    // A control can be marked destroyed while something still shares it, so a successful lock is
    // not enough.
    if (!highlight_ || !focus || focus->isDestroyed() || !focus->isActiveAndEnabled()) return;
    const auto* rt = focus->gameObject().getComponent<engine::RectTransform>();
    if (rt == nullptr) return;
    const engine::Rect r = rt->screenRect();
    // The overlay counts y from the top: with a height of 720 and an upper edge at 700, the frame
    // starts at 20.
    const float top = static_cast<float>(height) - r.max.y;
    const float t = 3.0f;
    const engine::Vector4 colour{1.0f, 0.85f, 0.3f, 0.95f};
    // Four bars lie just outside the control. The top and bottom ones reach one thickness further
    // on both sides to fill the corners.
    overlay.rect(r.min.x - t, top - t, r.width() + 2 * t, t, colour);
    overlay.rect(r.min.x - t, top + r.height(), r.width() + 2 * t, t, colour);
    overlay.rect(r.min.x - t, top, t, r.height(), colour);
    overlay.rect(r.max.x, top, t, r.height(), colour);
}

}  // namespace frontend
