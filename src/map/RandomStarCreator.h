#pragma once
// Scatters star pictures over a page of the episode map, once, on the first frame the player
// has reached the page: one star at a random place in each cell of a grid with a margin.

#include "engine/World.h"

class EpisodePanelPage;

class RandomStarCreator : public engine::ComponentT<RandomStarCreator> {
  public:
    static constexpr float MARGIN = 20.0f;             // canvas units at every edge
    static constexpr float REFERENCE_WIDTH = 960.0f;   // the width a 150-unit cell is made for
    static constexpr float REFERENCE_CELL = 150.0f;

    engine::GameObject* starTemplate = nullptr;
    // The page's first child: stars go there, so they are drawn behind the page's contents.
    engine::GameObject* starLayer = nullptr;
    float perStarCanvas = REFERENCE_CELL;  // the side of one star's cell, canvas units
    bool isStarCreated = false;
    EpisodePanelPage* panelPage = nullptr;

    void awake() override;   // takes the page's own EpisodePanelPage
    void update() override;  // creates the stars once the page is active

    // The page's size: the screen's, in canvas units.
    engine::Vector2 screenSize() const;
    void createStars();
};
