#include "app/MiniGamePanelController.h"
#include "app/OptionsManager.h"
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
const engine::Color BOX_COLOR{0.12f, 0.16f, 0.20f, 1.0f};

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
    text(world, "Label", row, at({0.0f, 0.5f}, {110, 0}, {220, 56}), label, 32,
         engine::TextAnchor::MIDDLE_LEFT);
    engine::GameObject* track =
        placedControl(world, "Slider", row, at({0.0f, 0.5f}, {450, 0}, {300, 24}), TRACK_COLOR);
    auto* slider = track->addComponent<engine::Slider>();
    button(
        world, "Down", row, at({0.0f, 0.5f}, {265, 0}, {56, 56}), "-",
        [slider] { slider->setValue(slider->value() - VOLUME_STEP); }, 36);
    button(
        world, "Up", row, at({0.0f, 0.5f}, {635, 0}, {56, 56}), "+",
        [slider] { slider->setValue(slider->value() + VOLUME_STEP); }, 36);
    return slider;
}

// A labelled switch: the whole row is a button flipping the check box, so that keys and
// gamepads reach it; a pointer may also click the box itself.
engine::Toggle* switchRow(engine::World& world, engine::GameObject* panel, const char* name,
                          const char* label, float y) {
    using namespace ui;
    engine::Image* rowLook =
        image(world, name, panel, at({0.5f, 1.0f}, {0, y}, {720, 60}), {0.0f, 0.0f, 0.0f, 0.0f});
    engine::GameObject* row = &rowLook->gameObject();
    text(world, "Label", row, at({0.0f, 0.5f}, {110, 0}, {220, 56}), label, 32,
         engine::TextAnchor::MIDDLE_LEFT);
    engine::GameObject* box =
        placedControl(world, "Toggle", row, at({0.0f, 0.5f}, {265, 0}, {56, 56}), BOX_COLOR);
    auto* toggle = box->addComponent<engine::Toggle>();
    row->addComponent<engine::Button>()->onClick.addListener([toggle] { toggle->click(); });
    return toggle;
}
}  // namespace

engine::GameObject* buildSoundtrack(engine::World& world, engine::GameObject* parent) {
    engine::GameObject* music = world.createObject("Soundtrack", parent);
    auto* source = music->addComponent<engine::AudioSource>();
    source->ignoreTimeScale = true;  // the music goes on while a game is paused
    auto* soundtrack = music->addComponent<SoundtrackController>();
    soundtrack->audioSource = source;
    soundtrack->soundtracks = art::music::all();
    return music;
}

OptionsManager* buildOptionsPanel(engine::World& world, engine::GameObject* options,
                                  MiniGamePanelController& panels,
                                  engine::GameObject* audioSceneObject,
                                  engine::GameObject* sfxSceneObject) {
    using namespace ui;
    // Closed until opened, so that it starts with the loaded profile.
    options->setActive(false);
    auto* manager = options->addComponent<OptionsManager>();
    manager->miniGamePanelController = &panels;
    manager->audioSceneObject = audioSceneObject;
    manager->sfxSceneObject = sfxSceneObject;

    manager->audioSlider = volumeRow(world, options, "Music", "Music", -150);
    manager->sfxSlider = volumeRow(world, options, "Effects", "Effects", -220);
    manager->inGameRadarToggle = switchRow(world, options, "Radar", "In-game radar", -290);

    // The sign-in area: the player's name, then either the sign-in control or the picture.
    engine::GameObject* account =
        group(world, "Account", options, at({0.5f, 1.0f}, {0, -380}, {720, 80}));
    manager->usernameText = text(world, "Username", account, at({0.0f, 0.5f}, {180, 0}, {360, 60}),
                                 "", 32, engine::TextAnchor::MIDDLE_LEFT, ACCENT_COLOR);
    manager->signInButton =
        &button(
             world, "SignIn", account, at({1.0f, 0.5f}, {-150, 0}, {280, 70}), "Sign in",
             [] {
                 if (OnlineManager::Instance != nullptr) OnlineManager::Instance->loginUser();
             },
             32)
             ->gameObject();
    manager->signInButton->setActive(false);
    manager->loginField = group(world, "LoginField", account, at({1.0f, 0.5f}, {-150, 0}, {280, 80}));
    engine::GameObject* picture = group(world, "UserImage", manager->loginField,
                                        at({1.0f, 0.5f}, {-40, 0}, {72, 72}));
    picture->addComponent<engine::RawImage>()->raycastTarget = false;
    manager->userImage = picture;
    text(world, "SignedIn", manager->loginField, at({0.0f, 0.5f}, {90, 0}, {180, 60}),
         "Signed in", 26, engine::TextAnchor::MIDDLE_LEFT);

    manager->applicationVersion =
        text(world, "Version", options, at({0.0f, 0.0f}, {110, 40}, {180, 40}), "", 24,
             engine::TextAnchor::MIDDLE_LEFT);
    button(
        world, "Privacy", options, at({0.0f, 0.0f}, {200, 110}, {320, 70}), "Privacy policy",
        [manager] { manager->onPrivacyLinkClicked(); }, 28);
    button(
        world, "Close", options, at({1.0f, 0.0f}, {-170, 110}, {280, 70}), "Close",
        [manager] { manager->saveCloseOptions(); }, 32);
    return manager;
}

}  // namespace content
