#include "autoplay/SurvivorBot.h"

#include <limits>

#include "enemies/EnemyController.h"
#include "enemies/EnemyHubController.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "player/PlayerController.h"
#include "player/PlayerShoot.h"
#include "scenarios/GameScenario.h"

namespace autoplay {

namespace {

// How the bot weighs what it sees, in world units.
constexpr float DANGER_RADIUS = 9.0f;    // enemies closer than this push it away
constexpr float AIM_RANGE = 24.0f;       // enemies it shoots at
constexpr float NEST_AIM_RANGE = 30.0f;  // nests it shoots at when no enemy is near
constexpr float WALL_MARGIN = 7.0f;      // distance from the area's edge where walls push back
constexpr float CENTRE_PULL = 0.02f;     // drift toward the area's centre, per unit away
constexpr float STILL = 0.15f;           // a wish shorter than this is no reason to walk

engine::Vector2 ground(const engine::Vector3& v) {
    return {v.x, v.z};
}

}  // namespace

SurvivorBot::SurvivorBot(engine::World& world, const content::GameContent& game)
    : world_(&world),
      game_(&game),
      move_(world.system<engine::EventSystem>(), *game.survivor.movementFrame, MOVE_FINGER),
      aim_(world.system<engine::EventSystem>(), *game.survivor.aimFrame, AIM_FINGER) {}

void SurvivorBot::rest() {
    move_.lift();
    aim_.lift();
}

void SurvivorBot::play() {
    const PlayerController* controller = game_->survivor.controller;
    if (!controller->isAlive) {
        rest();
        return;
    }
    const engine::Vector2 me = ground(game_->player->transform().position());

    // One look at the playfield: threats, the nearest enemy and the nearest nest.
    census_ = {};
    engine::Vector2 away{0.0f};
    float nearestEnemy = std::numeric_limits<float>::max();
    float nearestNest = std::numeric_limits<float>::max();
    engine::Vector2 enemyTarget{0.0f}, nestTarget{0.0f};
    for (const auto& child : game_->playfield->children()) {
        if (!child->activeInHierarchy()) continue;
        if (const auto* enemy = child->getComponent<EnemyController>()) {
            if (!enemy->isAlive) continue;
            ++census_.enemies;
            const engine::Vector2 at = ground(child->transform().position());
            const engine::Vector2 offset = me - at;
            const float d = glm::length(offset);
            if (d < DANGER_RADIUS && d > 1e-3f)
                away += offset / d * (DANGER_RADIUS - d) / DANGER_RADIUS;
            if (d < nearestEnemy) {
                nearestEnemy = d;
                enemyTarget = at;
            }
        } else if (const auto* nest = child->getComponent<EnemyHubController>()) {
            if (!nest->isAlive) continue;
            ++census_.nests;
            const engine::Vector2 at = ground(child->transform().position());
            const float d = glm::distance(me, at);
            if (d < nearestNest) {
                nearestNest = d;
                nestTarget = at;
            }
        }
    }

    // Walls and the centre: stay inside the area, away from its edges and corners.
    const engine::Vector2 areaMin = GameScenario::environmentMinPos;
    const engine::Vector2 areaMax = GameScenario::environmentMaxPos;
    engine::Vector2 wish = away;
    const auto wall = [](float distance) {
        return distance < WALL_MARGIN ? (WALL_MARGIN - distance) / WALL_MARGIN : 0.0f;
    };
    wish.x += wall(me.x - areaMin.x) - wall(areaMax.x - me.x);
    wish.y += wall(me.y - areaMin.y) - wall(areaMax.y - me.y);
    wish += ((areaMin + areaMax) * 0.5f - me) * CENTRE_PULL;
    if (glm::length(wish) > STILL) {
        move_.hold(glm::normalize(wish));
    } else {
        move_.lift();
    }

    // Aim at the nearest enemy in range, else at a nest; fire by pushing the stick fully.
    const bool enemyInRange = nearestEnemy < AIM_RANGE;
    const bool nestInRange = nearestNest < NEST_AIM_RANGE;
    if (enemyInRange || nestInRange) {
        const engine::Vector2 target = enemyInRange ? enemyTarget : nestTarget;
        aim_.hold(engine::normalizedOrZero(target - me));
    } else {
        aim_.lift();
    }

    PlayerShoot* shoot = game_->survivor.shoot;
    if (shoot->numOfBullets <= 0 && !shoot->isReloading && !shoot->isInfiniteAmmo) {
        game_->survivor.reloadButton->click();
    }
}

}  // namespace autoplay
