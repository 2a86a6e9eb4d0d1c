#include "app/RadarDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "enemies/EnemyController.h"
#include "enemies/EnemyHubController.h"
#include "enemies/EnemyRoster.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
const engine::Color ENEMY_COLOR{1.0f, 0.35f, 0.25f, 0.95f};
const engine::Color NEST_COLOR{1.0f, 0.8f, 0.2f, 1.0f};
constexpr float ENEMY_SIZE = 4.0f;            // canvas units for a level-1 enemy
constexpr float ENEMY_SIZE_PER_LEVEL = 2.0f;  // more for each level above
constexpr float NEST_SIZE = 11.0f;
const engine::Color SURVIVOR_COLOR{0.6f, 0.9f, 1.0f, 1.0f};
constexpr float SURVIVOR_SIZE = 6.0f;
const engine::Color ARROW_SHADE{0.0f, 0.0f, 0.0f, 0.6f};
constexpr float ARROW_SIZE = 40.0f;    // the arrow's box, canvas units
constexpr float ARROW_STROKE = 24.0f;  // length of each side of its head
constexpr float ARROW_WIDTH = 7.0f;    // thickness of the head's sides

// A plain rectangle under `parent`, centred at `at`, turned by `degrees`; catches no pointer.
void bar(engine::World& world, engine::GameObject* parent, engine::Vector2 at, engine::Vector2 size,
         float degrees, engine::Color color) {
    engine::GameObject* object = world.createObject("Bar", parent);
    auto* rect = object->addComponent<engine::RectTransform>();
    rect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->setSizeDelta(size);
    rect->setAnchoredPosition(at);
    object->transform().setLocalEulerAngles({0.0f, 0.0f, degrees});
    auto* image = object->addComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = false;
}
}  // namespace

engine::Vector2 RadarDisplay::viewPosition(const engine::Camera& camera, float aspect,
                                           const engine::Vector3& point) {
    const auto& eye = camera.gameObject().transform();
    const engine::Vector3 d = point - eye.position();
    const engine::Vector3 local{glm::dot(d, eye.right()), glm::dot(d, eye.up()),
                                glm::dot(d, eye.forward())};
    const float tanHalf = std::tan(0.5f * camera.fieldOfView * engine::DEG2RAD);
    const engine::Vector2 spread{local.x / (tanHalf * aspect), local.y / tanHalf};
    if (local.z > camera.nearClipPlane) return spread / local.z;
    // Behind the camera (or beside it): no point on the screen, only a direction, pushed out
    // of the unit square so that it reads as off screen.
    const float length = glm::length(spread);
    if (length < 1e-6f) return {0.0f, -2.0f};
    return spread / length * 2.0f;
}

RadarDisplay::Mark RadarDisplay::makeMark(engine::Color color) {
    engine::GameObject* object = world().createObject("Mark", &gameObject());
    Mark mark;
    mark.rect = object->addComponent<engine::RectTransform>();
    mark.rect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    mark.image = object->addComponent<engine::Image>();
    mark.image->color = color;
    mark.image->raycastTarget = false;
    mark.image->setEnabled(false);
    return mark;
}

RadarDisplay::Arrow RadarDisplay::makeArrow() {
    Arrow arrow;
    arrow.object = world().createObject(
        "EdgeArrow", edgeLayer != nullptr ? &edgeLayer->gameObject() : &gameObject());
    arrow.rect = arrow.object->addComponent<engine::RectTransform>();
    arrow.rect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    arrow.rect->setSizeDelta(engine::Vector2{ARROW_SIZE});
    // A head pointing up (+y) over a nest's square; turned toward the nest when placed. Each
    // part on a dark shade, so that it reads on any ground.
    const float side = 0.5f * ARROW_STROKE * 0.7071f;
    for (const bool shade : {true, false}) {
        const float grow = shade ? 3.0f : 0.0f;
        const engine::Color color = shade ? ARROW_SHADE : NEST_COLOR;
        const engine::Vector2 stroke{ARROW_STROKE + grow, ARROW_WIDTH + grow};
        bar(world(), arrow.object, {-side, 8.0f - side}, stroke, 45.0f, color);
        bar(world(), arrow.object, {side, 8.0f - side}, stroke, -45.0f, color);
        bar(world(), arrow.object, {0.0f, -20.0f}, engine::Vector2{NEST_SIZE + grow}, 0.0f, color);
    }
    arrow.object->setActive(false);
    return arrow;
}

