#pragma once
// The weapons market: a window of the menu scene with its tabs. Today it has one tab, the
// weapons, whose strip of items buys and upgrades weapons.

#include <string>

#include "engine/World.h"

namespace engine {
class Image;
}  // namespace engine

class MarketController : public engine::ComponentT<MarketController> {
  public:
    // --- Scene references ---
    engine::GameObject* market = nullptr;      // the market window
    engine::GameObject* weaponsTab = nullptr;  // the weapons tab's content
    engine::Image* weaponsButton = nullptr;    // the weapons tab's button (its picture)
    std::string activeButtonSprite;            // picture of the selected tab's button
    std::string passiveButtonSprite;           // picture of an unselected tab's button

    void start() override;  // selects the weapons tab

    // --- Operations ---
    // Opens the window on the screen stack; going back from it closes it.
    void openMarket();
    void closeMarket();  // the window's close button
    // Hides every tab, shows every tab button unselected, then selects the weapons tab.
    void weaponsButtonClicked();

  private:
    void disableAllTabs();
    void disableAllButtons();
    void passivateButton(engine::Image* button);
    void activateButton(engine::Image* button);
};
