#pragma once
// A navigation agent: walks its object over the navigation mesh to a destination as a member of
// the world's crowd, avoiding the other agents and obstacles, and turns it toward its motion.
//
// The agent joins the crowd when it becomes active and enabled (at its object's position, moved
// to the nearest point of the mesh) and leaves it when disabled, deactivated or destroyed. While
// it is a member, the crowd owns the object's position: Navigation writes it every frame, after
// update and routines. Move the object elsewhere with warp.
//
// Arrival: the agent stands still once it is within its stopping distance of the destination
// (measured along its path) and walks again when the destination moves away or it is pushed
// off. It brakes with its acceleration so as to stop there rather than beyond.

#include <limits>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Navigation;

class NavMeshAgent : public ComponentT<NavMeshAgent> {
  public:
    NavMeshAgent() = default;
    // A copy (instantiate) takes the settings and the destination, never the crowd membership.
    NavMeshAgent(const NavMeshAgent& other);

    // --- Settings (take effect at once) ---
    float speed() const { return settings_.speed; }
    void setSpeed(float unitsPerSecond);  // top speed, >= 0
    float acceleration() const { return settings_.acceleration; }
    void setAcceleration(float unitsPerSecondSquared);  // also its braking, > 0
    float radius() const { return settings_.radius; }
    void setRadius(float units);  // > 0
    float height() const { return settings_.height; }
    void setHeight(float units);
    float stoppingDistance() const { return settings_.stoppingDistance; }
    void setStoppingDistance(float units);  // >= 0
    float angularSpeed() const { return settings_.angularSpeed; }
    void setAngularSpeed(float degreesPerSecond);  // turning toward the motion, >= 0

    // --- Destination ---
    // Walks toward `point`, or the nearest point of the mesh to it. Kept while the agent is
    // disabled. False when the agent is not on the mesh now (it heads there once it is).
    bool setDestination(const Vector3& point);
    const Vector3& destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    // Forgets the destination; the agent stands.
    void resetPath();
    // Stops walking (braking) without forgetting the destination; false resumes.
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);

    // --- State ---
    bool isOnNavMesh() const;  // a member of the crowd, on the mesh
    Vector3 velocity() const;  // world units per second; zero off the mesh
    // Length of the path left to the destination (a straight line past the corners the crowd
    // has planned); 0 without a destination, infinity off the mesh.
    float remainingDistance() const;
    // Moves the agent and its object to `position` (the nearest point of the mesh) at once,
    // at rest, keeping its destination. False when no mesh is near.
    bool warp(const Vector3& position);

    // --- Hooks ---
    void onEnable() override;
    void onDisable() override;

    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

  private:
    friend class Navigation;
    struct Settings {
        float speed = 3.5f;
        float acceleration = 8.0f;
        float radius = 0.5f;
        float height = 2.0f;
        float stoppingDistance = 0.0f;
        float angularSpeed = 360.0f;
    };
    Settings settings_;
    Vector3 destination_{0.0f};
    bool hasDestination_ = false;
    bool stopped_ = false;
    Navigation* navigation_ = nullptr;  // set while a member of the crowd's list
    size_t slot_ = 0;                   // index in Navigation's agent list
};

}  // namespace engine