void RadarDisplay::awake() {
    enemies_.clear();
    nests_.clear();

    for (int i = 0; i < ENEMY_MARKS; ++i)
        enemies_.push_back(makeMark(ENEMY_COLOR));
    for (int i = 0; i < NEST_MARKS; ++i)
        nests_.push_back(makeMark(NEST_COLOR));
    Mark centre = makeMark(SURVIVOR_COLOR);  // the survivor, in the middle
    place(centre, {0.0f, 0.0f}, SURVIVOR_SIZE);
}

void RadarDisplay::start() {
    arrows_.clear();
    for (int i = 0; i < NEST_MARKS; ++i)
        arrows_.push_back(makeArrow());
}

void RadarDisplay::place(Mark& mark, engine::Vector2 at, float size) {
    mark.rect->setAnchoredPosition(at);
    mark.rect->setSizeDelta({size, size});
    if (!mark.image->enabled()) mark.image->setEnabled(true);
}

void RadarDisplay::pointArrow(const engine::Vector3& nest) {
    if (camera == nullptr || edgeLayer == nullptr ||
        shownArrows_ >= static_cast<int>(arrows_.size())) {
        return;
    }
    const auto& input = world().system<engine::Input>();
    const float aspect =
        static_cast<float>(input.screenWidth()) / static_cast<float>(input.screenHeight());
    const engine::Vector2 view = viewPosition(*camera, aspect, nest);
    if (std::abs(view.x) <= 1.0f && std::abs(view.y) <= 1.0f) return;  // in sight

    // From the layer's centre along the nest's direction on the screen, to the first side of
    // the box inside the margins.
    const engine::Vector2 half = 0.5f * edgeLayer->size();
    const engine::Vector2 direction = glm::normalize(view * half);
    const float right = half.x - ARROW_MARGIN, left = -right;
    const float top = half.y - ARROW_TOP_MARGIN, bottom = -(half.y - ARROW_MARGIN);
    float reach = std::numeric_limits<float>::max();
    if (direction.x > 1e-6f) reach = std::min(reach, right / direction.x);
    if (direction.x < -1e-6f) reach = std::min(reach, left / direction.x);
    if (direction.y > 1e-6f) reach = std::min(reach, top / direction.y);
    if (direction.y < -1e-6f) reach = std::min(reach, bottom / direction.y);

    const engine::Vector2 at = direction * std::max(0.0f, reach);
    const bool onSide = std::abs(std::abs(at.x) - right) < 0.5f;
    Arrow& arrow = arrows_[static_cast<size_t>(shownArrows_++)];
    arrow.rect->setAnchoredPosition(clearOfWidgets(at, onSide));
    // The head points up (+y): turn it about the axis facing the viewer.
    const float degrees = std::atan2(-direction.x, direction.y) / engine::DEG2RAD;
    arrow.object->transform().setLocalEulerAngles({0.0f, 0.0f, degrees});
    if (!arrow.object->activeSelf()) arrow.object->setActive(true);
}

