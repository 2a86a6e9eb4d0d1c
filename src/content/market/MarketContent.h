#pragma once
// Builders of the market's screens, the weapons panel and the menus' top bar; GameContent puts
// them together.

#include "engine/World.h"

class MarketController;
class UpPanelController;
class WeaponsPanelController;

namespace content {

// The market window inside `menuScene`, inactive, with its weapons tab, strip of items and
// purchase dialog.
MarketController* buildMarket(engine::World& world, engine::GameObject* menuScene);

// The weapons panel with its detail card, inactive, under `parent` (outside both scenes: a won
// mission opens it over the game).
WeaponsPanelController* buildWeaponsPanel(engine::World& world, engine::GameObject* parent);

// The top bar with the profile's gold and crystals, at the top right of `parent`; `scale` is
// the parent canvas's units per unit of the screens' reference layout.
UpPanelController* buildTopBar(engine::World& world, engine::GameObject* parent, float scale);

}  // namespace content
