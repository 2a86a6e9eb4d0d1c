/*
 * Moves the ship along a curve through one level's waypoints, its place given as a fraction from 0
 * to 1. On waking, the ship may be put at the end of the previous level's route;
 * updateEpisodeState then loads the reached level's route and starts the routine that flies the
 * ship or places it at the end. That routine finishes by showing the continuation text or by
 * starting the finger's own routine. The steps share the loaded waypoints and the current
 * fraction, so a route has to be loaded before the ship can be placed.
 */
#include "map/SpaceShipAnimation.h"

#include <cmath>

#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tween.h"
#include "map/PathInfo.h"
#include "progress/Campaign.h"
#include "progress/GameData.h"

namespace {

const progress::GameData::AchievementData& achievements() {
    return *progress::GameData::loadedGame->achievements;
}

// Walks the tree depth first, taking an object before its children, so the order of the objects in
// the scene decides the order of the route.
void collectWaypoints(engine::GameObject& object, progress::GameLevel level,
                      std::vector<engine::Transform*>& out) {
    for (const auto& child : object.children()) {
        if (auto* info = child->getComponent<PathInfo>(); info != nullptr && info->pathGroup == level)
            out.push_back(&info->getTransform());
        collectWaypoints(*child, level, out);
    }
}

}  // namespace

void SpaceShipAnimation::awake() {
    const auto& a = achievements();
    // With level 3 part 1 reached, the ship is put at the end of level 2's route. The first level
    // has no predecessor, so the ship is not moved there. Subtracting 1 relies on the levels
    // having consecutive values.
    if (a.levelPart == 1 && a.level != progress::GameLevel::EPISODE1) {
        gameLevel = static_cast<progress::GameLevel>(static_cast<int>(a.level) - 1);
        episodeWaypoints = getTransformsOfCurrentLevel(gameLevel);
        setPositionOfSpaceShipOnPlanet();
    }
}

std::vector<engine::Transform*> SpaceShipAnimation::getTransformsOfCurrentLevel(
    progress::GameLevel level) const {
    std::vector<engine::Transform*> waypoints;
    if (pathHolder != nullptr) collectWaypoints(*pathHolder, level, waypoints);
    return waypoints;
}

std::vector<engine::Vector3> SpaceShipAnimation::routePoints() const {
    std::vector<engine::Vector3> points;
    const engine::GameObject* parent = spaceShip != nullptr ? spaceShip->parent() : nullptr;
    for (const engine::Transform* waypoint : episodeWaypoints) {
        const engine::Vector3 p = waypoint->position();
        // The ship is moved by its local position, so the waypoints' world positions are turned
        // into its parent's space. This is done anew on each call, so a waypoint or parent that
        // moves during a flight is followed.
        points.push_back(parent != nullptr ? parent->transform().inverseTransformPoint(p) : p);
    }
    return points;
}

void SpaceShipAnimation::putShipOnPath(float fraction) {
    if (spaceShip == nullptr || episodeWaypoints.empty()) return;
    const engine::Vector3 p = engine::pointOnPath(routePoints(), fraction);
    const float z = spaceShip->transform().localPosition().z;
    spaceShip->transform().setLocalPosition({p.x, p.y, z});
}

void SpaceShipAnimation::faceShipTowards(float fraction) {
    if (spaceShip == nullptr || episodeWaypoints.empty()) return;
    const engine::Vector3 target = engine::pointOnPath(routePoints(), fraction);
    const engine::Vector3 d = target - spaceShip->transform().localPosition();
    // Two places this close give no usable direction, so the ship keeps its last heading.
    if (d.x * d.x + d.y * d.y < 1e-10f) return;
    // The ship's picture points up (+y): turn it about the axis facing the viewer.
    const float degrees = std::atan2(-d.x, d.y) / engine::DEG2RAD;
    // A target straight to the right, d = (1, 0), gives -90 degrees, a clockwise quarter turn from
    // pointing up.
    spaceShip->transform().setLocalEulerAngles({0.0f, 0.0f, degrees});
}

