/*
 * Moves the map's tall panel up and down over its pages, either by writing its anchored position
 * or through tweens. Opening the map calls moveToCurrentPage; from then on update reads page steps
 * first and drags second. Page positions and limits are measured from initialPositionY, so awake
 * must have run before. A drag leaves its target in curScreenPoint and glides on after the
 * release, while page steps use a tween; a step clears that target and a drag cancels the tween,
 * so the two do not pull against each other.
 */
#include "map/EpisodePanelController.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "map/EpisodePanelPage.h"
#include "progress/GameData.h"

using engine::Vector3;

namespace {
// Exact comparison is right here, since zero is assigned as a marker for "none" and is not the
// result of a calculation.
bool isZeroVector(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
}  // namespace

void EpisodePanelController::awake() {
    // The height is cut to whole units before an integer division, so 1080 and 1081 both give 540.
    initialPositionY = static_cast<float>(static_cast<int>(screenHeight()) / 2);
}

engine::Canvas* EpisodePanelController::canvas() const {
    return gameObject().getComponentInParent<engine::Canvas>();
}

float EpisodePanelController::screenHeight() const {
    engine::Canvas* c = canvas();
    // Without a canvas the input system's height is used, which matches the scale of 1 that
    // handleDrag then assumes.
    if (c == nullptr) return static_cast<float>(world().system<engine::Input>().screenHeight());
    return c->rectTransform().size().y;
}

float EpisodePanelController::panelY() const {
    return transformToBeMoved != nullptr ? transformToBeMoved->anchoredPosition().y : 0.0f;
}

void EpisodePanelController::setPanelY(float y) {
    if (transformToBeMoved == nullptr) return;
    transformToBeMoved->setAnchoredPosition({transformToBeMoved->anchoredPosition().x, y});
}

Vector3 EpisodePanelController::panelPoint() const {
    if (transformToBeMoved == nullptr) return Vector3{0.0f};
    const engine::Vector2 p = transformToBeMoved->anchoredPosition();
    return {p.x, p.y, transformToBeMoved->gameObject().transform().localPosition().z};
}

// Stops at the first inactive page, so active pages beyond a gap are not reached. The first page
// is returned even if inactive; null means that no first page is set.
EpisodePanelPage* EpisodePanelController::findLastActivePage() const {
    EpisodePanelPage* page = firstEpisodePage;
    while (page != nullptr && page->nextPage != nullptr && page->nextPage->isActive())
        page = page->nextPage;
    return page;
}

EpisodePanelPage* EpisodePanelController::findSpaceShipPlanetPage(bool initialSetup) const {
    EpisodePanelPage* last = findLastActivePage();
    if (last == nullptr) return nullptr;
    const auto& achievements = *progress::GameData::loadedGame->achievements;
    // Holds only while the page's very first mission is next: from part 2 on, the page itself is
    // returned. The first page has none before it and is returned as well.
    if (initialSetup && achievements.level == last->minLevelInPage &&
        achievements.levelPart == 1 && last->prevPage != nullptr) {
        return last->prevPage;
    }
    return last;
}

// Pages further up need a lower panel: with a start of 540 and a height of 1080, pages 0, 1 and 2
// give 540, -540 and -1620. The last active page is thus the lower limit and initialPositionY the
// upper.
float EpisodePanelController::getPagePositionY(const EpisodePanelPage& page) const {
    return initialPositionY - static_cast<float>(page.getPageIndex()) * screenHeight();
}

void EpisodePanelController::moveToCurrentPage() {
    EpisodePanelPage* page = findSpaceShipPlanetPage(true);
    if (page == nullptr || transformToBeMoved == nullptr) return;
    // A tween still running would overwrite the position set next.
    world().system<engine::Tween>().cancel(transformToBeMoved->gameObject());
    setPanelY(getPagePositionY(*page));
    curScreenPoint = Vector3{0.0f};
    // The two lookups differ just when a new page has been reached, and only then is the delayed
    // glide started.
    if (page != findSpaceShipPlanetPage(false)) startRoutine(advancePage());
}

engine::Routine EpisodePanelController::advancePage() {
    co_await engine::waitSeconds(PAGE_ADVANCE_DELAY);
    // Read after the wait, so the glide starts from wherever the panel is by then.
    const Vector3 p = panelPoint();
    movePanelOnScreen(p.x, p.y - screenHeight());
}

void EpisodePanelController::movePanelOnScreen(float moveToX, float moveToY) {
    if (transformToBeMoved == nullptr) return;
    engine::GameObject& panel = transformToBeMoved->gameObject();
    const Vector3 local = panel.transform().localPosition();
    const Vector3 now = panelPoint();
    // The tween works on local positions while the caller gives anchored ones, so the difference
    // is added to the local position: local -200, anchored 540 and a goal of -540 give -1280.
    world().system<engine::Tween>().moveTo(
        panel, {.target = {local.x + moveToX - now.x, local.y + moveToY - now.y, local.z},
                .axes = engine::TWEEN_AXIS_X | engine::TWEEN_AXIS_Y,
                .duration = PAGE_ADVANCE_TIME,
                .ease = engine::Ease::EASE_IN_OUT_SINE,
                .space = engine::TweenSpace::LOCAL});
}

void EpisodePanelController::scrollPages(int pages) {
    EpisodePanelPage* last = findLastActivePage();
    // update passes 0 in frames without a step; going on then would clear the target of a drag's
    // glide.
    if (last == nullptr || transformToBeMoved == nullptr || pages == 0) return;
    const float height = screenHeight();
    // The page nearest the panel now, then `pages` further up the map.
    const float index = std::round((initialPositionY - panelY()) / height);
    // At y = -500 with start 540 and height 1080 the nearest page is 1, so one step up aims at
    // -1620 before clamping. A second press before the panel is half way rounds to the same page
    // and aims at the same place.
    const float target = std::clamp(initialPositionY - (index + static_cast<float>(pages)) * height,
                                    getPagePositionY(*last), initialPositionY);
    curScreenPoint = Vector3{0.0f};
    engine::GameObject& panel = transformToBeMoved->gameObject();
    const Vector3 local = panel.transform().localPosition();
    world().system<engine::Tween>().moveTo(panel, {.target = {local.x, local.y + target - panelY(),
                                                              local.z},
                                                   .axes = engine::TWEEN_AXIS_Y,
                                                   .duration = SCROLL_TIME,
                                                   .ease = engine::Ease::EASE_IN_OUT_SINE,
                                                   .space = engine::TweenSpace::LOCAL});
}

void EpisodePanelController::glideTowards(const Vector3& target) {
    // At 60 frames a second this covers about 0.067 of the remaining distance per frame, slowing
    // towards the target; the cap of 1 prevents overshooting after a long frame.
    const float fraction = std::min(1.0f, GLIDE_RATE * static_cast<float>(world().deltaTime()));
    const Vector3 p = panelPoint() + (target - panelPoint()) * fraction;
    transformToBeMoved->setAnchoredPosition({p.x, p.y});
}

void EpisodePanelController::update() {
    if (transformToBeMoved == nullptr || firstEpisodePage == nullptr) return;
    // An open overlay also pauses a glide left by a drag.
    if (overlay != nullptr && overlay->activeInHierarchy()) return;
    handleScrollInput();
    handleDrag();
}

void EpisodePanelController::handleDrag() {
    const auto& input = world().system<engine::Input>();
    const engine::Canvas* c = canvas();
    const float scale = c != nullptr ? c->scaleFactor() : 1.0f;
    // Divided by the scale to get canvas units: 540 at a scale of 0.5 becomes 1080.
    const float touchY = input.pointerPosition().y / scale;

    if (input.pointerPressed() && isZeroVector(offset)) {
        const Vector3 p = panelPoint();
        // The y here is the touch's, while x and z are the panel's, so the distance measured below
        // is purely vertical.
        offset = {p.x, touchY, p.z};
    }
    if (input.pointerHeld() && !isZeroVector(offset)) {
        const Vector3 p = panelPoint();
        const Vector3 cur{p.x, touchY, p.z};
        if (glm::length(cur - offset) > DEAD_ZONE) {
            // The target is taken from the panel's own moving position, so a held drag beyond
            // the dead zone carries the panel on until it rests at one of the two limits.
            float y = 2.0f * (p.y + touchY - offset.y);
            // A touch moved 50 units down with the panel at -300 gives 2 * (-300 - 50) = -700,
            // which is then held between the two limits.
            y = std::min(y, initialPositionY);
            if (EpisodePanelPage* last = findLastActivePage())
                y = std::max(y, getPagePositionY(*last));
            world().system<engine::Tween>().cancel(transformToBeMoved->gameObject());
            curScreenPoint = {p.x, y, p.z};
            glideTowards(curScreenPoint);
        }
    }
    if (input.pointerReleased()) offset = Vector3{0.0f};
    // After the release the panel glides on until it is less than DEAD_ZONE from the target, and
    // stays there.
    if (!input.pointerHeld() && !isZeroVector(curScreenPoint)) {
        glideTowards(curScreenPoint);
        if (glm::length(curScreenPoint - panelPoint()) < DEAD_ZONE) curScreenPoint = Vector3{0.0f};
    }
}

void EpisodePanelController::handleScrollInput() {
    const auto& input = world().system<engine::Input>();
    int pages = 0;
    // At most one step is taken per frame, and later checks override earlier ones: keys over the
    // wheel, the gamepad over both.
    if (input.mouseWheel() > 0.0f) pages = 1;
    if (input.mouseWheel() < 0.0f) pages = -1;
    if (input.keyPressed(engine::Key::UP)) pages = 1;
    if (input.keyPressed(engine::Key::DOWN)) pages = -1;
    if (input.gamepadConnected()) {
        if (input.gamepadButtonPressed(engine::GamepadButton::RIGHT_SHOULDER)) pages = 1;
        if (input.gamepadButtonPressed(engine::GamepadButton::LEFT_SHOULDER)) pages = -1;
        const float stick = input.gamepadStick(engine::GamepadSide::LEFT).y;
        const bool pushed = std::abs(stick) > 0.5f;
        // Only the frame in which the stick passes half way counts; it must be seen back inside
        // that range before it can step again.
        if (pushed && !stickPushed_) pages = stick > 0.0f ? 1 : -1;
        stickPushed_ = pushed;
    }
    scrollPages(pages);
}
