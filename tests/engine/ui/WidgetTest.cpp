// What the renderer reads of the widgets: fill amounts kept in range, drawing order and
// visibility through canvases and activation, and material colours by property name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScene.h"

using namespace engine;
using engine::test::UiScene;

TEST(Image, FillAmountStaysWithinZeroAndOne) {
    struct Case {
        float set, expected;
    };
    // NaN has a case of its own because every ordered comparison with it is false, so a clamp made
    // of plain comparisons can let it through. Here it has to read back as 0.
    const std::vector<Case> cases = {{0.3f, 0.3f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {NAN, 0.0f}};
    UiScene ui;
    auto* image = ui.world.createObject("gauge")->addComponent<Image>();
    for (const Case& c : cases) {
        image->setFillAmount(c.set);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.expected) << c.set;
    }
}

TEST(EventSystem, ListsVisibleGraphicsInDrawingOrder) {
    UiScene ui;
    // The canvas with the higher order is created first, so creation order alone would list
    // overlay at the front. The first expected list has it last.
    Canvas* top = ui.canvas(3);
    Canvas* bottom = ui.canvas(0);
    GameObject* panel = ui.widget("panel", *bottom, {0, 0}, {100, 100});
    ui.widget("icon", *panel, {0, 0}, {10, 10});
    // The widget already carries an Image, so this object holds two graphics. The list must give
    // both, the Image before the Text added after it.
    ui.widget("label", *panel, {20, 0}, {10, 10})->addComponent<Text>();
    ui.widget("hidden", *panel, {40, 0}, {10, 10})->setActive(false);
    ui.widget("disabled", *panel, {60, 0}, {10, 10})->getComponent<Image>()->setEnabled(false);
    GameObject* nested = ui.widget("nested", *panel, {80, 0}, {10, 10});
    auto* nestedCanvas = nested->addComponent<Canvas>();
    ui.widget("insideNested", *nested, {0, 0}, {5, 5});
    ui.widget("overlay", *top, {0, 0}, {960, 640});

    const auto drawn = [&] {
        std::vector<Graphic*> graphics;
        ui.events.collectGraphics(graphics);
        std::vector<std::string> names;
        for (const Graphic* g : graphics) {
            EXPECT_TRUE(g->isVisible()) << g->gameObject().name();
            names.push_back(g->gameObject().name() +
                            (dynamic_cast<const Text*>(g) ? "(text)" : ""));
        }
        return names;
    };
    EXPECT_EQ(drawn(), (std::vector<std::string>{"panel", "icon", "label", "label(text)", "nested",
                                                 "insideNested", "overlay"}));
    // Switching off the nested canvas drops the graphic on its own object as well as the one below
    // it, though both images stay enabled. Order -1 then puts overlay before the bottom canvas at
    // 0.
    nestedCanvas->setEnabled(false);
    top->sortingOrder = -1;
    EXPECT_EQ(drawn(),
              (std::vector<std::string>{"overlay", "panel", "icon", "label", "label(text)"}));
    EXPECT_FALSE(nested->getComponent<Image>()->isVisible());
    EXPECT_FALSE(nestedCanvas->isRootCanvas());
}

TEST(Material, ReachesItsMainColourByPropertyName) {
    Material m;
    m.setColor(Material::COLOR, Vector4{0.5f, 0.4f, 0.3f, 1.0f});
    EXPECT_EQ(m.color, Vector4(0.5f, 0.4f, 0.3f, 1.0f));
    // Changing the field directly must show through the named lookup. 0.5 - 0.25 is exact in
    // binary, so comparing with == holds.
    m.color.x -= 0.25f;
    EXPECT_EQ(m.getColor("_Color"), Vector4(0.25f, 0.4f, 0.3f, 1.0f));
    EXPECT_FALSE(m.hasColor("_EmissionColor"));
    // A colour that was never set reads as all ones, while hasColor still tells it from one set to
    // white.
    EXPECT_EQ(m.getColor("_EmissionColor"), Vector4(1.0f));
    m.setColor("_EmissionColor", Vector4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m.getColor("_EmissionColor"), Vector4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m.color, Vector4(0.25f, 0.4f, 0.3f, 1.0f));
}
