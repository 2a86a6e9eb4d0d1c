/*
 * Waits until the page on the same object is active, then fills the page's area with copies of a
 * star template in one pass. The wait is a check made each frame, which a flag ends. The cell size
 * follows the screen's width, so wide and narrow screens get the same density across.
 */
#include "map/RandomStarCreator.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "map/EpisodePanelPage.h"

void RandomStarCreator::awake() {
    isStarCreated = false;
    panelPage = gameObject().getComponent<EpisodePanelPage>();
}

void RandomStarCreator::update() {
    if (!isStarCreated && panelPage != nullptr && panelPage->isActive()) createStars();
}

engine::Vector2 RandomStarCreator::screenSize() const {
    if (auto* canvas = gameObject().getComponentInParent<engine::Canvas>())
        return canvas->rectTransform().size();
    return world().system<engine::Input>().screenSize();
}

void RandomStarCreator::createStars() {
    // Set before the template check, so that a page without a template is not tried again each
    // frame.
    isStarCreated = true;
    if (starTemplate == nullptr) return;
    const engine::Vector2 size = screenSize();
    const float w = size.x, h = size.y;
    // A width of 1920 gives cells of 300 and so 7 columns, as many as a width of 960 gets with
    // cells of 150.
    perStarCanvas = w / REFERENCE_WIDTH * REFERENCE_CELL;
    const float z = starTemplate->transform().localPosition().z;
    engine::GameObject* parent = starLayer != nullptr ? starLayer : &gameObject();
    auto& random = world().random();
    for (float x = MARGIN; x < w - MARGIN; x += perStarCanvas) {
        for (float y = MARGIN; y < h - MARGIN; y += perStarCanvas) {
            const float rx = random.range(0.0f, perStarCanvas);
            const float ry = random.range(0.0f, perStarCanvas);
            // The last cell of a row or column can reach past the page's edge. A star that lands
            // out there is dropped, so such a cell may stay empty.
            if (x + rx >= w || y + ry >= h) continue;
            engine::GameObject* star = world().instantiate(*starTemplate, parent);
            // The star layer's centre is the page's.
            const engine::Vector3 place{x + rx - w / 2.0f, y + ry - h / 2.0f, z};
            if (auto* rect = star->getComponent<engine::RectTransform>()) {
                rect->setAnchoredPosition({place.x, place.y});  // z stays the template's
            } else {
                star->transform().setLocalPosition(place);
            }
        }
    }
}
