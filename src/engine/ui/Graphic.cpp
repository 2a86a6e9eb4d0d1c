/*
 * Looks up a widget's layout and canvas afresh on each call, and hit-tests a point by flag and
 * visibility first, then by the RectTransform's rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject().getComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

bool Graphic::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    // Walks to the root, since a disabled canvas further up hides the widget as surely as the
    // nearest one.
    for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
        if (const auto* c = o->getComponent<Canvas>(); c != nullptr && !c->enabled()) return false;
    }
    return true;
}

bool Graphic::raycast(Vector2 screenPoint) const {
    if (!raycastTarget || !isVisible()) return false;
    const RectTransform* r = rectTransform();
    return r != nullptr && r->containsScreenPoint(screenPoint);
}

}  // namespace engine
