/*
 * Turns a world's labels and widgets into textured rectangles and polygons queued on the overlay.
 * A frame starts in draw(), which stores the window height and the object under the pointer,
 * because drawGraphic() reads both for each widget it draws. Text goes through the text cache to
 * become a texture of a given pixel size, and sprites come from the texture cache. Widget
 * rectangles count y from the bottom while the overlay counts it from the top, so widget positions
 * are flipped with the stored height.
 */
#include "frontend/UiRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/Toggle.h"

namespace frontend {

using engine::Vector2;
using engine::Vector4;

namespace {

constexpr Vector4 SLIDER_FILL{1.0f, 0.72f, 0.2f, 1.0f};  // the filled part of a slider
constexpr Vector4 CHECK_MARK{0.15f, 0.15f, 0.15f, 1.0f};

Vector4 toVector(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

OverlayRenderer::Align horizontal(engine::TextAnchor anchor) {
    switch (anchor) {
        case engine::TextAnchor::UPPER_LEFT:
        case engine::TextAnchor::MIDDLE_LEFT:
        case engine::TextAnchor::LOWER_LEFT:
            return OverlayRenderer::Align::LEFT;
        case engine::TextAnchor::UPPER_RIGHT:
        case engine::TextAnchor::MIDDLE_RIGHT:
        case engine::TextAnchor::LOWER_RIGHT:
            return OverlayRenderer::Align::RIGHT;
        default:
            return OverlayRenderer::Align::CENTER;
    }
}

// 0 top, 1 middle, 2 bottom.
int vertical(engine::TextAnchor anchor) {
    // Relies on the anchors being numbered row by row from zero, three to a row: a value of 5
    // gives 5 / 3 = 1, the middle row.
    return static_cast<int>(anchor) / 3;
}

// Pixels per canvas unit of a widget: its screen width over its layout width.
float unitScale(const engine::RectTransform& rt) {
    const float width = rt.size().x;
    // A widget 200 units wide that covers 300 pixels gives 1.5, so a font size of 20 on it becomes
    // 30 pixels.
    if (width > 1e-3f) return rt.screenRect().width() / width;
    // A widget without layout width can't be divided by, so the scale comes from its root canvas
    // instead, or is 1 when there is none.
    const engine::Canvas* canvas = rt.gameObject().getComponentInParent<engine::Canvas>();
    while (canvas != nullptr && !canvas->isRootCanvas()) {
        // The search restarts from the parent of the nested canvas's object, so each round moves
        // up the tree and the loop ends.
        const engine::GameObject* parent = canvas->gameObject().parent();
        canvas = parent ? parent->getComponentInParent<engine::Canvas>() : nullptr;
    }
    return canvas ? canvas->scaleFactor() : 1.0f;
}

// The colour of a control's graphic in its state: darker while pressed, lighter while the mouse
// is over it (`hovered`: the widget under the pointer), faded when disabled.
Vector4 controlLook(const engine::GameObject& object, Vector4 colour,
                    const engine::GameObject* hovered) {
    // The first of button, toggle and slider found on the object decides its state. A slider
    // reports no press here, and an object with none of them keeps its colour.
    bool interactable = true, pressed = false;
    if (const auto* button = object.getComponent<engine::Button>()) {
        interactable = button->interactable;
        pressed = button->isPressed();
    } else if (const auto* toggle = object.getComponent<engine::Toggle>()) {
        interactable = toggle->interactable;
        pressed = toggle->isPressed();
    } else if (const auto* slider = object.getComponent<engine::Slider>()) {
        interactable = slider->interactable;
    }
    // The order sets the priority: disabled wins over pressed, and pressed wins over hovered.
    if (!interactable)
        return {colour.x * 0.55f, colour.y * 0.55f, colour.z * 0.55f, colour.w * 0.6f};
    if (pressed) return {colour.x * 0.72f, colour.y * 0.72f, colour.z * 0.72f, colour.w};
    const bool control = object.getComponent<engine::Button>() != nullptr ||
                         object.getComponent<engine::Toggle>() != nullptr ||
                         object.getComponent<engine::Slider>() != nullptr;
    // The pointer may rest on a child, such as the caption of a button, and that still counts as
    // hovering the control.
    if (control && hovered != nullptr && (hovered == &object || hovered->isChildOf(object))) {
        // The added 0.08 lightens black too, which the factor alone would leave black. A channel
        // of 0.5 becomes 0.68, and 0.8 would reach 1.04 and is held at 1.
        const auto lift = [](float c) { return std::min(1.0f, c * 1.2f + 0.08f); };
        return {lift(colour.x), lift(colour.y), lift(colour.z), colour.w};
    }
    return colour;
}

}  // namespace

void UiRenderer::draw(engine::World& world, const SceneRenderer& scene, int height) {
    height_ = static_cast<float>(std::max(1, height));
    drawSceneTexts(world, scene);
    auto* events = world.findSystem<engine::EventSystem>();
    // Without an event system there is no widget list to draw, but the scene texts are already
    // queued by now.
    if (events == nullptr) return;
    // The mouse's hover lights the control under it, while the mouse is the input in use.
    hovered_ = nullptr;
    if (const auto* input = world.findSystem<engine::Input>();
        input != nullptr && input->inputKind() == engine::InputKind::KEYBOARD_MOUSE) {
        hovered_ = events->raycast(input->mousePosition());
    }
    // The list is a member so that its storage can be reused from frame to frame. It has to be
    // emptied first, or last frame's pointers could be drawn again.
    graphics_.clear();
    events->collectGraphics(graphics_);
    for (engine::Graphic* graphic : graphics_)
        drawGraphic(world, *graphic);
}

// Walks the active objects with a stack of its own instead of recursion. An inactive object is not
// pushed, so nothing below it is visited either.
void UiRenderer::drawSceneTexts(engine::World& world, const SceneRenderer& scene) {
    stack_.clear();
    for (const auto& root : world.roots()) {
        if (root->activeInHierarchy()) stack_.push_back(root.get());
    }
    while (!stack_.empty()) {
        const engine::GameObject* object = stack_.back();
        stack_.pop_back();
        // Children are pushed before the label is looked at, since the checks below leave the
        // round early and would otherwise drop the whole subtree.
        for (const auto& child : object->children()) {
            if (child->activeInHierarchy()) stack_.push_back(child.get());
        }
        const auto* label = object->getComponent<engine::TextMesh>();
        if (label == nullptr || !label->enabled() || label->text.empty() || label->color.a <= 0.0f)
            continue;
        const engine::Vector3 place = object->transform().position();
        Vector2 pixel;
        if (!scene.worldToScreen(place, pixel)) continue;
        // The size in pixels follows the distance to the camera through pixelsPerUnitAt: a
        // character size of 0.5 at scale 2 with 40 pixels per unit gives 40.
        const float size = label->characterSize * object->transform().lossyScale().y *
                           scene.pixelsPerUnitAt(place);
        const int pixels = static_cast<int>(std::lround(size));
        // Labels this small are dropped before the cache is asked for a texture of them.
        if (pixels < 4) continue;
        const TextCache::Text* rendered =
            text_.get(label->text, pixels, true, TextCache::LineAlign::CENTER);
        if (rendered == nullptr) continue;
        const auto w = static_cast<float>(rendered->width),
                   h = static_cast<float>(rendered->height);
        const OverlayRenderer::Align align = horizontal(label->anchor);
        const float left = align == OverlayRenderer::Align::LEFT    ? pixel.x
                           : align == OverlayRenderer::Align::RIGHT ? pixel.x - w
                                                                    : pixel.x - w * 0.5f;
        // The anchor row 0, 1 or 2 lifts the text by none, half or all of its height. A lower
        // anchor on a 20 pixel text lifts it by 20, so its bottom edge sits on the point.
        const float top = pixel.y - h * 0.5f * static_cast<float>(vertical(label->anchor));
        // A dark outline keeps the name readable on any ground.
        const Vector4 shade{0.0f, 0.0f, 0.0f, label->color.a * 0.7f};
        // The dark copy is queued first, two pixels right and down, so that the coloured one
        // covers it. Both use the same texture, placed on whole pixels.
        overlay_.rect(std::round(left) + 2.0f, std::round(top) + 2.0f, w, h, shade,
                      rendered->texture);
        overlay_.rect(std::round(left), std::round(top), w, h, toVector(label->color),
                      rendered->texture);
    }
}

// Draws by the graphic's actual type, then adds the marks of a slider or toggle on the same
// object. An early return ends the whole widget, those marks included.
void UiRenderer::drawGraphic(const engine::World& world, engine::Graphic& graphic) {
    const engine::RectTransform* rt = graphic.rectTransform();
    if (rt == nullptr) return;
    const engine::GameObject& object = graphic.gameObject();
    const std::array<Vector2, 4> screen = rt->screenCorners();  // bl, tl, tr, br; y up
    std::array<Vector2, 4> c;
    // Flips y for the overlay: in a window 600 high, a corner at y 100 goes to 500. The corner
    // order stays bottom left, top left, top right, bottom right as seen on screen.
    for (size_t i = 0; i < 4; ++i)
        c[i] = {screen[i].x, height_ - screen[i].y};
    const Vector4 colour = controlLook(object, toVector(graphic.color), hovered_);

    if (auto* image = dynamic_cast<engine::Image*>(&graphic)) {
        const GLuint texture = textures_.get(world, image->sprite);
        const float f = image->fillAmount();
        using Fill = engine::Image::FillMethod;
        if (image->fillMethod == Fill::HORIZONTAL) {
            if (f <= 0.0f) return;
            // The rectangle and the texture are cut at the same fraction, so the picture is
            // uncovered from the left rather than squeezed: 0.25 of a 200 pixel image shows 50
            // pixels, with u running up to 0.25.
            const Vector2 p[4] = {c[0], c[1], glm::mix(c[1], c[2], f), glm::mix(c[0], c[3], f)};
            const Vector2 uv[4] = {{0, 1}, {0, 0}, {f, 0}, {f, 1}};
            overlay_.polygon(p, uv, 4, colour, texture);
        } else if (image->fillMethod == Fill::VERTICAL) {
            if (f <= 0.0f) return;
            // Grows from the bottom edge. Texture v is 1 at the bottom, so a fill of 0.25 shows v
            // from 1 up to 0.75.
            const Vector2 p[4] = {c[0], glm::mix(c[0], c[1], f), glm::mix(c[3], c[2], f), c[3]};
            const Vector2 uv[4] = {{0, 1}, {0, 1 - f}, {1, 1 - f}, {1, 1}};
            overlay_.polygon(p, uv, 4, colour, texture);
        } else if (image->fillMethod == Fill::RADIAL_360 && f < 1.0f) {
            if (f <= 0.0f) return;
            // A fan clockwise from the top, each spoke reaching the rectangle's edge.
            Vector2 p[64], uv[64];
            const Vector2 centre = (c[0] + c[2]) * 0.5f;
            // Taken from the corners rather than from a width and height, so a turned rectangle
            // gets a fan turned with it.
            const Vector2 right = (c[3] - c[0]), up = (c[1] - c[0]);  // window space
            p[0] = centre;
            uv[0] = {0.5f, 0.5f};
            // One step for every 6 degrees at most: a quarter fill takes 15 steps and 17 points.
            const int steps = std::max(2, static_cast<int>(std::ceil(f * 60.0f)));
            for (int i = 0; i <= steps; ++i) {
                const float a =
                    f * 2.0f * engine::PI * static_cast<float>(i) / static_cast<float>(steps);
                Vector2 d{std::sin(a), std::cos(a)};
                // Stretches the spoke until its longer component is 0.5, which puts its end on the
                // edge of a unit square. At 45 degrees (0.71, 0.71) becomes (0.5, 0.5), the corner
                // itself.
                d *= 0.5f / std::max(std::abs(d.x), std::abs(d.y));
                p[i + 1] = centre + right * d.x + up * d.y;
                uv[i + 1] = {0.5f + d.x, 0.5f - d.y};
            }
            overlay_.polygon(p, uv, steps + 2, colour, texture);
        } else {
            const Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
            overlay_.polygon(c.data(), uv, 4, colour, texture);
        }
    } else if (auto* raw = dynamic_cast<engine::RawImage*>(&graphic)) {
        const GLuint texture = textures_.get(world, raw->texture);
        const engine::Rect& r = raw->uvRect;
        // The rectangle counts v from the bottom and the drawn texture from the top, so v is
        // turned over here.
        const Vector2 uv[4] = {{r.min.x, 1 - r.min.y},
                               {r.min.x, 1 - r.max.y},
                               {r.max.x, 1 - r.max.y},
                               {r.max.x, 1 - r.min.y}};
        overlay_.polygon(c.data(), uv, 4, colour, texture);
    } else if (auto* label = dynamic_cast<engine::Text*>(&graphic)) {
        if (label->text.empty()) return;
        const engine::Rect box = rt->screenRect();
        // Text is rendered at its final pixel size instead of being scaled afterwards, and the
        // rectangle below takes the texture's own size.
        const int pixels = static_cast<int>(std::lround(label->fontSize * unitScale(*rt)));
        if (pixels < 3) return;
        const OverlayRenderer::Align align = horizontal(label->alignment);
        const auto lines = align == OverlayRenderer::Align::LEFT     ? TextCache::LineAlign::LEFT
                           : align == OverlayRenderer::Align::CENTER ? TextCache::LineAlign::CENTER
                                                                     : TextCache::LineAlign::RIGHT;
        // Long texts wrap inside their rectangle instead of running past it.
        const TextCache::Text* rendered = text_.get(label->text, pixels, false, lines,
                                                    static_cast<int>(std::floor(box.width())));
        if (rendered == nullptr) return;
        const auto w = static_cast<float>(rendered->width),
                   h = static_cast<float>(rendered->height);
        const float x = align == OverlayRenderer::Align::LEFT    ? box.min.x
                        : align == OverlayRenderer::Align::RIGHT ? box.max.x - w
                                                                 : box.center().x - w * 0.5f;
        // The box still counts y from the bottom, so its largest y is the upper edge on screen.
        const float top = height_ - box.max.y;
        const float y = vertical(label->alignment) == 0   ? top
                        : vertical(label->alignment) == 1 ? top + (box.height() - h) * 0.5f
                                                          : top + box.height() - h;
        overlay_.rect(std::round(x), std::round(y), w, h, colour, rendered->texture);
    }

    // Controls draw their state over their graphic.
    if (const auto* slider = object.getComponent<engine::Slider>()) {
        const float v = slider->normalizedValue();
        // The middles of the left and right edges: the bar runs along the line between them.
        const Vector2 left = (c[0] + c[1]) * 0.5f, right = (c[3] + c[2]) * 0.5f;
        // A fifth of the height to either side makes the bar two fifths high: on a slider 20
        // pixels high the bar takes 8, and the knob below 26.
        const Vector2 halfUp = (c[1] - c[0]) * 0.2f;
        const Vector2 end = glm::mix(left, right, v);
        const Vector2 fill[4] = {left - halfUp, left + halfUp, end + halfUp, end - halfUp};
        const Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        overlay_.polygon(fill, uv, 4, controlLook(object, SLIDER_FILL, hovered_));
        const float knob = glm::length(c[1] - c[0]) * 1.3f;
        // The knob is centred on the end of the fill and queued after it, so it covers that end.
        // At either limit half of it reaches past the widget's edge.
        overlay_.rect(end.x - knob * 0.5f, end.y - knob * 0.5f, knob, knob,
                      controlLook(object, Vector4{1.0f}, hovered_), overlay_.discTexture());
    } else if (const auto* toggle = object.getComponent<engine::Toggle>();
               toggle && toggle->isOn()) {
        // The shorter side decides, so the check fits a wide toggle as well: 100 by 30 pixels
        // gives a size of 24.
        const float side = std::min(glm::length(c[1] - c[0]), glm::length(c[3] - c[0]));
        const Vector2 centre = (c[0] + c[2]) * 0.5f;
        const TextCache::Text* check =
            text_.get("\u2714", std::max(6, static_cast<int>(side * 0.8f)), true);
        if (check != nullptr) {
            overlay_.rect(std::round(centre.x - static_cast<float>(check->width) * 0.5f),
                          std::round(centre.y - static_cast<float>(check->height) * 0.5f),
                          static_cast<float>(check->width), static_cast<float>(check->height),
                          controlLook(object, CHECK_MARK, hovered_), check->texture);
        }
    }
}

}  // namespace frontend
