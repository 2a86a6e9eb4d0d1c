// Pointer and touch input through the event system: clicks on buttons and toggles, slider drags,
// and which widget is on top.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiScene.h"

using namespace engine;
using engine::test::UiScene;

namespace {

class PointerRouting : public ::testing::Test {
  protected:
    // Must stay declared before `canvas`: members are initialised in declaration order, and the
    // canvas is created from this scene.
    UiScene ui;
    Canvas* canvas = ui.canvas();

    // A button over (100, 100) - (300, 180) counting its clicks into `clicks`.
    Button* button(const char* name, int& clicks, GameObject* parent = nullptr,
                   Vector2 min = {100, 100}) {
        // The widget brings the Image that lets the pointer find it; Button only adds the
        // reaction. `min` is relative to the parent, so it equals screen pixels only under a
        // canvas that covers the screen at one pixel per unit.
        GameObject* o = ui.widget(name, parent ? *parent : canvas->gameObject(), min, {200, 80});
        auto* b = o->addComponent<Button>();
        // The counter is captured by reference, so it has to outlive any click the button can
        // still receive.
        b->onClick.addListener([&clicks] { ++clicks; });
        return b;
    }
};

}  // namespace

TEST_F(PointerRouting, AButtonClicksOnceForDownAndUpOnIt) {
    struct Case {
        const char* name;
        std::function<void(Button&)> setUp;
        std::vector<Vector2> path;  // down at the first point, moves, up at the last
        bool pressedWhileDown;      // the pressed look
        int expectedClicks;
    };
    // The pressed look and the click are separate: a button that is not interactable still shows
    // the press but does not click, while an inactive object or a disabled component does neither.
    // A click needs both the press and the release on the button; where the finger went in between
    // does not matter.
    const std::vector<Case> cases = {
        {"down and up inside", nullptr, {{150, 120}, {160, 130}}, true, 1},
        {"not interactable",
         [](Button& b) { b.interactable = false; },
         {{150, 120}, {150, 120}},
         true,
         0},
        {"released outside", nullptr, {{150, 120}, {400, 130}}, true, 0},
        {"out and back in", nullptr, {{150, 120}, {400, 130}, {250, 160}}, true, 1},
        {"pressed outside, released inside", nullptr, {{50, 50}, {150, 120}}, false, 0},
        {"object inactive",
         [](Button& b) { b.gameObject().setActive(false); },
         {{150, 120}, {150, 120}},
         false,
         0},
        {"component disabled",
         [](Button& b) { b.setEnabled(false); },
         {{150, 120}, {150, 120}},
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        Button* b = button(c.name, clicks);
        if (c.setUp) c.setUp(*b);
        ui.touchDown(1, c.path.front());
        // Sends only the points between the first and the last, so a two-point path has no move at
        // all. "out and back in" is thus checked below with its finger at (400, 130), off the
        // button, and must still look pressed.
        for (size_t i = 1; i + 1 < c.path.size(); ++i)
            ui.touchMove(1, c.path[i]);
        EXPECT_EQ(b->isPressed(), c.pressedWhileDown);
        ui.touchUp(1, c.path.back());
        EXPECT_EQ(clicks, c.expectedClicks);
        EXPECT_FALSE(b->isPressed());
        // The next case puts its button on the same spot, so this one has to go first or the two
        // would compete for the touch.
        ui.world.destroy(&b->gameObject());
        ui.frame();
    }
}

TEST_F(PointerRouting, MouseTapsAndDirectClicksReachTheBindingToo) {
    int clicks = 0;
    Button* b = button("ok", clicks);
    // Both edges arrive before the events are processed once, so the click must come from the
    // recorded press and release; looking only at the button's state at the end of the frame would
    // miss it.
    ui.frame([](Input& in) {  // press and release within one frame
        in.moveMouse({200, 140});
        in.pressMouseButton(MouseButton::LEFT);
        in.releaseMouseButton(MouseButton::LEFT);
    });
    EXPECT_EQ(clicks, 1);
    // A direct click runs the same listeners without a pointer, and its result tells whether the
    // button accepted it.
    EXPECT_TRUE(b->click());
    EXPECT_EQ(clicks, 2);
    b->interactable = false;
    EXPECT_FALSE(b->click());
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerRouting, TheTopmostWidgetUnderThePointerTakesIt) {
    int below = 0, above = 0;
    button("below", below);
    Button* top = button("above", above);  // a later sibling: drawn over the first
    const auto tap = [&] {
        ui.touchDown(1, {200, 140});
        ui.touchUp(1, {200, 140});
    };
    tap();
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);

    // A panel over both swallows the touch; once it stops catching pointers it lets it through.
    Canvas* popup = ui.canvas(5);
    // The panel has an Image but no Button: catching the pointer is enough to keep the touch from
    // what lies under it, even with nothing there to react.
    GameObject* panel = ui.widget("panel", *popup, {0, 0}, {960, 640});
    tap();
    EXPECT_EQ(above, 1);
    panel->getComponent<Image>()->raycastTarget = false;
    tap();
    EXPECT_EQ(above, 2);

    // A canvas created earlier but sorted higher is on top; disabling it hides its buttons.
    int front = 0;
    ui.world.destroy(&popup->gameObject());
    Canvas* early = ui.canvas(-1);
    Canvas* late = ui.canvas(-2);
    // Changed after creation, so the next tap must go by the current order. It lifts this canvas
    // from below the fixture's canvas, at 0, to above it; `late` stays below at -2.
    early->sortingOrder = 10;
    button("front", front, &early->gameObject());
    int back = 0;
    button("back", back, &late->gameObject());
    tap();
    EXPECT_EQ(front, 1);
    early->setEnabled(false);
    tap();
    EXPECT_EQ(front, 1);
    EXPECT_EQ(above, 3) << "the lower canvas takes it again";

    // A text child of the button passes its touches up to the button.
    early->setEnabled(true);
    // Covers (110, 110) to (160, 130) on screen, so the touch at (115, 115) lands on the label,
    // not directly on the button.
    ui.widget("label", top->gameObject(), {10, 10}, {50, 20});
    GameObject* label = top->gameObject().findChild("label");
    ASSERT_NE(label, nullptr);
    // The "front" button also covers that point and would take the touch; deactivating the object
    // removes it, as disabling the canvas did before.
    early->gameObject().setActive(false);
    ui.touchDown(1, {115, 115});
    ui.touchUp(1, {115, 115});
    EXPECT_EQ(above, 4);
}

