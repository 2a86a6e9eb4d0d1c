// The market's sliding strip on a canvas of its reference layout: where a drag may start, how
// far it slides, and the wheel, arrow keys and gamepad that step it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "market/ItemPanelController.h"

namespace {

constexpr float START_X = 560.0f;  // the strip's starting x, right of the tabs
constexpr double FRAME = 1.0 / 60.0;

// A strip of `items` buttons on a 1920 x 1080 canvas, on a screen of `width` x `height`.
class Strip {
  public:
    Strip(int items, int width = 1920, int height = 1080) {
        input().setScreenSize(width, height);
        engine::GameObject* root = world.createObject("Market");
        root->addComponent<engine::RectTransform>();
        canvas = root->addComponent<engine::Canvas>();
        canvas->referenceResolution = {1920.0f, 1080.0f};
        canvas->matchWidthOrHeight = 0.5f;
        canvas->refresh();
        engine::GameObject* strip = world.createObject("Items", root);
        rect = strip->addComponent<engine::RectTransform>();
        rect->setAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rect->setPivot({0.0f, 0.5f});
        rect->setSizeDelta({450.0f * static_cast<float>(items), 700.0f});
        rect->setAnchoredPosition({START_X, 0.0f});
        for (int i = 0; i < items; ++i) {
            engine::GameObject* item = world.createObject("Item" + std::to_string(i), strip);
            item->addComponent<engine::RectTransform>();
            item->addComponent<engine::Image>();
            item->addComponent<engine::Button>();
        }
        panel = strip->addComponent<ItemPanelController>();
        frames(1);
    }

    engine::Input& input() { return world.system<engine::Input>(); }
    // Input fed before a call belongs to its first frame: each frame ends by opening the next.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.system<engine::EventSystem>().process();
            world.step(FRAME);
            input().beginFrame();
        }
    }
    float x() const { return rect->anchoredPosition().x; }
    // Pixels of a canvas x on this screen.
    float pixels(float canvasX) const { return canvasX * canvas->scaleFactor(); }

    // Presses at canvas x `from`, moves to `to` and holds there for `seconds`.
    void drag(float from, float to, double seconds) {
        input().moveMouse({pixels(from), 500.0f});
        input().pressMouseButton(engine::MouseButton::LEFT);
        frames(1);
        input().moveMouse({pixels(to), 500.0f});
        frames(static_cast<int>(seconds / FRAME));
    }
    void release() {
        input().releaseMouseButton(engine::MouseButton::LEFT);
        frames(1);
    }

    engine::World world{1};
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* rect = nullptr;
    ItemPanelController* panel = nullptr;
};

}  // namespace

TEST(ItemPanel, FiveItemsSlideNineHundredUnitsLeftAndNoFurtherOnAnyScreen) {
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
        Strip s(5, width, height);
        EXPECT_FLOAT_EQ(s.panel->initialPosX, START_X);
        EXPECT_FLOAT_EQ(s.panel->finalPosX, START_X - 900.0f);
        // Held away from its start, the finger keeps the strip sliding until the bound.
        s.drag(1500.0f, 700.0f, 5.0);
        EXPECT_NEAR(s.x(), START_X - 900.0f, 1.0f) << width;
        EXPECT_GE(s.x(), START_X - 900.0f);
        s.release();
        s.drag(700.0f, 1800.0f, 5.0);
        EXPECT_NEAR(s.x(), START_X, 1.0f) << width;
        EXPECT_LE(s.x(), START_X);
        s.release();
    }
}

TEST(ItemPanel, ThreeItemsFillTheViewAndNeverMove) {
    Strip s(3);
    EXPECT_FLOAT_EQ(s.panel->finalPosX, START_X);
    s.drag(1500.0f, 600.0f, 2.0);
    s.release();
    s.input().scrollMouseWheel(-3.0f);
    s.frames(60);
    EXPECT_FLOAT_EQ(s.x(), START_X);
}

TEST(ItemPanel, ADragStartsOnlyRightOfTheTabsAndBeyondItsThreshold) {
    const struct {
        float from, to;
        bool moves;
    } cases[] = {
        {550.0f, 100.0f, false},   // on the tabs' edge
        {300.0f, 100.0f, false},   // on the tabs
        {1000.0f, 985.0f, false},  // within 20 units of its start
        {1000.0f, 975.0f, true},
    };
    for (const auto& c : cases) {
        Strip s(5);
        s.drag(c.from, c.to, 0.5);
        EXPECT_EQ(s.x() < START_X - 0.01f, c.moves) << c.from << " to " << c.to;
    }
}

TEST(ItemPanel, AReleasedDragEasesOnToItsLastTarget) {
    Strip s(5);
    s.drag(1500.0f, 1300.0f, 2.0 / 60.0);
    const float target = s.panel->curScreenPoint.x;
    const float atRelease = s.x();
    ASSERT_LT(target, atRelease);
    s.release();
    s.frames(120);
    EXPECT_NEAR(s.x(), target, 1.0f);
    EXPECT_FALSE(s.panel->isEasing);
}

TEST(ItemPanel, TheWheelArrowsAndGamepadStepItemByItemWithinTheBounds) {
    const auto steps = [](const std::function<void(Strip&)>& press, int times) {
        Strip s(5);
        for (int i = 0; i < times; ++i) {
            press(s);
            s.frames(1);
        }
        s.frames(180);
        return START_X - s.x();
    };
    const auto tapRight = [](Strip& s) {
        s.input().pressKey(engine::Key::RIGHT);
        s.frames(1);
        s.input().releaseKey(engine::Key::RIGHT);
    };
    EXPECT_NEAR(steps([](Strip& s) { s.input().scrollMouseWheel(-1.0f); }, 1), 450.0f, 1.0f);
    EXPECT_NEAR(steps([](Strip& s) { s.input().scrollMouseWheel(-1.0f); }, 5), 900.0f, 1.0f);
    EXPECT_NEAR(steps(tapRight, 1), 450.0f, 1.0f);
    EXPECT_NEAR(steps(
                    [](Strip& s) {
                        s.input().setGamepadConnected(true);
                        s.input().pressGamepadButton(engine::GamepadButton::RIGHT_SHOULDER);
                        s.frames(1);
                        s.input().releaseGamepadButton(engine::GamepadButton::RIGHT_SHOULDER);
                    },
                    2),
                900.0f, 1.0f);

    Strip back(5);
    back.input().scrollMouseWheel(-2.0f);
    back.frames(180);
    back.input().pressKey(engine::Key::LEFT);
    back.frames(180);
    EXPECT_NEAR(START_X - back.x(), 450.0f, 1.0f);

    Strip stick(5);
    stick.input().setGamepadConnected(true);
    stick.input().setGamepadStick(engine::GamepadSide::LEFT, {1.0f, 0.0f});
    stick.frames(120);
    stick.input().setGamepadStick(engine::GamepadSide::LEFT, {0.0f, 0.0f});
    stick.frames(180);
    EXPECT_NEAR(START_X - stick.x(), 900.0f, 1.0f) << "two seconds of full stick reach the end";
}
