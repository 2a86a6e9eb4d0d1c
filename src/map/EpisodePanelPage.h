#pragma once
// One page of the episode map. The pages form a list from the first page (at the bottom of the
// map) upwards; page k lies k screen heights above the first.

#include "engine/World.h"
#include "progress/GameLevel.h"

class EpisodePanelPage : public engine::ComponentT<EpisodePanelPage> {
  public:
    progress::GameLevel minLevelInPage = progress::GameLevel::EPISODE1;  // lowest episode shown
    EpisodePanelPage* prevPage = nullptr;  // the page below; none for the first page
    EpisodePanelPage* nextPage = nullptr;  // the page above; none for the last page

    // The player has reached the page: the reached level is at least minLevelInPage.
    bool isActive() const;
    // The number of steps down to the first page (0 for the first page).
    int getPageIndex() const;
};
