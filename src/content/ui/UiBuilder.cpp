/*
 * Builds the screens' widgets as scene objects. The private placed() creates the object, adds a
 * RectTransform and copies a Layout into it; the image and text builders then add one component to
 * that object and fill in its fields, while group() stops at the bare rectangle. button() is
 * composed of image() and text(). canvas() goes its own way because its rectangle depends on what
 * encloses it.
 */
#include "content/ui/UiBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::ui {

namespace {
engine::GameObject* placed(engine::World& world, const std::string& name,
                           engine::GameObject* parent, const Layout& layout) {
    // The RectTransform is added before the caller attaches its own component, so that component
    // starts on an object whose rectangle is already laid out.
    engine::GameObject* object = world.createObject(name, parent);
    auto* rect = object->addComponent<engine::RectTransform>();
    rect->setAnchors(layout.anchorMin, layout.anchorMax);
    rect->setPivot(layout.pivot);
    rect->setSizeDelta(layout.size);
    rect->setAnchoredPosition(layout.position);
    return object;
}
}  // namespace

// Both anchors are the same point, so they span nothing and the size is the widget's real size.
// The anchor serves as pivot too: at({1, 1}, {-20, -20}, {200, 50}) puts the widget's top-right
// corner 20 units in from the parent's top-right corner.
Layout at(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    return {anchor, anchor, anchor, position, size};
}

// The anchors span the whole parent, so a size of zero beyond that span is exactly the parent's
// size.
Layout fill() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}}; }

engine::Canvas* canvas(engine::World& world, const std::string& name, engine::GameObject* parent,
                       int sortingOrder) {
    // Only a parent for which the search below finds a canvas gets the stretched rectangle; a null
    // parent, or one outside any canvas, leaves the new rectangle at its defaults.
    engine::GameObject* object = world.createObject(name, parent);
    auto* rect = object->addComponent<engine::RectTransform>();
    // A canvas inside another one covers its parent's rectangle (a root canvas fits the screen).
    if (parent != nullptr && parent->getComponentInParent<engine::Canvas>() != nullptr) {
        rect->setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->setSizeDelta({0.0f, 0.0f});
        rect->setAnchoredPosition({0.0f, 0.0f});
    }
    auto* c = object->addComponent<engine::Canvas>();
    c->scaleMode = engine::Canvas::ScaleMode::SCALE_WITH_SCREEN_SIZE;
    c->referenceResolution = REFERENCE_RESOLUTION;
    c->matchWidthOrHeight = 0.5f;
    c->sortingOrder = sortingOrder;
    // Called last, once the scale mode, reference resolution and sorting order are all set.
    c->refresh();
    return c;
}

engine::GameObject* group(engine::World& world, const std::string& name,
                          engine::GameObject* parent, const Layout& layout) {
    return placed(world, name, parent, layout);
}

engine::Image* image(engine::World& world, const std::string& name, engine::GameObject* parent,
                     const Layout& layout, engine::Color color, const std::string& sprite) {
    auto* img = placed(world, name, parent, layout)->addComponent<engine::Image>();
    img->color = color;
    img->sprite = sprite;
    return img;
}

engine::Text* text(engine::World& world, const std::string& name, engine::GameObject* parent,
                   const Layout& layout, const std::string& value, float fontSize,
                   engine::TextAnchor alignment, engine::Color color) {
    auto* t = placed(world, name, parent, layout)->addComponent<engine::Text>();
    t->text = value;
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = color;
    // Texts stay out of pointer hits, so a click on a button's label is left to the button behind
    // it.
    t->raycastTarget = false;
    return t;
}

engine::Button* button(engine::World& world, const std::string& name, engine::GameObject* parent,
                       const Layout& layout, const std::string& label,
                       std::function<void()> onClick, float fontSize) {
    // Image and button share one object, and the label becomes its child, so moving or hiding that
    // object takes the whole button along.
    engine::Image* background = image(world, name, parent, layout, BUTTON_COLOR);
    engine::GameObject* object = &background->gameObject();
    auto* b = object->addComponent<engine::Button>();
    b->onClick.addListener(std::move(onClick));
    text(world, "Label", object, fill(), label, fontSize);
    return b;
}

}  // namespace content::ui