void SpaceShipAnimation::setPositionOfSpaceShipOnPlanet() {
    currentPathPercent = 0.0f;
    putShipOnPath(0.0f);
    // Walks the whole route in about 200 small steps, because the heading comes from the way
    // between two neighbouring points. A single jump to the end would face the ship along the line
    // from start to end instead. Each step turns before it moves, while the next point still lies
    // ahead.
    while (currentPathPercent < 1.0f) {
        currentPathPercent += REST_STEP;
        faceShipTowards(currentPathPercent);
        putShipOnPath(currentPathPercent);
    }
}

void SpaceShipAnimation::updateEpisodeState() {
    if (toBeContinuedText != nullptr) toBeContinuedText->setActive(false);
    gameLevel = achievements().level;
    episodeWaypoints = getTransformsOfCurrentLevel(gameLevel);
    // Ends a flight left over from an earlier call, so that two routines do not move the ship at
    // once. A stopped routine does not reach its own reset of flying_, so the flag is cleared
    // here, before the new routine can set it.
    stopRoutine(flight_);
    flying_ = false;
    flight_ = startRoutine(playEpisodeAnimation(achievements().levelPart));
}

engine::Routine SpaceShipAnimation::playEpisodeAnimation(int levelPart) {
    if (pointFinger != nullptr) pointFinger->setActive(false);
    if (spaceShipFire != nullptr) spaceShipFire->setActive(false);
    // A later part means that the ship has already arrived at this level's planet, so it is placed
    // there without a flight.
    if (levelPart != 1) {
        setPositionOfSpaceShipOnPlanet();
    } else {
        currentPathPercent = 0.0f;
        putShipOnPath(0.0f);
        // The ship stands at the very start, so a point slightly ahead gives it a heading for the
        // wait before take-off.
        faceShipTowards(0.01f);
        flying_ = true;
        co_await engine::waitSeconds(TAKE_OFF_DELAY);
        if (spaceShipFire != nullptr) spaceShipFire->setActive(true);
        while (currentPathPercent < 1.0f) {
            // At 0.2 of the route per second a flight takes about 5 seconds, however long the
            // route is.
            currentPathPercent += static_cast<float>(world().deltaTime()) * FLIGHT_SPEED;
            faceShipTowards(currentPathPercent);
            putShipOnPath(currentPathPercent);
            co_await engine::nextFrame();
        }
        if (spaceShipFire != nullptr) spaceShipFire->setActive(false);
        flying_ = false;
    }
    currentPathPercent = 1.0f;
    // The last step of the flight can pass 1, so the ship is set to the exact end.
    putShipOnPath(1.0f);
    if (progress::lastActiveGameLevel() < gameLevel) {
        if (toBeContinuedText != nullptr) toBeContinuedText->setActive(true);
    } else {
        engine::Routine finger = playFingerAnim();
        startRoutine(std::move(finger));
    }
}

engine::Routine SpaceShipAnimation::playFingerAnim() {
    co_await engine::waitSeconds(FINGER_DELAY);
    if (pointFinger == nullptr) co_return;
    // Read after the delay, so the finger is placed by where the ship is at that time.
    const engine::Vector3 rest =
        (spaceShip != nullptr ? spaceShip->transform().localPosition() : engine::Vector3{0.0f}) +
        fingerOffset;
    pointFinger->transform().setLocalPosition(rest);
    pointFinger->setActive(true);
    world().system<engine::Tween>().moveTo(
        *pointFinger, {.target = rest + engine::Vector3{-FINGER_TRAVEL, FINGER_TRAVEL, 0.0f},
                       .axes = engine::TWEEN_AXIS_X | engine::TWEEN_AXIS_Y,
                       .duration = FINGER_SWING_TIME,
                       .ease = engine::Ease::LINEAR,
                       .loop = engine::TweenLoop::PING_PONG,
                       .space = engine::TweenSpace::LOCAL});
    while (true) {
        co_await engine::waitSeconds(1.0);
        // This is also false when a parent is hidden. The finger's own state is then switched off
        // as well, so it does not reappear by itself when the parent is shown again.
        if (!pointFinger->activeInHierarchy()) {
            pointFinger->setActive(false);
            co_return;
        }
    }
}
