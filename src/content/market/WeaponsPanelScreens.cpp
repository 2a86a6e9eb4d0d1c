/*
 * Builds the weapons panel on a canvas of its own: a row of weapon buttons with a detail card that
 * covers them when shown. Each button gets its weapon type and starts with the locked look, while
 * the card's texts and gauges are handed over empty to WeaponDetailPanelController.
 * WeaponsPanelController holds the card's controller, and the two Close buttons call the
 * controller of their own layer. Card and panel both end up inactive.
 */
#include <string>

#include "content/market/MarketContent.h"
#include "content/ui/UiBuilder.h"
#include "engine/audio/AudioSource.h"
#include "art/ArtNames.h"
#include "art/ProceduralSounds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "market/WeaponDetailPanelController.h"
#include "market/WeaponsPanelButtonController.h"
#include "market/WeaponsPanelController.h"

namespace content {

namespace {

using namespace ui;

constexpr int WEAPONS_PANEL_SORTING_ORDER = 70;  // over the results, under the popups
const engine::Color WEAPON_BUTTON_COLOR{0.14f, 0.2f, 0.27f, 0.95f};
const engine::Color CARD_COLOR{0.07f, 0.09f, 0.13f, 1.0f};  // opaque over the buttons
const engine::Color GAUGE_COLOR{0.05f, 0.06f, 0.08f, 1.0f};

// The row's order, left to right.
constexpr progress::WeaponType PANEL_WEAPONS[] = {
    progress::WeaponType::PISTOL, progress::WeaponType::AK47, progress::WeaponType::UZI};

void buildWeaponButton(engine::World& world, engine::GameObject* panel, progress::WeaponType type,
                       float x) {
    engine::Image* background =
        image(world, std::string(progress::weaponTypeName(type).value_or("Weapon")), panel,
              at({0.5f, 0.5f}, {x, 20}, {340, 300}), WEAPON_BUTTON_COLOR);
    // The button component and the weapon's controller share the background's object, so the whole
    // tile can be clicked.
    engine::GameObject* object = &background->gameObject();
    object->addComponent<engine::Button>();
    auto* weapon = object->addComponent<WeaponsPanelButtonController>();
    weapon->weaponType = type;
    // The locked look: a padlock where the weapon's drawing goes.
    weapon->weaponImage = image(world, "Picture", object, at({0.5f, 0.5f}, {0, 30}, {288, 144}),
                                engine::COLOR_WHITE, std::string(art::ICON_LOCK));
    weapon->weaponImage->raycastTarget = false;
    weapon->weaponText = text(world, "Name", object, at({0.5f, 0.0f}, {0, 30}, {320, 60}), "", 36,
                              engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
}

// One statistic of the detail card: its name and a gauge that only shows.
engine::Slider* buildGauge(engine::World& world, engine::GameObject* card, const char* name,
                           float y) {
    // The label's object is named after the statistic with "Label" added, which keeps it apart
    // from the gauge that bears the plain name.
    text(world, std::string(name) + "Label", card, at({0.5f, 0.5f}, {90, y}, {220, 50}), name, 30,
         engine::TextAnchor::MIDDLE_LEFT);
    engine::Image* track =
        image(world, name, card, at({0.5f, 0.5f}, {330, y}, {240, 26}), GAUGE_COLOR);
    auto* slider = track->gameObject().addComponent<engine::Slider>();
    // Keeps a pointer from dragging the value: the slider serves as a display, not as an input.
    slider->interactable = false;
    return slider;
}

// The card is a layer that fills the panel: a dimming image first, then the card over it. The rows
// on its right side are 50 units apart, from the magazine at y = 80 down to the reload gauge at
// -120.
WeaponDetailPanelController* buildDetailCard(engine::World& world, engine::GameObject* panel) {
    engine::GameObject* root = group(world, "WeaponDetailPanel", panel, fill());
    image(world, "Dim", root, fill(), {0.0f, 0.0f, 0.0f, 0.6f});
    engine::GameObject* card =
        &image(world, "Card", root, at({0.5f, 0.5f}, {0, 0}, {1000, 520}), CARD_COLOR)
             ->gameObject();
    auto* detail = root->addComponent<WeaponDetailPanelController>();
    // The controller gets the root and not the card, since the root holds the dimming as well.
    detail->weaponDetailPanel = root;
    detail->nameText = text(world, "Name", card, at({0.5f, 1.0f}, {0, -60}, {900, 80}), "", 52,
                            engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    detail->weaponImage = image(world, "Picture", card, at({0.5f, 0.5f}, {-250, 20}, {384, 192}),
                                engine::COLOR_WHITE);
    detail->weaponImage->raycastTarget = false;
    text(world, "MagazineLabel", card, at({0.5f, 0.5f}, {90, 80}, {220, 50}), "Magazine", 30,
         engine::TextAnchor::MIDDLE_LEFT);
    detail->ammoText = text(world, "Magazine", card, at({0.5f, 0.5f}, {330, 80}, {240, 50}), "", 34,
                            engine::TextAnchor::MIDDLE_LEFT, ACCENT_COLOR);
    detail->accuracySlider = buildGauge(world, card, "Accuracy", 30);
    detail->damageSlider = buildGauge(world, card, "Damage", -20);
    detail->fireRateSlider = buildGauge(world, card, "Fire rate", -70);
    detail->reloadTimeSlider = buildGauge(world, card, "Reload", -120);
    button(
        world, "Close", card, at({0.5f, 0.0f}, {0, 20}, {260, 80}), "Close",
        [detail] { detail->closeWeaponDetailPanel(); }, 34);
    root->setActive(false);
    return detail;
}

}  // namespace

// The detail card is created last so that, as the latest sibling, it draws over the weapon buttons
// and the panel's Close button.
WeaponsPanelController* buildWeaponsPanel(engine::World& world, engine::GameObject* parent) {
    engine::Canvas* panelCanvas =
        canvas(world, "WeaponsPanel", parent, WEAPONS_PANEL_SORTING_ORDER);
    engine::GameObject* panel = &panelCanvas->gameObject();
    auto* controller = panel->addComponent<WeaponsPanelController>();
    controller->weaponPanelCanvas = panel;
    controller->weaponOpenedClip = art::sounds::clip(art::sounds::WEAPON_UNLOCKED);
    // The source gets no clip here; the sound is kept in the controller's weaponOpenedClip.
    panel->addComponent<engine::AudioSource>();

    image(world, "Background", panel, fill(), {0.5f, 0.5f, 0.55f, 1.0f},
          std::string(art::SPACE_BACKDROP));
    text(world, "Title", panel, at({0.5f, 1.0f}, {0, -80}, {800, 100}), "Weapons", 64,
         engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    // Three tiles stand at -380, 0 and 380; each is 340 wide, which leaves 40 between neighbours.
    // The start is fixed, so another weapon would land at 760 and the row would no longer be
    // centred.
    float x = -380.0f;
    for (const progress::WeaponType type : PANEL_WEAPONS) {
        buildWeaponButton(world, panel, type, x);
        x += 380.0f;
    }
    button(
        world, "Close", panel, at({0.5f, 0.0f}, {0, 80}, {300, 88}), "Close",
        [controller] { controller->closeWeaponPanel(); }, 38);
    controller->weaponDetailPanelController = buildDetailCard(world, panel);
    panel->setActive(false);
    return controller;
}

}  // namespace content
