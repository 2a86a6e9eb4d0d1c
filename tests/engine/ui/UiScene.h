#pragma once
// A headless screen for widget tests: a world with its input and event system, canvases of
// reference size equal to the screen (one canvas unit per pixel), widgets placed by their
// bottom-left corner, and frames driven the way the frontend drives them.

#include <functional>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

class UiScene {
  public:
    static constexpr double FRAME = 1.0 / 60.0;

    World world;
    Input& input = world.system<Input>();
    EventSystem& events = world.system<EventSystem>();

    UiScene() { input.setScreenSize(960, 640); }

    // A root canvas covering the 960 x 640 screen at one pixel per unit.
    Canvas* canvas(int sortingOrder = 0) {
        GameObject* o = world.createObject("canvas");
        auto* c = o->addComponent<Canvas>();
        c->referenceResolution = Vector2{960.0f, 640.0f};
        c->sortingOrder = sortingOrder;
        c->refresh();
        return c;
    }

    // A widget with an Image whose rectangle is `min` to `min + size` inside its parent's.
    GameObject* widget(const char* name, GameObject& parent, Vector2 min, Vector2 size) {
        GameObject* o = world.createObject(name, &parent);
        auto* r = o->addComponent<RectTransform>();
        r->setAnchors(Vector2{0.0f}, Vector2{0.0f});
        r->setPivot(Vector2{0.0f});
        r->setSizeDelta(size);
        r->setAnchoredPosition(min);
        o->addComponent<Image>();
        return o;
    }
    GameObject* widget(const char* name, Component& parent, Vector2 min, Vector2 size) {
        return widget(name, parent.gameObject(), min, size);
    }

    // One frame: the frame's input, routed to the widgets, then the world's step.
    void frame(const std::function<void(Input&)>& feed = {}) {
        input.beginFrame();
        if (feed) feed(input);
        events.process();
        world.step(FRAME);
    }
    void touchDown(int64_t finger, Vector2 p) {
        frame([&](Input& in) { in.beginTouch(finger, p); });
    }
    void touchMove(int64_t finger, Vector2 p) {
        frame([&](Input& in) { in.moveTouch(finger, p); });
    }
    void touchUp(int64_t finger, Vector2 p) {
        frame([&](Input& in) { in.endTouch(finger, p); });
    }
};

}  // namespace engine::test
