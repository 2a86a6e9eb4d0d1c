/*
 * Builds the tutorial's move, fire and reload panels as templates and leaves their roots in the
 * LevelResourceManager. panel() makes what the three share: a canvas, a box with title and button,
 * and a hint holding one group per kind of input. It hands back the empty picture groups, and
 * buildTutorialPanels() then draws keys, sticks or a mouse into them with the small helpers.
 * Drawing order matters throughout, as later siblings lie over earlier ones.
 */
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
// Widgets sit with their pivot on their anchor. The panel takes the top left of the screen, under
// the health bar and clear of the weapon and magazine on the right, and leaves the middle, where
// the survivor stands, free.
const Layout PANEL_BOX = at({0.0f, 1.0f}, {20.0f, -126.0f}, {760.0f, 176.0f});
// The layouts from here on are relative to the box, 760 by 176 units, with y growing upwards: a
// negative y moves down from a top anchor.
const Layout TITLE = at({0.0f, 1.0f}, {20.0f, -10.0f}, {300.0f, 36.0f});
const Layout PICTURE = at({0.0f, 0.0f}, {14.0f, 8.0f}, {300.0f, 124.0f});
// Its left edge lies at 760 - 20 - 410 = 330, clear of the picture, which ends at 14 + 300 = 314.
// Its bottom at 66 stays just above the button's top at 62, so a larger text box needs a larger
// panel.
const Layout EXPLANATION = at({1.0f, 1.0f}, {-20.0f, -10.0f}, {410.0f, 100.0f});
const Layout OK_BUTTON = at({1.0f, 0.0f}, {-20.0f, 10.0f}, {190.0f, 52.0f});

const engine::Color KEY_EDGE{0.80f, 0.84f, 0.88f, 1.0f};
const engine::Color KEY_FACE{0.16f, 0.19f, 0.24f, 1.0f};
const engine::Color GAMEPAD_X{0.30f, 0.55f, 1.0f, 1.0f};
const engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// A key cap with its label, centred at `at`.
void key(engine::World& world, GameObject* parent, const std::string& label, Vector2 centre,
         Vector2 size = {50.0f, 50.0f}) {
    GameObject* edge =
        &image(world, "Key " + label, parent, ui::at({0.5f, 0.5f}, centre, size), KEY_EDGE)
             ->gameObject();
    // The face is 8 units smaller than the edge and raised by 2, which leaves 2 units of edge
    // showing above it, 4 at each side and 6 below, like a key seen slightly from the front.
    image(world, "Face", edge, ui::at({0.5f, 0.5f}, {0, 2}, size - Vector2{8.0f, 8.0f}), KEY_FACE);
    // The label follows the key's height: 22.5 for a key of 50. It fills the edge, not the face,
    // and comes after the face so as not to be covered.
    text(world, "Label", edge, fill(), label, size.y * 0.45f);
}

// A joystick drawn as the on-screen one: its frame, and the knob pushed by `push` (units).
void stick(engine::World& world, GameObject* parent, Vector2 centre, Vector2 push, float size) {
    image(world, "Base", parent, ui::at({0.5f, 0.5f}, centre, {size, size}), WHITE,
          std::string(engine::art::JOYSTICK_BASE));
    // The knob is 55% of the frame's size, and is a sibling of the base, so `push` is measured
    // from the same centre.
    image(world, "Knob", parent, ui::at({0.5f, 0.5f}, centre + push, {size * 0.55f, size * 0.55f}),
          WHITE, std::string(engine::art::JOYSTICK_KNOB));
}

// A mouse seen from above with its left button lit.
void mouse(engine::World& world, GameObject* parent, Vector2 centre) {
    GameObject* body =
        &image(world, "Mouse", parent, ui::at({0.5f, 0.5f}, centre, {70, 100}), KEY_EDGE)
             ->gameObject();
    // Both buttons hang from the middle of the body's top edge. At 16 units either side and 28
    // wide they leave a gap of 4 between them.
    image(world, "Left", body, ui::at({0.5f, 1.0f}, {-16, -5}, {28, 40}), ACCENT_COLOR);
    image(world, "Right", body, ui::at({0.5f, 1.0f}, {16, -5}, {28, 40}), KEY_FACE);
    // Hangs on the parent, not the body: at 60 above the centre and 20 high it starts exactly at
    // the body's top edge, 50 up.
    image(world, "Cable", parent, ui::at({0.5f, 0.5f}, centre + Vector2{0, 60}, {4, 20}), KEY_EDGE);
}