void RadarDisplay::measureWidgets() {
    clearOf_.clear();
    if (edgeLayer == nullptr) return;
    const engine::Rect layer = edgeLayer->screenRect();
    const float scale = layer.width() / std::max(edgeLayer->size().x, 1e-3f);  // pixels a unit
    const float pad = 0.5f * ARROW_SIZE * 1.4143f;  // half the box of a turned arrow
    for (const engine::RectTransform* widget : keepClearOf) {
        if (widget == nullptr || !widget->gameObject().activeInHierarchy()) continue;
        const auto* picture = widget->gameObject().getComponent<engine::Image>();
        if (picture != nullptr && (!picture->enabled() || picture->color.a <= 0.0f)) continue;
        const engine::Rect r = widget->screenRect();
        clearOf_.push_back(
            {(r.min - layer.center()) / scale - pad, (r.max - layer.center()) / scale + pad});
    }
}

engine::Vector2 RadarDisplay::clearOfWidgets(engine::Vector2 at, bool onSide) const {
    // A slide may land on another widget: a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        bool moved = false;
        for (const auto& [min, max] : clearOf_) {
            if (at.x <= min.x || at.x >= max.x || at.y <= min.y || at.y >= max.y) continue;
            if (onSide) {
                at.y = at.y > 0.0f ? min.y : max.y;
            } else {
                at.x = at.x > 0.0f ? min.x : max.x;
            }
            moved = true;
        }
        if (!moved) break;
    }
    return at;
}

void RadarDisplay::hideArrowsFrom(size_t first) {
    for (size_t i = first; i < arrows_.size(); ++i)
        if (arrows_[i].object->activeSelf()) arrows_[i].object->setActive(false);
}

void RadarDisplay::onDisable() {
    shownArrows_ = 0;
    hideArrowsFrom(0);
}

void RadarDisplay::update() {
    shownEnemies_ = shownNests_ = shownArrows_ = 0;
    if (playfield != nullptr && survivor != nullptr && range > 0.0f) {
        const auto* rect = gameObject().getComponent<engine::RectTransform>();
        const float radius =
            rect != nullptr ? 0.5f * std::min(rect->sizeDelta().x, rect->sizeDelta().y) : 0.0f;
        const engine::Vector3 centre = survivor->transform().position();
        // From the roster, not the playfield's children: the enemies are most of the playfield,
        // and finding each one's controller among its components every frame was most of the
        // radar's cost in a large crowd.
        if (const auto* roster = world().findSystem<EnemyRoster>()) {
            const auto flatFromCentre = [&centre](const engine::GameObject& object) {
                const engine::Vector3 d = object.transform().position() - centre;
                return engine::Vector2{d.x, d.z};
            };
            for (const EnemyController* enemy : roster->enemies()) {
                if (shownEnemies_ >= ENEMY_MARKS) break;
                const engine::GameObject& object = enemy->gameObject();
                if (!enemy->isAlive || object.parent() != playfield) continue;
                const engine::Vector2 flat = flatFromCentre(object);
                if (glm::length(flat) > range) continue;
                const float size =
                    ENEMY_SIZE + ENEMY_SIZE_PER_LEVEL * static_cast<float>(enemy->enemyLevel - 1);
                place(enemies_[static_cast<size_t>(shownEnemies_++)], flat / range * radius, size);
            }
            // Every live nest, near or far, may need an arrow.
            measureWidgets();
            for (const EnemyHubController* nest : roster->nests()) {
                const engine::GameObject& object = nest->gameObject();
                if (!nest->isAlive || object.parent() != playfield) continue;
                pointArrow(object.transform().position());
                const engine::Vector2 flat = flatFromCentre(object);
                if (glm::length(flat) <= range && shownNests_ < NEST_MARKS)
                    place(nests_[static_cast<size_t>(shownNests_++)], flat / range * radius,
                          NEST_SIZE);
            }
        }
    }
    for (size_t i = static_cast<size_t>(shownEnemies_); i < enemies_.size(); ++i)
        if (enemies_[i].image->enabled()) enemies_[i].image->setEnabled(false);
    for (size_t i = static_cast<size_t>(shownNests_); i < nests_.size(); ++i)
        if (nests_[i].image->enabled()) nests_[i].image->setEnabled(false);
    hideArrowsFrom(static_cast<size_t>(shownArrows_));
}
