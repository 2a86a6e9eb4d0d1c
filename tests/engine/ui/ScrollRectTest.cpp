// Scrolling frames as on-screen joysticks: drag start and end, the normalised position a
// joystick turns into its value, the spring-back after release, and two fingers at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ScrollRectFinger.h"
#include "engine/ui/UiScene.h"

using namespace engine;
using engine::test::UiScene;

namespace {

// What a joystick sees of its frame: drag starts and ends, and each reported position.
struct Journal {
    std::vector<std::string> events;
    std::vector<Vector2> positions;
};

// A 200 x 200 frame at `min` with an 80 x 80 knob centred in it: 60 units of travel each way.
ScrollRect* joystick(UiScene& ui, GameObject& canvas, Vector2 min, Journal& journal) {
    GameObject* frame = ui.widget("joystick", canvas, min, {200, 200});
    auto* scroll = frame->addComponent<ScrollRect>();
    scroll->movementType = ScrollRect::MovementType::CLAMPED;
    scroll->returnToRest = true;
    scroll->elasticity = 0.1f;
    GameObject* knob = ui.world.createObject("knob", frame);
    auto* r = knob->addComponent<RectTransform>();
    r->setSizeDelta({80, 80});
    r->setAnchoredPosition({0, 0});
    knob->addComponent<Image>();
    scroll->onBeginDrag.addListener([&journal] { journal.events.push_back("begin"); });
    scroll->onEndDrag.addListener([&journal] { journal.events.push_back("end"); });
    scroll->onValueChanged.addListener([&journal](Vector2 v) { journal.positions.push_back(v); });
    return scroll;
}

// The joystick's value for a normalised position: right and up are positive.
Vector2 stickValue(Vector2 normalized) {
    return (Vector2{0.5f} - normalized) * 2.0f;
}

void expectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

}  // namespace

TEST(ScrollRect, DragReportsStartAndEndAndMovesTheNormalisedPositionAsAJoystickNeeds) {
    UiScene ui;
    Canvas* canvas = ui.canvas();
    Journal journal;
    ScrollRect* stick = joystick(ui, canvas->gameObject(), {100, 100}, journal);
    RectTransform* knob = stick->content();
    ASSERT_NE(knob, nullptr);
    expectNear(stick->normalizedPosition(), {0.5f, 0.5f}, "at rest");

    ui.touchDown(1, {200, 200});
    EXPECT_TRUE(journal.events.empty()) << "a finger that has not moved is no drag yet";

    struct Step {
        Vector2 finger;
        Vector2 normalized;
        Vector2 value;
    };
    const std::vector<Step> steps = {
        {{230, 200}, {0.25f, 0.5f}, {0.5f, 0.0f}},  // right: x falls below 0.5
        {{200, 230}, {0.5f, 0.25f}, {0.0f, 0.5f}},  // up: y falls
        {{260, 200}, {0.0f, 0.5f}, {1.0f, 0.0f}},   // the right end reports 0
        {{200, 260}, {0.5f, 0.0f}, {0.0f, 1.0f}},   // the top end reports 0
        {{400, 400}, {0.0f, 0.0f}, {1.0f, 1.0f}},   // past a corner: both ends, length sqrt 2
        {{140, 260}, {1.0f, 0.0f}, {-1.0f, 1.0f}},  // left end 1
        {{170, 170}, {0.75f, 0.75f}, {-0.5f, -0.5f}},
    };
    for (const Step& s : steps) {
        ui.touchMove(1, s.finger);
        expectNear(stick->normalizedPosition(), s.normalized, "position");
        expectNear(stickValue(journal.positions.back()), s.value, "reported value");
    }
    EXPECT_EQ(journal.events, (std::vector<std::string>{"begin"}));
    expectNear(knob->anchoredPosition(), {-30, -30}, "the knob follows the finger");

    // Released while the game is paused: the knob still returns, over a tenth of a second.
    ui.world.setTimeScale(0.0);
    const size_t reportsBefore = journal.positions.size();
    ui.touchUp(1, {170, 170});
    EXPECT_EQ(journal.events, (std::vector<std::string>{"begin", "end"}));
    ui.frame();
    ui.frame();  // three frames: half of the way back
    expectNear(knob->anchoredPosition(), {-15, -15}, "halfway back");
    EXPECT_TRUE(stick->isGliding());
    for (int i = 0; i < 3; ++i)
        ui.frame();
    expectNear(knob->anchoredPosition(), {0, 0}, "at rest again");
    expectNear(stick->normalizedPosition(), {0.5f, 0.5f}, "centred");
    EXPECT_FALSE(stick->isGliding());
    EXPECT_GT(journal.positions.size(), reportsBefore + 2) << "the glide reports as it goes";
    expectNear(journal.positions.back(), {0.5f, 0.5f}, "last report");
}

