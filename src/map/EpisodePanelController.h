#pragma once
// The paging of the episode map: a tall panel of pages stacked one screen height apart, the
// first page at the bottom. The panel opens on the page of the ship's planet, glides one page up
// the map by itself when the player has just reached a new page, and follows the player's
// vertical drag, the mouse wheel, the arrow keys and the gamepad's shoulders and left stick.
//
// Units: the canvas's own units (the map's canvas keeps the screen height at the reference
// height), so the map behaves the same in any window size. The panel's y is its anchored
// position above the canvas's bottom edge; the first page is shown at half the screen height.

#include "engine/World.h"
#include "engine/tween/Tween.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

class EpisodePanelPage;

class EpisodePanelController : public engine::ComponentT<EpisodePanelController> {
  public:
    static constexpr float DEAD_ZONE = 20.0f;        // drag and glide-stop distance, canvas units
    static constexpr float GLIDE_RATE = 4.0f;        // fraction of the way per second
    static constexpr double PAGE_ADVANCE_DELAY = 1.0;  // seconds before gliding to a new page
    static constexpr double PAGE_ADVANCE_TIME = 3.0;   // seconds of that glide
    static constexpr double SCROLL_TIME = 0.4;         // seconds of a page step by wheel or key

    EpisodePanelPage* firstEpisodePage = nullptr;
    engine::RectTransform* transformToBeMoved = nullptr;  // the panel carrying every page
    // A screen opened over the map (the mission board): while it is open the map takes no input.
    engine::GameObject* overlay = nullptr;

    engine::Vector3 curScreenPoint{0.0f};  // the glide's target; zero: no glide
    engine::Vector3 offset{0.0f};          // the drag's anchor; zero: no drag
    float initialPositionY = 0.0f;         // the panel's y with the first page shown

    void awake() override;  // initialPositionY: half the screen height, whole units
    void update() override;

    // Puts the panel on the ship's page, and launches the glide to a newly reached page.
    void moveToCurrentPage();
    // Glides the panel to (x, y) in 3 seconds, easing in and out.
    void movePanelOnScreen(float moveToX, float moveToY);
    // The last active page; with `initialSetup`, the page before it when the player has just
    // arrived there (first mission of its lowest episode) and has not been shown the way yet.
    EpisodePanelPage* findSpaceShipPlanetPage(bool initialSetup) const;
    // From the first page up while the next page is active.
    EpisodePanelPage* findLastActivePage() const;
    // The panel's y that shows `page`.
    float getPagePositionY(const EpisodePanelPage& page) const;
    // Steps `pages` pages up the map (negative: down), within the first and last active page.
    void scrollPages(int pages);

    // The screen's size in canvas units.
    float screenHeight() const;
    float panelY() const;
    void setPanelY(float y);

  private:
    engine::Canvas* canvas() const;
    engine::Vector3 panelPoint() const;
    void glideTowards(const engine::Vector3& target);
    void handleDrag();
    void handleScrollInput();
    engine::Routine advancePage();

    bool stickPushed_ = false;  // the left stick was pushed up or down last frame
};
