#include "content/player/SurvivorHud.h"

#include "content/ui/UiBuilder.h"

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
    image(reload, RELOAD_COLOR)->sprite = art::ICON_RELOAD;
    parts.reloadButton = reload->addComponent<engine::Button>();

    // Under the display's top bar, on the left.
    parts.healthBar = gauge(world, "HealthBar", hudCanvas, TOP_LEFT, {24.0f, -90.0f},
                            {320.0f, 26.0f}, HEALTH_COLOR);

    // The weapon, its magazine and its gauges under the top bar, left of the radar.
    const float right = -300.0f;
    engine::GameObject* weapon =
        widget(world, "WeaponImage", hudCanvas, TOP_RIGHT, {right, -80.0f}, {170.0f, 85.0f});
    parts.weaponImage = image(weapon, engine::COLOR_WHITE);
    parts.weaponImage->raycastTarget = false;
    engine::GameObject* ammo =
        widget(world, "AmmoText", hudCanvas, TOP_RIGHT, {right, -168.0f}, {170.0f, 44.0f});
    parts.ammoText = ammo->addComponent<engine::Text>();
    parts.ammoText->fontSize = 36.0f;
    parts.ammoText->alignment = engine::TextAnchor::MIDDLE_RIGHT;
    parts.ammoText->raycastTarget = false;
    parts.ammoGauge = gauge(world, "AmmoGauge", hudCanvas, TOP_RIGHT, {right, -216.0f},
                            {170.0f, 10.0f}, AMMO_COLOR);
    parts.shotGauge = gauge(world, "ShotGauge", hudCanvas, TOP_RIGHT, {right, -230.0f},
                            {170.0f, 6.0f}, SHOT_GAUGE_COLOR);
}
