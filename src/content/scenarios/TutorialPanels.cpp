#include "content/scenarios/TutorialPanels.h"

#include <string>
#include <vector>

#include "app/InputHint.h"
#include "app/SceneObjectCleaner.h"
#include "content/ui/UiBuilder.h"
#include "engine/render/ArtNames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenarios/LevelResourceManager.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector2;
using namespace ui;

constexpr int PANEL_SORTING_ORDER = 20;  // over the display, under the popups
// The panel fills the top of the screen and leaves its middle, where the survivor stands, free.
const Layout PANEL_BOX = at({0.5f, 1.0f}, {0.0f, -150.0f}, {1000.0f, 260.0f});
const Layout PICTURE = at({0.0f, 0.5f}, {215.0f, -10.0f}, {390.0f, 200.0f});
const Layout EXPLANATION = at({1.0f, 0.5f}, {-300.0f, 30.0f}, {560.0f, 150.0f});
const Layout TITLE = at({0.0f, 1.0f}, {120.0f, -28.0f}, {220.0f, 40.0f});
const Layout OK_BUTTON = at({1.0f, 0.0f}, {-130.0f, 50.0f}, {220.0f, 66.0f});

const engine::Color KEY_EDGE{0.80f, 0.84f, 0.88f, 1.0f};
const engine::Color KEY_FACE{0.16f, 0.19f, 0.24f, 1.0f};
const engine::Color GAMEPAD_X{0.30f, 0.55f, 1.0f, 1.0f};
const engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// A key cap with its label, centred at `at`.
void key(engine::World& world, GameObject* parent, const std::string& label, Vector2 centre,
         Vector2 size = {62.0f, 62.0f}) {
    GameObject* edge =
        &image(world, "Key " + label, parent, ui::at({0.5f, 0.5f}, centre, size), KEY_EDGE)
             ->gameObject();
    image(world, "Face", edge, ui::at({0.5f, 0.5f}, {0, 2}, size - Vector2{8.0f, 8.0f}), KEY_FACE);
    text(world, "Label", edge, fill(), label, size.y * 0.45f);
}

// A joystick drawn as the on-screen one: its frame, and the knob pushed by `push` (units).
void stick(engine::World& world, GameObject* parent, Vector2 centre, Vector2 push, float size,
           const std::string& caption) {
    image(world, "Base", parent, ui::at({0.5f, 0.5f}, centre, {size, size}), WHITE,
          std::string(engine::art::JOYSTICK_BASE));
    image(world, "Knob", parent, ui::at({0.5f, 0.5f}, centre + push, {size * 0.55f, size * 0.55f}),
          WHITE, std::string(engine::art::JOYSTICK_KNOB));
    if (!caption.empty()) {
        text(world, "Caption", parent, ui::at({0.5f, 0.5f}, centre + Vector2{0, -size * 0.5f - 16},
                                              {220, 28}), caption, 20, engine::TextAnchor::MIDDLE_CENTER,
             ACCENT_COLOR);
    }
}

// A mouse seen from above with its left button lit.
void mouse(engine::World& world, GameObject* parent, Vector2 centre) {
    GameObject* body =
        &image(world, "Mouse", parent, ui::at({0.5f, 0.5f}, centre, {96, 140}), KEY_EDGE)
             ->gameObject();
    image(world, "Left", body, ui::at({0.5f, 1.0f}, {-22, -34}, {40, 56}), ACCENT_COLOR);
    image(world, "Right", body, ui::at({0.5f, 1.0f}, {22, -34}, {40, 56}), KEY_FACE);
    image(world, "Cable", parent, ui::at({0.5f, 0.5f}, centre + Vector2{0, 88}, {4, 36}), KEY_EDGE);
}

// One way of doing the step: a picture and its explanation, shown while its input is in use.
GameObject* way(engine::World& world, GameObject* hint, const char* name,
                const std::string& explanation) {
    GameObject* group = ui::group(world, name, hint, fill());
    text(world, "Explanation", group, EXPLANATION, explanation, 27,
         engine::TextAnchor::MIDDLE_LEFT);
    return ui::group(world, "Picture", group, PICTURE);
}

