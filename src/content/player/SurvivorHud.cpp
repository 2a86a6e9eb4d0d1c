#include "content/player/SurvivorHud.h"

#include "content/ui/UiBuilder.h"

#include "app/SurvivorDisplay.h"
#include "art/ArtNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "player/TouchController.h"

namespace {

// --- Layout, in canvas units from the anchoring corner ---
const engine::Vector2 BOTTOM_LEFT{0.0f, 0.0f};
const engine::Vector2 BOTTOM_RIGHT{1.0f, 0.0f};
const engine::Vector2 TOP_LEFT{0.0f, 1.0f};
const engine::Vector2 TOP_RIGHT{1.0f, 1.0f};
const engine::Vector2 CENTRE{0.5f, 0.5f};

constexpr float JOYSTICK_FRAME = 240.0f;  // side of a joystick's frame
constexpr float JOYSTICK_KNOB = 100.0f;   // side of its knob
constexpr float JOYSTICK_MARGIN = 60.0f;  // from the screen's edges to the frame
constexpr float KNOB_SPRING_SECONDS = 0.1f;

const engine::Color FRAME_COLOR{1.0f, 1.0f, 1.0f, 0.9f};
const engine::Color KNOB_COLOR{1.0f, 1.0f, 1.0f, 0.9f};
const engine::Color GAUGE_BACK_COLOR{0.0f, 0.0f, 0.0f, 0.45f};
const engine::Color AMMO_COLOR{1.0f, 0.8f, 0.25f, 0.95f};
const engine::Color SHOT_GAUGE_COLOR{0.85f, 0.85f, 0.85f, 0.9f};
const engine::Color HEALTH_COLOR{0.85f, 0.12f, 0.1f, 0.95f};
const engine::Color DAMAGE_COLOR{1.0f, 1.0f, 1.0f, 0.75f};  // the picture is red
const engine::Color RELOAD_COLOR{1.0f, 1.0f, 1.0f, 0.9f};
const engine::Color HEALTH_FRAME_COLOR{0.92f, 0.92f, 0.88f, 0.85f};
const engine::Color LABEL_COLOR{0.94f, 0.96f, 0.90f, 1.0f};
const engine::Color PROMPT_BACK_COLOR{0.0f, 0.0f, 0.0f, 0.6f};
const engine::Color PROMPT_COLOR{1.0f, 0.78f, 0.22f, 1.0f};
const engine::Color CROSSHAIR_COLOR{1.0f, 1.0f, 1.0f, 0.9f};
const engine::Color CROSSHAIR_SHADE{0.0f, 0.0f, 0.0f, 0.55f};

constexpr float HEALTH_FRAME_WIDTH = 3.0f;
constexpr float CROSSHAIR_SIZE = 34.0f;
constexpr float CROSSHAIR_GAP = 6.0f;   // clear space around the centre
constexpr float CROSSHAIR_LINE = 3.0f;  // thickness of its strokes

// A widget under `parent`, placed by an anchor corner of the parent and the same corner of
// itself.
engine::GameObject* widget(engine::World& world, const char* name, engine::GameObject* parent,
                           engine::Vector2 corner, engine::Vector2 position, engine::Vector2 size) {
    return content::ui::group(world, name, parent, content::ui::at(corner, position, size));
}

engine::Image* image(engine::GameObject* object, engine::Color color) {
    auto* picture = object->addComponent<engine::Image>();
    picture->color = color;
    return picture;
}

// A text that never catches the pointer, so that the mouse fires through it.
engine::Text* label(engine::World& world, const char* name, engine::GameObject* parent,
                    engine::Vector2 corner, engine::Vector2 position, engine::Vector2 size,
                    const std::string& value, float fontSize, engine::TextAnchor alignment,
                    engine::Color color = LABEL_COLOR) {
    engine::Text* t =
        content::ui::text(world, name, parent, content::ui::at(corner, position, size), value,
                          fontSize, alignment, color);
    t->raycastTarget = false;
    return t;
}

// A plain rectangle centred at `position` of its parent's centre; catches no pointer.
void stroke(engine::World& world, engine::GameObject* parent, engine::Vector2 position,
            engine::Vector2 size, engine::Color color) {
    image(widget(world, "Stroke", parent, CENTRE, position, size), color)->raycastTarget = false;
}

// The crosshair: four strokes around a clear centre and a dot, each on a dark shade so that it
// reads on any ground. Anchored at the canvas's bottom-left corner, centred on its position.
engine::RectTransform* crosshair(engine::World& world, engine::GameObject* parent) {
    content::ui::Layout layout;
    layout.anchorMin = layout.anchorMax = BOTTOM_LEFT;
    layout.pivot = CENTRE;
    layout.size = engine::Vector2{CROSSHAIR_SIZE};
    engine::GameObject* root = content::ui::group(world, "Crosshair", parent, layout);
    const float half = CROSSHAIR_SIZE * 0.5f;
    const float length = half - CROSSHAIR_GAP;
    const float middle = CROSSHAIR_GAP + length * 0.5f;
    for (const bool shade : {true, false}) {
        const float grow = shade ? 2.0f : 0.0f;
        const engine::Color color = shade ? CROSSHAIR_SHADE : CROSSHAIR_COLOR;
        const engine::Vector2 along{length + grow, CROSSHAIR_LINE + grow};
        const engine::Vector2 across{CROSSHAIR_LINE + grow, length + grow};
        stroke(world, root, {middle, 0.0f}, along, color);
        stroke(world, root, {-middle, 0.0f}, along, color);
        stroke(world, root, {0.0f, middle}, across, color);
        stroke(world, root, {0.0f, -middle}, across, color);
        stroke(world, root, {0.0f, 0.0f}, engine::Vector2{CROSSHAIR_LINE + grow}, color);
    }
    return root->getComponent<engine::RectTransform>();
}

// A gauge: a dark back and a bar filling from the left.
engine::Image* gauge(engine::World& world, const char* name, engine::GameObject* parent,
                     engine::Vector2 corner, engine::Vector2 position, engine::Vector2 size,
                     engine::Color color) {
    engine::GameObject* back = widget(world, name, parent, corner, position, size);
    image(back, GAUGE_BACK_COLOR)->raycastTarget = false;
    engine::GameObject* bar = widget(world, "Fill", back, BOTTOM_LEFT, {0.0f, 0.0f}, size);
    engine::Image* fill = image(bar, color);
    fill->raycastTarget = false;
    fill->fillMethod = engine::Image::FillMethod::HORIZONTAL;
    return fill;
}

// A joystick: a frame whose knob a finger drags, springing back to the centre on release.
TouchController* joystick(engine::World& world, const char* name, engine::GameObject* parent,
                          engine::Vector2 corner, engine::Vector2 position,
                          engine::ScrollRect*& frameOut) {
    engine::GameObject* frame =
        widget(world, name, parent, corner, position, engine::Vector2{JOYSTICK_FRAME});
    image(frame, FRAME_COLOR)->sprite = art::JOYSTICK_BASE;
    engine::GameObject* knob =
        widget(world, "Knob", frame, CENTRE, engine::Vector2{0.0f}, engine::Vector2{JOYSTICK_KNOB});
    image(knob, KNOB_COLOR)->sprite = art::JOYSTICK_KNOB;

    auto* scroll = frame->addComponent<engine::ScrollRect>();
    scroll->contentPath = "Knob";
    scroll->movementType = engine::ScrollRect::MovementType::CLAMPED;
    scroll->returnToRest = true;
    scroll->restPosition = engine::Vector2{0.0f};
    scroll->elasticity = KNOB_SPRING_SECONDS;

    auto* touch = frame->addComponent<TouchController>();
    touch->joystickArea = knob->getComponent<engine::RectTransform>();
    scroll->onBeginDrag.addListener([touch] { touch->BeginDrag(); });
    scroll->onEndDrag.addListener([touch] { touch->EndDrag(); });
    scroll->onValueChanged.addListener([touch](engine::Vector2 v) { touch->OnValueChanged(v); });
    frameOut = scroll;
    return touch;
}

}  // namespace

