#include "autoplay/SurvivorBot.h"

#include "app/PopupMessageManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "collectables/AmmoController.h"
#include "collectables/CollectableAnimation.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHit.h"
#include "enemies/EnemyHubController.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "player/PlayerController.h"
#include "player/PlayerShoot.h"
#include "scenarios/GameScenario.h"

namespace autoplay {

namespace {

// How the bot weighs what it sees; distances in world units.
constexpr float THREAT_RANGE = 14.0f;    // enemies nearer than this count in the move's choice
constexpr float AIM_RANGE = 24.0f;       // enemies it shoots at
constexpr float NEST_AIM_RANGE = 30.0f;  // nests it shoots at when no enemy is near
constexpr float WALL_MARGIN = 6.0f;      // how far from the area's edge it likes to stay
constexpr float WALL_COST = 0.08f;       // cost per unit beyond that margin
constexpr float PICKUP_RANGE = 12.0f;    // pickups it walks to
constexpr float PICKUP_COST = 0.016f;    // cost per unit away from the chosen pickup
constexpr float LOOK_AHEAD = 6.5f;       // length of the step it weighs
constexpr float TURN_LOYALTY = 0.01f;    // bonus for keeping the last direction
constexpr int DIRECTIONS = 16;
constexpr float NEST_HUNT_COST = 0.02f;      // campaign: cost per unit away from a far nest
constexpr float NEST_HUNT_DISTANCE = 10.0f;  // campaign: how near it walks to a nest
constexpr size_t NEST_HUNT_THREATS = 2;      // campaign: most enemies near while it hunts a nest
constexpr float NEST_FIRST_DISTANCE = 4.0f;  // campaign: the nest before enemies farther than this
constexpr float WANDER_COST = 0.01f;         // campaign: cost per unit away from the wander point
constexpr float WANDER_RADIUS = 12.0f;       // campaign: the wander point's circle, units
constexpr float WANDER_TURN = 0.3f;          // campaign: its turn, radians per second
constexpr float BOX_RANGE = 30.0f;           // campaign: a better weapon's box it walks to
constexpr float BOX_COST = 0.15f;            // campaign: cost per unit away from that box
constexpr float BOX_SHUN = 0.5f;             // campaign: the weight of a worse weapon's box
constexpr float NEST_RUSH_COST = 0.2f;       // fearless: cost per unit away from a nest
constexpr float BITE_RANGE = 6.0f;           // campaign: enemies this near are about to bite

// How much a weapon is worth holding against the campaign's crowds: the AK47 takes most hit
// points a second over a magazine and its reload, then the UZI, then the pistol.
int weaponRank(progress::WeaponType type) {
    switch (type) {
        case progress::WeaponType::AK47:
            return 3;
        case progress::WeaponType::UZI:
            return 2;
        case progress::WeaponType::PISTOL:
            return 1;
        case progress::WeaponType::NONE:
            break;
    }
    return 0;
}

engine::Vector2 ground(const engine::Vector3& v) {
    return {v.x, v.z};
}

// How near a step from `from` to `to` passes by `target`: a goal nearer than the step's length
// is reached on the way, not overshot.
float passingDistance(engine::Vector2 from, engine::Vector2 to, engine::Vector2 target) {
    const engine::Vector2 step = to - from;
    const float length2 = glm::dot(step, step);
    const float along =
        length2 > 0.0f ? std::clamp(glm::dot(target - from, step) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(from + along * step, target);
}

}  // namespace

SurvivorBot::SurvivorBot(engine::World& world, const content::GameContent& game)
    : world_(&world), game_(&game), events_(&world.system<engine::EventSystem>()) {}

void SurvivorBot::rest() {
    move_.lift(*events_);
    aim_.lift(*events_);
}

void SurvivorBot::play() {
    const PlayerController* controller = game_->survivor.controller;
    // Dead, or a message over the game: hands off the joysticks (a finger put down on a message
    // would stay down on it).
    if (!controller->isAlive || game_->popups->popupMessagePanelCanvas->activeInHierarchy()) {
        rest();
        return;
    }
    const engine::Vector2 me = ground(game_->player->transform().position());

    // One look at the playfield: the enemies near enough to matter, the nearest enemy, nest
    // and pickup.
    census_ = {};
    threats_.clear();
    float nearestEnemy = std::numeric_limits<float>::max();
    float bestWorth = -std::numeric_limits<float>::max();
    float nearestNest = std::numeric_limits<float>::max();
    float nearestPickup = PICKUP_RANGE;
    float nearestBox = BOX_RANGE;
    engine::Vector2 enemyTarget{0.0f}, nestTarget{0.0f}, pickupTarget{0.0f}, boxTarget{0.0f};
    // In a mission an ammo box is a change of weapon: it walks to a better one and around a
    // worse one, which would take the better weapon from its hands.
    boxesToShun_.clear();
    const int heldRank = weaponRank(game_->survivor.shoot->getActiveWeapon());
    for (const auto& child : game_->playfield->children()) {
        if (!child->activeInHierarchy()) continue;
        if (const auto* enemy = child->getComponent<EnemyController>()) {
            if (!enemy->isAlive) continue;
            ++census_.enemies;
            const engine::Vector2 at = ground(child->transform().position());
            const float d = glm::distance(me, at);
            if (d < THREAT_RANGE) threats_.push_back(at);
            if (d < nearestEnemy) {
                nearestEnemy = d;
                if (!campaign_) enemyTarget = at;
            }
            // In a mission, of the enemies about to bite, the one whose bite is dearest for the
            // hit points it takes to stop it goes first: the bites taken add up least that way.
            if (campaign_) {
                const auto* bite = child->getComponent<EnemyHit>();
                const float worth = d < BITE_RANGE && bite != nullptr
                                        ? static_cast<float>(bite->spiderHitPoint) /
                                              static_cast<float>(std::max(enemy->health, 1))
                                        : -d;
                if (worth > bestWorth) {
                    bestWorth = worth;
                    enemyTarget = at;
                }
            }
        } else if (child->getComponent<CollectableAnimation>() != nullptr) {
            const engine::Vector2 at = ground(child->transform().position());
            const float d = glm::distance(me, at);
            if (const auto* box = child->getComponent<AmmoController>(); box && campaign_) {
                if (weaponRank(box->getWeaponType()) <= heldRank) {
                    boxesToShun_.push_back(at);
                    continue;
                }
                if (d < nearestBox) {
                    nearestBox = d;
                    boxTarget = at;
                }
                continue;
            }
            if (d < nearestPickup) {
                nearestPickup = d;
                pickupTarget = at;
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

    // The move: of standing still and a step in each of DIRECTIONS ways, the one whose end
    // point is least threatened, inside the area, near a pickup, and like the last choice.
    const bool calm = threats_.empty() && nearestEnemy >= AIM_RANGE;
    const bool huntNest = campaign_ && threats_.size() <= NEST_HUNT_THREATS && census_.nests > 0 &&
                          nearestNest > NEST_AIM_RANGE * 0.6f;
    // A survivor that takes no damage runs for the nearest nest whatever stands between, and
    // ignores the bites on its way.
    const bool rushNest = campaign_ && fearless_ && census_.nests > 0;
    const bool fetchBox = nearestBox < BOX_RANGE;
    const bool wander =
        campaign_ && calm && !huntNest && !fetchBox && nearestPickup >= PICKUP_RANGE;
    const float turn = static_cast<float>(world_->time()) * WANDER_TURN;
    const engine::Vector2 centre =
        (GameScenario::environmentMinPos + GameScenario::environmentMaxPos) * 0.5f;
    const engine::Vector2 wanderPoint =
        centre + WANDER_RADIUS * engine::Vector2{std::cos(turn), std::sin(turn)};
    const engine::Vector2 areaMin = GameScenario::environmentMinPos + WALL_MARGIN;
    const engine::Vector2 areaMax = GameScenario::environmentMaxPos - WALL_MARGIN;
    // In a mission a goal counts as reached when the step passes by it; survival weighs the
    // step's end point.
    const auto away = [&](engine::Vector2 at, engine::Vector2 target) {
        return campaign_ ? passingDistance(me, at, target) : glm::distance(at, target);
    };
    const auto danger = [&](engine::Vector2 at) {
        float cost = 0.0f;
        if (!(campaign_ && fearless_)) {
            for (const engine::Vector2& enemy : threats_) {
                const float d = std::max(glm::distance(at, enemy), 0.5f);
                cost += 1.0f / (d * d);
            }
        }
        for (const engine::Vector2& box : boxesToShun_) {
            const float d = std::max(glm::distance(at, box), 0.5f);
            cost += BOX_SHUN / (d * d);
        }
        const engine::Vector2 outside = glm::max(areaMin - at, engine::Vector2{0.0f}) +
                                        glm::max(at - areaMax, engine::Vector2{0.0f});
        cost += WALL_COST * (outside.x + outside.y);
        if (nearestPickup < PICKUP_RANGE) cost += PICKUP_COST * away(at, pickupTarget);
        if (rushNest) {
            cost += NEST_RUSH_COST * away(at, nestTarget);
        } else if (fetchBox) {
            cost += BOX_COST * away(at, boxTarget);
        }
        if (huntNest) cost += NEST_HUNT_COST * away(at, nestTarget);
        if (wander) cost += WANDER_COST * glm::distance(at, wanderPoint);
        return cost;
    };
    engine::Vector2 best{0.0f};
    float bestCost = danger(me);
    for (int i = 0; i < DIRECTIONS; ++i) {
        const float angle = 2.0f * engine::PI * static_cast<float>(i) / DIRECTIONS;
        const engine::Vector2 direction{std::cos(angle), std::sin(angle)};
        float cost = danger(me + direction * LOOK_AHEAD);
        cost -= TURN_LOYALTY * glm::dot(direction, lastMove_);
        if (cost < bestCost) {
            bestCost = cost;
            best = direction;
        }
    }
    lastMove_ = best;
    if (engine::isZero(best)) {
        move_.lift(*events_);
    } else {
        move_.hold(*events_, *game_->survivor.movementFrame, best);
    }

    // Aim at the nearest enemy in range, else at a nest; fire by pushing the stick fully.
    const bool nestInRange = nearestNest < NEST_AIM_RANGE;
    // In a mission the nests come first unless an enemy is close.
    const bool nestFirst =
        campaign_ && nestInRange && (fearless_ || nearestEnemy > NEST_FIRST_DISTANCE);
    const bool enemyInRange = nearestEnemy < AIM_RANGE && !nestFirst;
    if (enemyInRange || nestInRange) {
        const engine::Vector2 target = enemyInRange ? enemyTarget : nestTarget;
        aim_.hold(*events_, *game_->survivor.aimFrame, engine::normalizedOrZero(target - me));
    } else if (campaign_) {
        aim_.hold(*events_, *game_->survivor.aimFrame, engine::Vector2{0.0f, 1.0f});
    } else {
        aim_.lift(*events_);
    }

    PlayerShoot* shoot = game_->survivor.shoot;
    if (shoot->numOfBullets <= 0 && !shoot->isReloading && !shoot->isInfiniteAmmo) {
        game_->survivor.reloadButton->click();
    }
}

}  // namespace autoplay