TEST_F(PointerRouting, DraggingASliderSetsItsValueFromThePointer) {
    GameObject* o = ui.widget("volume", canvas->gameObject(), {100, 100}, {400, 40});
    auto* slider = o->addComponent<Slider>();
    slider->setMaxValue(10.0f);
    std::vector<float> heard;
    slider->onValueChanged.addListener([&](float v) { heard.push_back(v); });

    // The track runs from x = 100 to 500, so the value is (200 - 100) / 400 * 10 = 2.5. Pressing
    // alone sets it, with no move needed.
    ui.touchDown(3, {200, 120});  // a quarter of the way
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    ui.touchMove(3, {400, 300});  // three quarters; off the slider vertically still drags
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    ui.touchMove(3, {900, 120});  // past the right end
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    ui.touchMove(3, {0, 120});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    ui.touchUp(3, {0, 120});
    // Four entries for five events: the release repeats the value 0 and is not reported, as
    // listeners hear changes only.
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10.0f, 0.0f}));

    slider->setWholeNumbers(true);
    ui.touchDown(3, {230, 120});  // 3.25 rounds to 3
    ui.touchUp(3, {230, 120});
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);

    slider->interactable = false;
    // At the right end this would give 10 if the slider still took input.
    ui.touchDown(3, {500, 120});
    ui.touchUp(3, {500, 120});
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
}

TEST(Slider, KeepsItsValueInsideTheRange) {
    struct Case {
        float min, max, set;
        bool whole;
        float expected;
    };
    // NAN is ignored and the earlier 0.5 stays. With the minimum 5 above the maximum 2, the
    // minimum wins, so 9 becomes 5.
    const std::vector<Case> cases = {
        {0, 1, 0.25f, false, 0.25f}, {0, 1, 1.5f, false, 1.0f}, {0, 1, -2.0f, false, 0.0f},
        {0, 1, NAN, false, 0.5f},    {0, 10, 6.6f, true, 7.0f}, {5, 2, 9.0f, false, 5.0f},
    };
    UiScene ui;
    for (const Case& c : cases) {
        auto* slider = ui.world.createObject("slider")->addComponent<Slider>();
        // Gives the NAN case a known value to keep.
        slider->setValue(0.5f);
        slider->setMinValue(c.min);
        slider->setMaxValue(c.max);
        slider->setWholeNumbers(c.whole);
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }
    auto* slider = ui.world.createObject("slider")->addComponent<Slider>();
    slider->setValue(0.8f);
    // Starts outside the range, so a listener that is not called cannot pass the check.
    float heard = -1.0f;
    slider->onValueChanged.addListener([&](float v) { heard = v; });
    slider->setMaxValue(0.5f);
    EXPECT_FLOAT_EQ(heard, 0.5f) << "narrowing the range pulls the value in, and says so";
}

TEST_F(PointerRouting, AToggleFlipsOnClickAndTellsItsListeners) {
    GameObject* o = ui.widget("radar", canvas->gameObject(), {100, 100}, {40, 40});
    auto* toggle = o->addComponent<Toggle>();
    std::vector<bool> heard;
    toggle->onValueChanged.addListener([&](bool on) { heard.push_back(on); });
    ui.touchDown(1, {120, 120});
    ui.touchUp(1, {120, 120});
    // A new toggle starts on, so the first tap turns it off.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(toggle->click());
    toggle->setIsOnWithoutNotify(false);
    toggle->interactable = false;
    EXPECT_FALSE(toggle->click());
    // Only the tap and the accepted click are heard; the silent set and the refused click add
    // nothing.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}
