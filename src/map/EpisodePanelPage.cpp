/*
 * Tells whether progress has reached a page, and its place counted along prevPage, the first being
 * 0.
 */
#include "map/EpisodePanelPage.h"

#include "progress/GameData.h"

bool EpisodePanelPage::isActive() const {
    return progress::GameData::loadedGame->achievements->level >= minLevelInPage;
}

int EpisodePanelPage::getPageIndex() const {
    int index = 0;
    for (const EpisodePanelPage* page = prevPage; page != nullptr; page = page->prevPage)
        ++index;
    return index;
}
