#include "app/RadarDisplay.h"

#include <algorithm>

#include "enemies/EnemyController.h"
#include "enemies/EnemyHubController.h"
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
}  // namespace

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

void RadarDisplay::place(Mark& mark, engine::Vector2 at, float size) {
    mark.rect->setAnchoredPosition(at);
    mark.rect->setSizeDelta({size, size});
    if (!mark.image->enabled()) mark.image->setEnabled(true);
}

void RadarDisplay::update() {
    shownEnemies_ = shownNests_ = 0;
    if (playfield != nullptr && survivor != nullptr && range > 0.0f) {
        const auto* rect = gameObject().getComponent<engine::RectTransform>();
        const float radius =
            rect != nullptr ? 0.5f * std::min(rect->sizeDelta().x, rect->sizeDelta().y) : 0.0f;
        const engine::Vector3 centre = survivor->transform().position();
        for (const auto& child : playfield->children()) {
            if (!child->activeInHierarchy()) continue;
            const engine::Vector3 d = child->transform().position() - centre;
            const engine::Vector2 flat{d.x, d.z};
            if (glm::length(flat) > range) continue;
            const engine::Vector2 at = flat / range * radius;
            if (const auto* enemy = child->getComponent<EnemyController>()) {
                if (!enemy->isAlive || shownEnemies_ >= ENEMY_MARKS) continue;
                const float size =
                    ENEMY_SIZE + ENEMY_SIZE_PER_LEVEL * static_cast<float>(enemy->enemyLevel - 1);
                place(enemies_[static_cast<size_t>(shownEnemies_++)], at, size);
            } else if (const auto* nest = child->getComponent<EnemyHubController>()) {
                if (!nest->isAlive || shownNests_ >= NEST_MARKS) continue;
                place(nests_[static_cast<size_t>(shownNests_++)], at, NEST_SIZE);
            }
        }
    }
    for (size_t i = static_cast<size_t>(shownEnemies_); i < enemies_.size(); ++i)
        if (enemies_[i].image->enabled()) enemies_[i].image->setEnabled(false);
    for (size_t i = static_cast<size_t>(shownNests_); i < nests_.size(); ++i)
        if (nests_[i].image->enabled()) nests_[i].image->setEnabled(false);
}