TEST(ScrollRect, TwoFingersDriveTwoFramesEachTheOneItWentDownOn) {
    UiScene ui;
    Canvas* canvas = ui.canvas();
    Journal leftJournal, rightJournal;
    ScrollRect* left = joystick(ui, canvas->gameObject(), {100, 100}, leftJournal);
    ScrollRect* right = joystick(ui, canvas->gameObject(), {660, 100}, rightJournal);

    ui.frame([](Input& in) {
        in.beginTouch(1, {200, 200});
        in.beginTouch(2, {760, 200});
    });
    ui.frame([](Input& in) {
        in.moveTouch(1, {260, 200});
        in.moveTouch(2, {760, 140});
    });
    expectNear(left->normalizedPosition(), {0.0f, 0.5f}, "left pushed right");
    expectNear(right->normalizedPosition(), {0.5f, 1.0f}, "right pushed down");

    // The first finger wanders over the right frame: it still drives the left one.
    ui.touchMove(1, {760, 260});
    expectNear(left->normalizedPosition(), {0.0f, 0.0f}, "left follows its finger");
    expectNear(right->normalizedPosition(), {0.5f, 1.0f}, "right untouched");

    // A third finger on the left frame does not take it from the first.
    ui.touchDown(3, {200, 200});
    ui.touchMove(3, {150, 150});
    expectNear(left->normalizedPosition(), {0.0f, 0.0f}, "left keeps its finger");

    ui.touchUp(1, {760, 260});
    EXPECT_EQ(leftJournal.events, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(rightJournal.events, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(right->isDragging());
    ui.touchUp(3, {150, 150});
    EXPECT_EQ(leftJournal.events, (std::vector<std::string>{"begin", "end"}));
    ui.touchUp(2, {760, 140});
    EXPECT_EQ(rightJournal.events, (std::vector<std::string>{"begin", "end"}));
}

TEST(ScrollRect, ElasticContentGivesWayPastItsEndsAndSettlesBack) {
    UiScene ui;
    Canvas* canvas = ui.canvas();
    // A list wider than its frame: 600 units of content in 200, so 400 of travel.
    GameObject* frame = ui.widget("list", canvas->gameObject(), {100, 100}, {200, 100});
    auto* list = frame->addComponent<ScrollRect>();
    list->vertical = false;
    GameObject* strip = ui.widget("strip", *frame, {0, 0}, {600, 100});
    int clicks = 0;
    auto* item = ui.widget("item", *strip, {10, 10}, {80, 80})->addComponent<Button>();
    item->onClick.addListener([&] { ++clicks; });
    expectNear(list->normalizedPosition(), {0.0f, 0.5f}, "left-aligned: its travel's right end");

    ui.touchDown(1, {150, 150});  // on the item
    ui.touchMove(1, {100, 170});  // dragging the list takes the finger from the item
    EXPECT_FALSE(item->isPressed());
    EXPECT_NEAR(list->normalizedPosition().x, 50.0f / 400.0f, 1e-4f);
    EXPECT_NEAR(list->normalizedPosition().y, 0.5f, 1e-4f) << "no vertical travel";
    ui.touchMove(1, {400, 150});  // 250 past the end of its travel: follows less than half
    const float pulled = strip->getComponent<RectTransform>()->anchoredPosition().x;
    EXPECT_GT(pulled, 0.0f);
    EXPECT_LT(pulled, 100.0f);
    ui.touchUp(1, {400, 150});
    EXPECT_EQ(clicks, 0);
    for (int i = 0; i < 7; ++i)
        ui.frame();
    EXPECT_NEAR(strip->getComponent<RectTransform>()->anchoredPosition().x, 0.0f, 1e-4f);

    list->setNormalizedPosition({1.0f, 0.5f});
    EXPECT_NEAR(strip->getComponent<RectTransform>()->anchoredPosition().x, -400.0f, 1e-3f);
}

TEST(ScrollRectFinger, HoldsAKnobAtADeflectionMovesBetweenFramesAndYieldsToARealFinger) {
    UiScene ui;
    Canvas* canvas = ui.canvas();
    Journal leftJournal, rightJournal;
    ScrollRect* left = joystick(ui, canvas->gameObject(), {40, 40}, leftJournal);
    ScrollRect* right = joystick(ui, canvas->gameObject(), {700, 40}, rightJournal);
    ui.frame();
    ScrollRectFinger finger(900);

    finger.hold(ui.events, *left, {1.0f, 0.0f});
    ui.frame();
    expectNear(stickValue(left->normalizedPosition()), {1.0f, 0.0f}, "right end of the travel");
    finger.hold(ui.events, *left, {-3.0f, 2.0f});
    ui.frame();
    expectNear(stickValue(left->normalizedPosition()), {-1.0f, 1.0f}, "axes clamped to the ends");
    EXPECT_EQ(leftJournal.events, (std::vector<std::string>{"begin"}));

    finger.hold(ui.events, *right, {0.0f, -0.5f});  // another frame: the first is let go
    ui.frame();
    EXPECT_EQ(leftJournal.events, (std::vector<std::string>{"begin", "end"}));
    expectNear(stickValue(right->normalizedPosition()), {0.0f, -0.5f}, "the second frame");
    finger.lift(ui.events);
    for (int i = 0; i < 18; ++i)
        ui.frame();  // 0.3 s: the spring-back takes 0.1
    EXPECT_EQ(rightJournal.events, (std::vector<std::string>{"begin", "end"}));
    expectNear(stickValue(right->normalizedPosition()), {0.0f, 0.0f}, "sprung back");

    ui.touchDown(1, {140, 140});  // a real finger dragging the left frame
    ui.touchMove(1, {150, 140});
    ASSERT_TRUE(left->isDragging());
    finger.hold(ui.events, *left, {1.0f, 1.0f});
    EXPECT_FALSE(finger.isDown()) << "a frame under a real finger is left alone";
}
