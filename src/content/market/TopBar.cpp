/*
 * Builds a bar with a coin count, a crystal count and a plus sign, and hands the two texts and the
 * plus image to the UpPanelController on the bar. Both counts start empty. Positions, sizes and
 * font sizes are written in the reference layout and multiplied by the scale, so one builder
 * serves canvases of different resolutions.
 */
#include <string>

#include "content/market/MarketContent.h"
#include "content/ui/UiBuilder.h"
#include "art/ArtNames.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "market/UpPanelController.h"

namespace content {

UpPanelController* buildTopBar(engine::World& world, engine::GameObject* parent, float scale) {
    using namespace ui;
    // With a scale of 1.5 the inset of 20 becomes 30 and the 40-unit icons become 60; font sizes
    // are scaled separately below.
    const auto s = [scale](engine::Vector2 v) { return v * scale; };
    engine::GameObject* bar =
        group(world, "TopBar", parent, at({1.0f, 1.0f}, s({-20, -20}), s({390, 64})));
    image(world, "Back", bar, fill(), PANEL_COLOR);
    auto* panel = bar->addComponent<UpPanelController>();
    image(world, "CoinIcon", bar, at({0.0f, 0.5f}, s({14, 0}), s({40, 40})), engine::COLOR_WHITE,
          std::string(art::ICON_COIN));
    panel->coinText = text(world, "Gold", bar, at({0.0f, 0.5f}, s({62, 0}), s({130, 50})), "",
                           30 * scale, engine::TextAnchor::MIDDLE_LEFT);
    image(world, "CrystalIcon", bar, at({0.0f, 0.5f}, s({200, 0}), s({40, 40})),
          engine::COLOR_WHITE, std::string(art::ICON_CRYSTAL));
    panel->crystalText = text(world, "Crystals", bar, at({0.0f, 0.5f}, s({248, 0}), s({80, 50})),
                              "", 30 * scale, engine::TextAnchor::MIDDLE_LEFT);
    engine::Image* plus =
        image(world, "CrystalPlus", bar, at({1.0f, 0.5f}, s({-14, 0}), s({36, 36})),
              UpPanelController::passiveColor, std::string(art::ICON_PLUS));
    panel->crystalPlusImageGraphic = plus;
    return panel;
}

}  // namespace content
