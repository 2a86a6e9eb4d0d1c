#pragma once
// The space ship of the episode map: it rests on the planet of the reached episode, and when a
// new episode has just been reached (its first mission is next) it flies the route from the
// previous planet to the new one with its flame on. Then the pointing finger hints at the
// planet, or, past the last episode the game offers, the to-be-continued text shows.

#include <vector>

#include "engine/World.h"
#include "progress/GameLevel.h"

class SpaceShipAnimation : public engine::ComponentT<SpaceShipAnimation> {
  public:
    static constexpr float FLIGHT_SPEED = 0.2f;       // route fractions per second
    static constexpr float REST_STEP = 0.005f;        // fraction steps placing the ship at rest
    static constexpr double TAKE_OFF_DELAY = 1.0;     // seconds before a flight starts
    static constexpr double FINGER_DELAY = 1.0;       // seconds before the finger shows
    static constexpr float FINGER_TRAVEL = 5.0f;      // canvas units, left and up
    static constexpr double FINGER_SWING_TIME = 1.0;  // seconds one way

    engine::GameObject* spaceShip = nullptr;
    engine::GameObject* spaceShipFire = nullptr;  // the flame, shown only in flight
    engine::GameObject* pathHolder = nullptr;     // every waypoint lies below it
    engine::GameObject* pointFinger = nullptr;
    engine::GameObject* toBeContinuedText = nullptr;
    // Where the finger rests, from the resting ship (both children of one parent), so that it
    // points at the reached planet.
    engine::Vector3 fingerOffset{0.0f};

    float currentPathPercent = 0.0f;  // 0 at the route's start, 1 at its end
    progress::GameLevel gameLevel = progress::GameLevel::EPISODE1;  // the route loaded
    std::vector<engine::Transform*> episodeWaypoints;

    // When a new episode has just been reached, the ship waits on the previous planet.
    void awake() override;

    // The waypoints of `level`'s route, in their order below the path holder.
    std::vector<engine::Transform*> getTransformsOfCurrentLevel(progress::GameLevel level) const;
    // Puts the ship at the end of the loaded route, facing the way the route arrives.
    void setPositionOfSpaceShipOnPlanet();
    // Each time the map opens: loads the reached episode's route and plays the ship on it.
    void updateEpisodeState();

    bool isFlying() const { return flying_; }

  private:
    engine::Routine playEpisodeAnimation(int levelPart);
    engine::Routine playFingerAnim();
    // The loaded route in the ship's parent's space.
    std::vector<engine::Vector3> routePoints() const;
    void putShipOnPath(float fraction);
    void faceShipTowards(float fraction);

    engine::RoutineHandle flight_;
    bool flying_ = false;
};