struct Panel {
    GameObject* root;
    GameObject* keyboardMouse;  // the pictures' parents
    GameObject* gamepad;
    GameObject* touch;
};

Panel panel(engine::World& world, const std::string& name, const std::string& title,
            const std::string& keyboardMouse, const std::string& gamepad,
            const std::string& touch) {
    GameObject* root = world.createTemplate(name);
    root->addComponent<SceneObjectCleaner>();
    engine::Canvas* c = canvas(world, "Panel", root, PANEL_SORTING_ORDER);
    GameObject* box = &image(world, "Box", &c->gameObject(), PANEL_BOX, PANEL_COLOR)->gameObject();
    text(world, "Title", box, TITLE, title, 32, engine::TextAnchor::MIDDLE_LEFT, ACCENT_COLOR);
    GameObject* hint = ui::group(world, "Hint", box, fill());
    Panel p{root, way(world, hint, "KeyboardMouse", keyboardMouse),
            way(world, hint, "Gamepad", gamepad), way(world, hint, "Touch", touch)};
    hint->addComponent<InputHint>();
    // The one button: the scenario gives it its action when it shows the panel.
    button(world, "Ok", box, OK_BUTTON, "Got it", nullptr, 30);
    return p;
}

}  // namespace

void buildTutorialPanels(engine::World& world, LevelResourceManager& resources) {
    Panel move = panel(world, "TutorialMovement", "MOVE",
                       "Walk with W A S D or the arrow keys.\nTry it now!",
                       "Walk with the left stick.\nTry it now!",
                       "Drag the joystick on the left to walk.\nTry it now!");
    key(world, move.keyboardMouse, "W", {-90, 36});
    key(world, move.keyboardMouse, "A", {-160, -34});
    key(world, move.keyboardMouse, "S", {-90, -34});
    key(world, move.keyboardMouse, "D", {-20, -34});
    key(world, move.keyboardMouse, "\u2191", {120, 36}, {52, 52});
    key(world, move.keyboardMouse, "\u2190", {62, -26}, {52, 52});
    key(world, move.keyboardMouse, "\u2193", {120, -26}, {52, 52});
    key(world, move.keyboardMouse, "\u2192", {178, -26}, {52, 52});
    stick(world, move.gamepad, {0, 10}, {26, 20}, 130, "LEFT STICK");
    stick(world, move.touch, {0, 10}, {26, 20}, 150, "");
    resources.level0TutorialMovementTemplate = move.root;

    Panel fire = panel(world, "TutorialShot", "FIRE",
                       "Aim with the mouse and hold the left button to fire.\nEmpty the "
                       "magazine: fire all five bullets!",
                       "Aim with the right stick, hold the right trigger to fire.\nEmpty the "
                       "magazine: fire all five bullets!",
                       "Push the joystick on the right to the edge to fire.\nEmpty the "
                       "magazine: fire all five bullets!");
    mouse(world, fire.keyboardMouse, {0, 0});
    key(world, fire.gamepad, "RT", {-100, 40}, {90, 62});
    stick(world, fire.gamepad, {60, 0}, {0, 34}, 120, "RIGHT STICK");
    stick(world, fire.touch, {0, 10}, {0, 44}, 150, "");
    resources.level0TutorialShotTemplate = fire.root;

    Panel reload = panel(world, "TutorialReload", "RELOAD",
                         "Press R to reload a new magazine.", "Press X to reload a new magazine.",
                         "Tap the reload button to load a new magazine.");
    key(world, reload.keyboardMouse, "R", {0, 0}, {96, 96});
    GameObject* x = &image(world, "X", reload.gamepad, at({0.5f, 0.5f}, {0, 0}, {100, 100}),
                           GAMEPAD_X, std::string(engine::art::JOYSTICK_KNOB))
                         ->gameObject();
    text(world, "Label", x, fill(), "X", 48);
    image(world, "Reload", reload.touch, at({0.5f, 0.5f}, {0, 0}, {110, 110}), WHITE,
          std::string(engine::art::ICON_RELOAD));
    resources.level0TutorialReloadTemplate = reload.root;
}

}  // namespace content
