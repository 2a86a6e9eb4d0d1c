// Canvas scaling and rectangle layout: anchors, pivots and sizes resolve to the right screen
// pixels at different screen sizes, and the object's transform stays the truth for position.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/UiScene.h"

using namespace engine;
using engine::test::UiScene;

namespace {

// Edges are compared to a thousandth of a pixel because the layout is float arithmetic. The trace
// adds `what` to a failure, so a table-driven caller can tell which case and widget broke.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

RectTransform* addRect(UiScene& ui, GameObject& parent, const char* name, Vector2 anchorMin,
                       Vector2 anchorMax, Vector2 pivot, Vector2 anchored, Vector2 sizeDelta) {
    auto* r = ui.world.createObject(name, &parent)->addComponent<RectTransform>();
    r->setAnchors(anchorMin, anchorMax);
    r->setPivot(pivot);
    r->setSizeDelta(sizeDelta);
    // Set last because it is the pivot's offset from the anchors, so both are settled before it is
    // applied.
    r->setAnchoredPosition(anchored);
    return r;
}

}  // namespace

TEST(Canvas, ScaleFactorFollowsTheScreenByTheChosenAxis) {
    struct Case {
        Canvas::ScaleMode mode;
        Vector2 screen;
        float match;
        float expected;
    };
    // The reference is 800 x 600. At 1600 x 600 the width ratio is 2 and the height ratio 1: match
    // 0 takes the first, match 1 the second, and 0.5 their geometric mean, sqrt(2 * 1), not the
    // average 1.5. The constant mode ignores the screen and returns 1.5.
    const std::vector<Case> cases = {
        {Canvas::ScaleMode::SCALE_WITH_SCREEN_SIZE, {1600, 1200}, 0.0f, 2.0f},
        {Canvas::ScaleMode::SCALE_WITH_SCREEN_SIZE, {1600, 600}, 0.0f, 2.0f},
        {Canvas::ScaleMode::SCALE_WITH_SCREEN_SIZE, {1600, 600}, 1.0f, 1.0f},
        {Canvas::ScaleMode::SCALE_WITH_SCREEN_SIZE, {1600, 600}, 0.5f, std::sqrt(2.0f)},
        {Canvas::ScaleMode::SCALE_WITH_SCREEN_SIZE, {400, 300}, 0.0f, 0.5f},
        {Canvas::ScaleMode::CONSTANT_PIXEL_SIZE, {1600, 600}, 0.0f, 1.5f},
    };
    UiScene ui;
    Canvas* canvas = ui.canvas();
    canvas->referenceResolution = {800, 600};
    canvas->constantScaleFactor = 1.5f;
    for (const Case& c : cases) {
        canvas->scaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->computeScaleFactor(c.screen), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(Canvas, LaysOutAnchoredWidgetsInPixelsAtTwoScreenSizes) {
    UiScene ui;
    Canvas* canvas = ui.canvas();  // 960 x 640 units, matching the width
    GameObject& root = canvas->gameObject();
    RectTransform* corner =
        addRect(ui, root, "corner", {0, 0}, {0, 0}, {0, 0}, {20, 10}, {100, 50});
    RectTransform* topRight =
        addRect(ui, root, "topRight", {1, 1}, {1, 1}, {1, 1}, {-20, -10}, {100, 50});
    // Anchors spread across the width make sizeDelta.x relative to the parent: 960 - 40 = 920
    // units, centred by the pivot, so 20 units stay free at each side. The height has a single
    // anchor, so 30 is absolute.
    RectTransform* topBar =
        addRect(ui, root, "topBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 30});
    RectTransform* badge = addRect(ui, topRight->gameObject(), "badge", {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {0.5f, 0.5f}, {0, 0}, {20, 20});

    struct Case {
        int width, height;
        float scale;
        Rect corner, topRight, topBar, badge;
    };
    // Rectangles are in pixels, units times scale. In the first row topRight's upper corner is
    // (960 - 20, 640 - 10) = (940, 630) units, so (1880, 1260) pixels; badge is 40 pixels wide
    // about topRight's centre, (1780, 1210).
    const std::vector<Case> cases = {
        {1920,
         1280,
         2.0f,
         {{40, 20}, {240, 120}},
         {{1680, 1160}, {1880, 1260}},
         {{40, 1220}, {1880, 1280}},
         {{1760, 1190}, {1800, 1230}}},
        // Taller: still two pixels a unit, the top row moves up with the screen's top edge.
        {1920,
         1440,
         2.0f,
         {{40, 20}, {240, 120}},
         {{1680, 1320}, {1880, 1420}},
         {{40, 1380}, {1880, 1440}},
         {{1760, 1350}, {1800, 1390}}},
        {480,
         400,
         0.5f,
         {{10, 5}, {60, 30}},
         {{420, 370}, {470, 395}},
         {{10, 385}, {470, 400}},
         {{440, 377.5f}, {450, 387.5f}}},
    };
    for (const Case& c : cases) {
        ui.input.setScreenSize(c.width, c.height);
        // No frame runs in this test, so the new screen size is laid out by this explicit call
        // before the rectangles are read.
        ui.events.refreshLayout();
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << size;
        expectRect(corner->screenRect(), c.corner, size + " corner");
        expectRect(topRight->screenRect(), c.topRight, size + " top right");
        expectRect(topBar->screenRect(), c.topBar, size + " top bar");
        expectRect(badge->screenRect(), c.badge, size + " badge");
        // Anchored positions are in canvas units, so a resize must leave them exactly as set while
        // the pixels move.
        EXPECT_EQ(topRight->anchoredPosition(), Vector2(-20, -10)) << size;
        EXPECT_EQ(badge->anchoredPosition(), Vector2(0, 0)) << size;
    }
}

TEST(RectTransform, TheTransformIsTheTruthForPositionInPixels) {
    UiScene ui;  // one unit per pixel
    Canvas* canvas = ui.canvas();
    RectTransform* panel = addRect(ui, canvas->gameObject(), "panel", {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {0.5f, 0.5f}, {0, 0}, {200, 100});
    EXPECT_EQ(panel->transform().position(), Vector3(480, 320, 0)) << "pivot at the screen centre";

    // Game code and tweens move widgets through the transform, in screen pixels.
    panel->transform().setPosition({600, 100, 0});
    expectRect(panel->screenRect(), {{500, 50}, {700, 150}}, "moved panel");
    // Read back from the moved transform: (600, 100) minus the anchor point (480, 320).
    EXPECT_EQ(panel->anchoredPosition(), Vector2(120, -220));

    // A copy of a widget template lands where it is placed, whatever its anchors.
    GameObject* star = ui.world.createTemplate("star");
    auto* starRect = star->addComponent<RectTransform>();
    starRect->setAnchors({0, 0}, {0, 0});
    starRect->setSizeDelta({10, 10});
    // The position given is a screen position, not an offset from the panel or the corner anchors;
    // the 10 x 10 rectangle ends up centred on it.
    GameObject* copy =
        ui.world.instantiate(*star, {550, 120, 0}, QUATERNION_IDENTITY, &panel->gameObject());
    expectRect(copy->getComponent<RectTransform>()->screenRect(), {{545, 115}, {555, 125}}, "copy");

    // Turned about z, the rectangle still catches points inside it and only those.
    panel->transform().setLocalEulerAngles({0, 0, 90});
    // The 200 x 100 panel now covers x 550 to 650 and y 0 to 200. This point lies inside only
    // because of the turn, and the next one would be inside only without it, so a test against the
    // unturned rectangle fails both.
    EXPECT_TRUE(panel->containsScreenPoint({600, 190}));
    EXPECT_FALSE(panel->containsScreenPoint({690, 100}));
}