// One way of doing the step: a picture and its explanation, shown while its input is in use.
GameObject* way(engine::World& world, GameObject* hint, const char* name,
                const std::string& explanation) {
    GameObject* group = ui::group(world, name, hint, fill());
    text(world, "Explanation", group, EXPLANATION, explanation, 22,
         engine::TextAnchor::MIDDLE_LEFT);
    return ui::group(world, "Picture", group, PICTURE);
}

struct Panel {
    // The template itself, which holds the canvas and everything on it.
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
    text(world, "Title", box, TITLE, title, 28, engine::TextAnchor::MIDDLE_LEFT, ACCENT_COLOR);
    GameObject* hint = ui::group(world, "Hint", box, fill());
    // A braced list is evaluated from left to right, so the groups are created in this order,
    // which must also match the fields of Panel: all are plain GameObject pointers, and a mix-up
    // would compile.
    Panel p{root, way(world, hint, "KeyboardMouse", keyboardMouse),
            way(world, hint, "Gamepad", gamepad), way(world, hint, "Touch", touch)};
    // Sits on the common parent of the three ways, once they exist.
    hint->addComponent<InputHint>();
    // The one button: the scenario gives it its action when it shows the panel.
    button(world, "Ok", box, OK_BUTTON, "Got it", nullptr, 26);
    return p;
}

}  // namespace

void buildTutorialPanels(engine::World& world, LevelResourceManager& resources) {
    Panel move = panel(world, "TutorialMovement", "MOVE",
                       "Walk with W A S D or the arrow keys.\nTry it now!",
                       "Walk with the left stick.\nTry it now!",
                       "Drag the joystick on the left to walk.\nTry it now!");
    // Picture positions count from the centre of the picture group. A, S and D stand 54 units
    // apart, leaving 4 between keys 50 wide, with W straight above S.
    key(world, move.keyboardMouse, "W", {-74, 28});
    key(world, move.keyboardMouse, "A", {-128, -28});
    key(world, move.keyboardMouse, "S", {-74, -28});
    key(world, move.keyboardMouse, "D", {-20, -28});
    // The escapes are the up, left, down and right arrows. These keys are 46 wide and 50 apart, so
    // their row has the same gap of 4.
    key(world, move.keyboardMouse, "\u2191", {78, 28}, {46, 46});
    key(world, move.keyboardMouse, "\u2190", {28, -26}, {46, 46});
    key(world, move.keyboardMouse, "\u2193", {78, -26}, {46, 46});
    key(world, move.keyboardMouse, "\u2192", {128, -26}, {46, 46});
    stick(world, move.gamepad, {0, 0}, {22, 16}, 112);
    stick(world, move.touch, {0, 0}, {22, 16}, 112);
    // Stores the root, not the box, so that the canvas and the SceneObjectCleaner belong to the
    // template.
    resources.level0TutorialMovementTemplate = move.root;

    Panel fire = panel(world, "TutorialShot", "FIRE",
                       "Aim with the mouse and hold the left button to fire.\nEmpty the "
                       "magazine: fire all five bullets!",
                       "Aim with the right stick, hold the right trigger to fire.\nEmpty the "
                       "magazine: fire all five bullets!",
                       "Push the joystick on the right to the edge to fire.\nEmpty the "
                       "magazine: fire all five bullets!");
    mouse(world, fire.keyboardMouse, {0, 0});
    key(world, fire.gamepad, "RT", {-80, 20}, {76, 50});
    stick(world, fire.gamepad, {50, 0}, {0, 30}, 104);
    // Pushed further than in the movement panel: the knob's top reaches 36 + 30.8 = 66.8 units,
    // past the frame's edge at 56, to show a push all the way.
    stick(world, fire.touch, {0, 0}, {0, 36}, 112);
    resources.level0TutorialShotTemplate = fire.root;

    Panel reload =
        panel(world, "TutorialReload", "RELOAD", "Press R to reload a new magazine.",
              "Press X to reload a new magazine.", "Tap the reload button to load a new magazine.");
    key(world, reload.keyboardMouse, "R", {0, 0}, {80, 80});
    // The gamepad's button is the joystick's knob picture tinted blue, with its letter as a child
    // on top.
    GameObject* x = &image(world, "X", reload.gamepad, at({0.5f, 0.5f}, {0, 0}, {86, 86}),
                           GAMEPAD_X, std::string(engine::art::JOYSTICK_KNOB))
                         ->gameObject();
    text(world, "Label", x, fill(), "X", 40);
    image(world, "Reload", reload.touch, at({0.5f, 0.5f}, {0, 0}, {96, 96}), WHITE,
          std::string(engine::art::ICON_RELOAD));
    resources.level0TutorialReloadTemplate = reload.root;
}

}  // namespace content
