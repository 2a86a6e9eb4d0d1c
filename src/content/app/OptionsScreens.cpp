/*
 * Builds the options panel, its desktop and controls pages, and the player of the background
 * music. Small row builders make the sliders, switches and steppers and return the part that a
 * manager or view must read or update. OptionsManager serves the main panel and
 * DesktopOptionsPanel the pages, with DesktopSettingsController behind them. The options panel
 * must already exist, as both buildOptionsPanel and buildDesktopPages add to it. Pages open over
 * one another through ScreenStack, so going back uncovers the one below.
 */
#include "app/DesktopOptionsPanel.h"
#include "app/DesktopSettingsController.h"
#include "app/MiniGamePanelController.h"
#include "app/OptionsManager.h"
#include "app/ScreenStack.h"
#include "app/SoundtrackController.h"
#include "art/Soundtracks.h"
#include "content/app/AppScreens.h"
#include "content/ui/UiBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "progress/OnlineManager.h"

namespace content {

namespace {
constexpr float VOLUME_STEP = 0.1f;  // what the - and + beside a volume slider move it by
const engine::Color TRACK_COLOR{0.16f, 0.20f, 0.24f, 1.0f};
const engine::Color BOX_COLOR{0.92f, 0.94f, 0.88f, 1.0f};  // under a dark check mark
// The options pages hide what they open over: the menu behind would crowd their rows.
const engine::Color OPTIONS_PANEL_COLOR{0.05f, 0.07f, 0.10f, 1.0f};

// Makes an object whose look is a plain coloured image and returns the object, not the image, so
// that a Slider or Toggle can be added beside it.
engine::GameObject* placedControl(engine::World& world, const std::string& name,
                                  engine::GameObject* parent, const ui::Layout& layout,
                                  engine::Color color) {
    return &ui::image(world, name, parent, layout, color)->gameObject();
}

// A labelled volume: the slider between a - and a + button, so that keys and gamepads can move
// it as well as a pointer.
engine::Slider* volumeRow(engine::World& world, engine::GameObject* panel, const char* name,
                          const char* label, float y) {
    using namespace ui;
    engine::GameObject* row = group(world, name, panel, at({0.5f, 1.0f}, {0, y}, {720, 60}));
    text(world, "Label", row, at({0.0f, 0.5f}, {10, 0}, {220, 56}), label, 32,
         engine::TextAnchor::MIDDLE_LEFT);
    engine::GameObject* track =
        placedControl(world, "Slider", row, at({0.0f, 0.5f}, {326, 0}, {290, 24}), TRACK_COLOR);
    auto* slider = track->addComponent<engine::Slider>();
    // The value is read at the click, not when the row is built, so steps add up with any
    // dragging: from 0.5 one press gives 0.4. The closures do no limiting of their own and leave
    // the range to the slider.
    button(
        world, "Down", row, at({0.0f, 0.5f}, {250, 0}, {56, 56}), "-",
        [slider] { slider->setValue(slider->value() - VOLUME_STEP); }, 36);
    button(
        world, "Up", row, at({0.0f, 0.5f}, {636, 0}, {56, 56}), "+",
        [slider] { slider->setValue(slider->value() + VOLUME_STEP); }, 36);
    return slider;
}

// A labelled switch: the whole row is a button flipping the check box, so that keys and
// gamepads reach it; a pointer may also click the box itself.
engine::Toggle* switchRow(engine::World& world, engine::GameObject* panel, const char* name,
                          const char* label, float y) {
    // The box starts 20 past the label, at 320, the same x as the - button of a stepper row, so
    // the controls of both kinds line up.
    constexpr float LABEL_WIDTH = 300.0f;
    using namespace ui;
    // Fully transparent: it draws nothing, but gives the row a surface that a pointer can hit,
    // which a bare group does not have.
    engine::Image* rowLook =
        image(world, name, panel, at({0.5f, 1.0f}, {0, y}, {720, 60}), {0.0f, 0.0f, 0.0f, 0.0f});
    engine::GameObject* row = &rowLook->gameObject();
    text(world, "Label", row, at({0.0f, 0.5f}, {10, 0}, {LABEL_WIDTH, 56}), label, 30,
         engine::TextAnchor::MIDDLE_LEFT);
    engine::GameObject* box = placedControl(
        world, "Toggle", row, at({0.0f, 0.5f}, {LABEL_WIDTH + 20.0f, 0}, {50, 50}), BOX_COLOR);
    auto* toggle = box->addComponent<engine::Toggle>();
    // The row forwards to the toggle's own click() and keeps no state, so row and box cannot
    // disagree, and listeners on the toggle hear of changes made from the row too.
    row->addComponent<engine::Button>()->onClick.addListener([toggle] { toggle->click(); });
    return toggle;
}
// A labelled value between a - and a + button.
engine::Text* stepperRow(engine::World& world, engine::GameObject* panel, const char* name,
                         const char* label, float y, std::function<void(int)> step) {
    using namespace ui;
    engine::GameObject* row = group(world, name, panel, at({0.5f, 1.0f}, {0, y}, {720, 54}));
    text(world, "Label", row, at({0.0f, 0.5f}, {10, 0}, {300, 50}), label, 28,
         engine::TextAnchor::MIDDLE_LEFT);
    // `step` receives the direction, -1 here and 1 from the + button. Each closure holds its own
    // copy of the function, so a step passed in should keep its state behind a pointer, as the
    // callers below do with `view`.
    button(world, "Down", row, at({0.0f, 0.5f}, {320, 0}, {50, 50}), "-", [step] { step(-1); }, 32);
    engine::Text* value = text(world, "Value", row, at({0.0f, 0.5f}, {375, 0}, {280, 50}), "", 26,
                               engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    button(world, "Up", row, at({0.0f, 0.5f}, {660, 0}, {50, 50}), "+", [step] { step(1); }, 32);
    // Starts empty and shows nothing until the owner of the returned text writes the current
    // value.
    return value;
}

// The page `page` on top of the overlay's pages, going back to the one below.
void showPage(engine::GameObject* page) {
    // The callback given to the stack hides this same page, so going back that way ends like the
    // page's Back button.
    ScreenStack::show(page, [page] { ScreenStack::hide(page); });
}

// Makes an empty page with a title and a Back button and returns it for the caller to fill. It has
// the same centre and size as the options panel, so it covers that panel exactly.
engine::GameObject* page(engine::World& world, engine::GameObject* overlay, const char* name,
                         const char* title) {
    using namespace ui;
    engine::GameObject* root =
        &image(world, name, overlay, at({0.5f, 0.5f}, {0, 0}, {820, 640}), OPTIONS_PANEL_COLOR)
             ->gameObject();
    text(world, "Title", root, at({0.5f, 1.0f}, {0, -30}, {700, 70}), title, 48,
         engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    button(
        world, "Back", root, at({1.0f, 0.0f}, {-30, 24}, {240, 60}), "Back",
        [root] { ScreenStack::hide(root); }, 30);
    // Pages start hidden and open through showPage. Everything the callers add afterwards is
    // therefore built under an inactive object.
    root->setActive(false);
    return root;
}

// The controls page: every action with its key and gamepad button in two columns; clicking one
// waits for the new input.
void buildControlsPage(engine::World& world, engine::GameObject* controls,
                       DesktopOptionsPanel& view, DesktopSettingsController& settings) {
    using namespace ui;
    using platform::settings::Action;
    // The rows' closures outlive this call and hold this pointer, so `settings` must live as long
    // as the page.
    DesktopSettingsController* controller = &settings;
    // Two columns of nine hold 18 actions. Action 10 goes to the right column at -100 - 45 * 1 =
    // -145; a nineteenth, index 18, would land on the place of index 9, so more actions need a
    // larger PER_COLUMN or a third column.
    constexpr int PER_COLUMN = 9;
    for (int a = 0; a < platform::settings::ACTION_COUNT; ++a) {
        // The cast relies on the actions being numbered from 0 to ACTION_COUNT - 1 without gaps.
        const auto action = static_cast<Action>(a);
        const float x = a < PER_COLUMN ? -205.0f : 205.0f;
        const float y = -100.0f - 45.0f * static_cast<float>(a % PER_COLUMN);
        const std::string name(platform::settings::actionName(action));
        engine::GameObject* row = group(world, name, controls, at({0.5f, 1.0f}, {x, y}, {400, 42}));
        text(world, "Label", row, at({0.0f, 0.5f}, {5, 0}, {150, 42}),
             std::string(platform::settings::actionLabel(action)), 22,
             engine::TextAnchor::MIDDLE_LEFT);
        DesktopOptionsPanel::BindingRow binding{action};
        // The second argument of beginRebinding tells the two inputs apart: false for the key,
        // true for the gamepad button.
        engine::Button* key = button(
            world, "Key", row, at({0.0f, 0.5f}, {160, 0}, {120, 40}), "",
            [controller, action] { controller->beginRebinding(action, false); }, 22);
        // The button is created with an empty label; its text object is looked up so that the view
        // can write the bound key into it.
        binding.keyText = key->gameObject().getComponentInChildren<engine::Text>(true);
        // Decided once, while building: an action with no gamepad button at this moment gets no
        // control for one, and its `buttonText` is not set. Code that updates the rows has to
        // allow for that.
        if (settings.settings().button(action)) {
            engine::Button* pad = button(
                world, "Button", row, at({0.0f, 0.5f}, {285, 0}, {110, 40}), "",
                [controller, action] { controller->beginRebinding(action, true); }, 20);
            binding.buttonText = pad->gameObject().getComponentInChildren<engine::Text>(true);
        }
        // The row is stored by copy, so this must come after both texts are set; filling `binding`
        // later would not reach the stored one.
        view.bindings.push_back(binding);
    }
    view.messageText = text(world, "Message", controls, at({0.5f, 0.0f}, {0, 96}, {700, 36}),
                            "", 24, engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    button(
        world, "Reset", controls, at({0.0f, 0.0f}, {30, 24}, {300, 60}), "Reset to defaults",
        [controller] { controller->resetBindings(); }, 26);
}

}  // namespace

// Both pages are made before any button refers to them, as the closures capture the page pointers.
// The path for the player is options, then desktop, then controls, with Back returning one step at
// a time.
void buildDesktopPages(engine::World& world, engine::GameObject* overlay,
                       engine::GameObject* options, DesktopSettingsController& settings) {
    using namespace ui;
    engine::GameObject* desktop = page(world, overlay, "DesktopPanel", "Desktop");
    engine::GameObject* controls = page(world, overlay, "ControlsPanel", "Controls");
    auto* view = desktop->addComponent<DesktopOptionsPanel>();
    // The view's handlers work on the controller, so it is set before any row can be used.
    view->controller = &settings;

    // This stepper drops its direction: - and + both call the same handler. The frame cap and the
    // scale pass theirs on.
    view->windowModeText = stepperRow(world, desktop, "Window", "Display", -105,
                                      [view](int) { view->onWindowModeClicked(); });
    view->vsyncToggle = switchRow(world, desktop, "Vsync", "Vertical sync", -155);
    view->frameCapText = stepperRow(world, desktop, "FrameCap", "Frame-rate cap", -205,
                                    [view](int d) { view->stepFrameCap(d); });
    view->scaleText = stepperRow(world, desktop, "Scale", "Interface scale", -255,
                                 [view](int d) { view->stepScale(d); });
    view->shakeToggle = switchRow(world, desktop, "ScreenShake", "Screen shake", -305);
    view->mouseAimToggle = switchRow(world, desktop, "MouseAim", "Mouse aim", -355);
    view->focusPauseToggle = switchRow(world, desktop, "FocusPause", "Pause on focus loss", -405);
    view->servicesToggle = switchRow(world, desktop, "Services", "Game services", -455);
    // The cloud folder is a plain text without a control, so it can be read here but not changed.
    engine::GameObject* cloud = group(world, "Cloud", desktop, at({0.5f, 1.0f}, {0, -500}, {720, 50}));
    text(world, "Label", cloud, at({0.0f, 0.5f}, {10, 0}, {300, 50}), "Cloud folder", 28,
         engine::TextAnchor::MIDDLE_LEFT);
    view->cloudFolderText = text(world, "Folder", cloud, at({0.0f, 0.5f}, {320, 0}, {390, 50}), "",
                                 22, engine::TextAnchor::MIDDLE_LEFT);
    button(
        world, "Controls", desktop, at({0.0f, 0.0f}, {30, 24}, {300, 60}), "Controls",
        [controls] { showPage(controls); }, 30);
    // The rows are first collected in the desktop page's view and handed over to the controls
    // page's own view just below.
    buildControlsPage(world, controls, *view, settings);

    // The controls page shows the same settings through the desktop page's view.
    auto* controlsView = controls->addComponent<DesktopOptionsPanel>();
    controlsView->controller = &settings;
    // Moving the rows leaves one view in charge of them. Otherwise both components would hold
    // pointers to the same texts and could write to them.
    controlsView->bindings = std::move(view->bindings);
    controlsView->messageText = view->messageText;
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly.
    // With the null message this leaves the desktop view nothing of the controls page to update.
    view->bindings.clear();
    view->messageText = nullptr;

    // The way into the pages: the button sits on the options panel, but the page it opens is a
    // child of the overlay beside it.
    button(
        world, "Desktop", options, at({0.5f, 1.0f}, {0, -470}, {360, 64}), "Desktop settings",
        [desktop] { showPage(desktop); }, 30);
}

// The source and the controller share one object, which is returned so that it can serve as, or
// lie under, the `audioSceneObject` whose sources the music slider drives.
engine::GameObject* buildSoundtrack(engine::World& world, engine::GameObject* parent) {
    engine::GameObject* music = world.createObject("Soundtrack", parent);
    auto* source = music->addComponent<engine::AudioSource>();
    source->ignoreTimeScale = true;  // the music goes on while a game is paused
    auto* soundtrack = music->addComponent<SoundtrackController>();
    soundtrack->audioSource = source;
    // The whole track list is handed over here; choosing and starting a track is left to the
    // controller.
    soundtrack->soundtracks = art::music::all();
    return music;
}

// Completes the panel that buildOverlay left with just a title. The manager is a component of the
// panel itself and gets pointers to the controls it reads and updates.
OptionsManager* buildOptionsPanel(engine::World& world, engine::GameObject* options,
                                  MiniGamePanelController& panels,
                                  engine::GameObject* audioSceneObject,
                                  engine::GameObject* sfxSceneObject) {
    using namespace ui;
    // Closed until opened, so that it starts with the loaded profile.
    options->setActive(false);
    // Replaces the colour given by buildOverlay with an opaque one. A panel without an image is
    // accepted and simply keeps no background.
    if (auto* background = options->getComponent<engine::Image>()) {
        background->color = OPTIONS_PANEL_COLOR;
    }
    auto* manager = options->addComponent<OptionsManager>();
    manager->miniGamePanelController = &panels;
    // Two separate roots keep the volumes independent: music under one, effects under the other.
    // An audio source placed under the wrong one would follow the wrong slider.
    manager->audioSceneObject = audioSceneObject;
    manager->sfxSceneObject = sfxSceneObject;

    manager->audioSlider = volumeRow(world, options, "Music", "Music", -150);
    manager->sfxSlider = volumeRow(world, options, "Effects", "Effects", -220);
    manager->inGameRadarToggle = switchRow(world, options, "Radar", "In-game radar", -290);

    // The sign-in area: the player's name, then either the sign-in control or the picture.
    engine::GameObject* account =
        group(world, "Account", options, at({0.5f, 1.0f}, {0, -380}, {720, 80}));
    manager->usernameText = text(world, "Username", account, at({0.0f, 0.5f}, {10, 0}, {360, 60}),
                                 "", 32, engine::TextAnchor::MIDDLE_LEFT, ACCENT_COLOR);
    // The online manager is looked up at the click and not captured, so it may be created after
    // this panel. While there is none, the button does nothing.
    manager->signInButton =
        &button(
             world, "SignIn", account, at({1.0f, 0.5f}, {-10, 0}, {280, 70}), "Sign in",
             [] {
                 if (OnlineManager::Instance != nullptr) OnlineManager::Instance->loginUser();
             },
             32)
             ->gameObject();
    // The button and the login field occupy the same place at the right of the account row, so
    // just one of them should be active at a time. The button starts hidden, the field does not.
    manager->signInButton->setActive(false);
    manager->loginField =
        group(world, "LoginField", account, at({1.0f, 0.5f}, {-10, 0}, {280, 80}));
    engine::GameObject* picture = group(world, "UserImage", manager->loginField,
                                        at({1.0f, 0.5f}, {-4, 0}, {72, 72}));
    // The picture is for show, so it lets pointer rays through.
    picture->addComponent<engine::RawImage>()->raycastTarget = false;
    manager->userImage = picture;
    text(world, "SignedIn", manager->loginField, at({0.0f, 0.5f}, {0, 0}, {190, 60}),
         "Signed in", 26, engine::TextAnchor::MIDDLE_RIGHT);

    // Starts empty and is filled in through the manager. The narrow width keeps it between the two
    // buttons of the bottom row.
    manager->applicationVersion =
        text(world, "Version", options, at({0.5f, 0.0f}, {0, 34}, {140, 40}), "", 24,
             engine::TextAnchor::MIDDLE_CENTER);
    button(
        world, "Privacy", options, at({0.0f, 0.0f}, {30, 24}, {290, 60}), "Privacy policy",
        [manager] { manager->onPrivacyLinkClicked(); }, 28);
    // Closing goes through the manager, which also saves, and not directly through ScreenStack as
    // on the desktop pages. A new way of leaving this panel should call the same method.
    button(
        world, "Close", options, at({1.0f, 0.0f}, {-30, 24}, {250, 60}), "Close",
        [manager] { manager->saveCloseOptions(); }, 32);
    return manager;
}

}  // namespace content