void buildSurvivorHud(engine::World& world, engine::GameObject* hudCanvas, SurvivorParts& parts) {
    // First, so that it lies under every other widget; it never catches a touch.
    engine::GameObject* overlay =
        widget(world, "DamageOverlay", hudCanvas, BOTTOM_LEFT, {0.0f, 0.0f}, {0.0f, 0.0f});
    overlay->getComponent<engine::RectTransform>()->setAnchors(BOTTOM_LEFT, TOP_RIGHT);
    parts.damageOverlay = image(overlay, DAMAGE_COLOR);
    parts.damageOverlay->sprite = art::DAMAGE_OVERLAY;
    parts.damageOverlay->raycastTarget = false;
    parts.damageOverlay->setEnabled(false);

    const float joystickCentre = JOYSTICK_MARGIN + JOYSTICK_FRAME * 0.5f;
    parts.movementJoystick = joystick(world, "MoveJoystick", hudCanvas, BOTTOM_LEFT,
                                      {JOYSTICK_MARGIN, JOYSTICK_MARGIN}, parts.movementFrame);
    parts.aimJoystick = joystick(world, "AimJoystick", hudCanvas, BOTTOM_RIGHT,
                                 {-JOYSTICK_MARGIN, JOYSTICK_MARGIN}, parts.aimFrame);

    engine::GameObject* reload = widget(
        world, "ReloadButton", hudCanvas, BOTTOM_RIGHT,
        {-(joystickCentre + JOYSTICK_FRAME * 0.5f + 40.0f), JOYSTICK_MARGIN}, {110.0f, 110.0f});
    engine::Image* reloadPicture = image(reload, RELOAD_COLOR);
    reloadPicture->sprite = art::ICON_RELOAD;
    parts.reloadButton = reload->addComponent<engine::Button>();

    // Under the display's top bar, on the left: the word, the framed bar and the number on it.
    label(world, "HealthLabel", hudCanvas, TOP_LEFT, {24.0f, -84.0f}, {110.0f, 34.0f}, "Health",
          24.0f, engine::TextAnchor::MIDDLE_LEFT);
    const engine::Vector2 healthSize{300.0f, 30.0f};
    engine::GameObject* healthFrame =
        widget(world, "HealthFrame", hudCanvas, TOP_LEFT, {134.0f, -84.0f}, healthSize);
    image(healthFrame, HEALTH_FRAME_COLOR)->raycastTarget = false;
    parts.healthBar =
        gauge(world, "HealthBar", healthFrame, BOTTOM_LEFT, engine::Vector2{HEALTH_FRAME_WIDTH},
              healthSize - engine::Vector2{2.0f * HEALTH_FRAME_WIDTH}, HEALTH_COLOR);
    engine::Text* healthText = label(world, "HealthText", healthFrame, CENTRE, {0.0f, 0.0f},
                                     healthSize, "100", 22.0f, engine::TextAnchor::MIDDLE_CENTER);

    // The weapon, its magazine and its gauges under the top bar, left of the radar.
    const float right = -300.0f;
    engine::GameObject* weapon =
        widget(world, "WeaponImage", hudCanvas, TOP_RIGHT, {right, -80.0f}, {170.0f, 85.0f});
    parts.weaponImage = image(weapon, engine::COLOR_WHITE);
    parts.weaponImage->raycastTarget = false;
    label(world, "AmmoLabel", hudCanvas, TOP_RIGHT, {right, -168.0f}, {170.0f, 44.0f}, "Ammo",
          22.0f, engine::TextAnchor::MIDDLE_LEFT);
    parts.ammoText = label(world, "AmmoText", hudCanvas, TOP_RIGHT, {right, -168.0f},
                           {170.0f, 44.0f}, "", 36.0f, engine::TextAnchor::MIDDLE_RIGHT);
    parts.ammoGauge = gauge(world, "AmmoGauge", hudCanvas, TOP_RIGHT, {right, -216.0f},
                            {170.0f, 10.0f}, AMMO_COLOR);
    parts.shotGauge = gauge(world, "ShotGauge", hudCanvas, TOP_RIGHT, {right, -230.0f},
                            {170.0f, 6.0f}, SHOT_GAUGE_COLOR);

    // Below the survivor, in the middle: how to reload, while the magazine is empty.
    engine::GameObject* prompt =
        widget(world, "ReloadPrompt", hudCanvas, CENTRE, {0.0f, -120.0f}, {520.0f, 56.0f});
    image(prompt, PROMPT_BACK_COLOR)->raycastTarget = false;
    engine::Text* promptText = label(world, "Text", prompt, CENTRE, {0.0f, 0.0f}, {500.0f, 56.0f},
                                     "", 30.0f, engine::TextAnchor::MIDDLE_CENTER, PROMPT_COLOR);
    prompt->setActive(false);

    // Last, so that it lies over every other widget.
    engine::RectTransform* aim = crosshair(world, hudCanvas);
    aim->gameObject().setActive(false);

    for (const char* name : {"HealthLabel", "HealthFrame", "WeaponImage", "AmmoText", "AmmoGauge",
                             "ShotGauge", "MoveJoystick", "AimJoystick", "ReloadButton"}) {
        parts.cornerWidgets.push_back(
            hudCanvas->findChild(name)->getComponent<engine::RectTransform>());
    }

    auto* display = hudCanvas->addComponent<SurvivorDisplay>();
    display->healthText = healthText;
    display->reloadPrompt = prompt;
    display->reloadPromptText = promptText;
    display->crosshair = aim;
    display->reloadPicture = reloadPicture;
    for (engine::ScrollRect* frame : {parts.movementFrame, parts.aimFrame}) {
        display->joystickPictures.push_back(frame->gameObject().getComponent<engine::Image>());
        display->joystickPictures.push_back(
            frame->gameObject().findChild("Knob")->getComponent<engine::Image>());
    }
    parts.display = display;
}
