/*
 * Holds an agent's settings and destination as plain values and passes questions about its place
 * on the mesh to the Navigation it is a member of. The setters only store, most after clamping;
 * nothing here tells the crowd of a change. onEnable() asks the world's Navigation to take the
 * agent in, and while navigation_ is null the queries give fallback answers.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/navigation/Navigation.h"

namespace engine {

// navigation_ and slot_ are left at their defaults, so the copy never passes for the member in the
// original's slot.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : ComponentT<NavMeshAgent>(other),
      settings_(other.settings_),
      destination_(other.destination_),
      hasDestination_(other.hasDestination_),
      stopped_(other.stopped_) {}

void NavMeshAgent::setSpeed(float unitsPerSecond) {
    settings_.speed = std::max(0.0f, unitsPerSecond);
}

void NavMeshAgent::setAcceleration(float unitsPerSecondSquared) {
    settings_.acceleration = std::max(0.01f, unitsPerSecondSquared);
}

void NavMeshAgent::setRadius(float units) {
    settings_.radius = std::max(0.01f, units);
}

void NavMeshAgent::setHeight(float units) {
    settings_.height = std::max(0.01f, units);
}

void NavMeshAgent::setStoppingDistance(float units) {
    settings_.stoppingDistance = std::max(0.0f, units);
}

void NavMeshAgent::setAngularSpeed(float degreesPerSecond) {
    settings_.angularSpeed = std::max(0.0f, degreesPerSecond);
}

bool NavMeshAgent::setDestination(const Vector3& point) {
    destination_ = point;
    hasDestination_ = true;
    return isOnNavMesh();
}

void NavMeshAgent::resetPath() {
    hasDestination_ = false;
}

void NavMeshAgent::setStopped(bool stopped) {
    stopped_ = stopped;
}

bool NavMeshAgent::isOnNavMesh() const {
    return navigation_ != nullptr && navigation_->isOnNavMesh(*this);
}

Vector3 NavMeshAgent::velocity() const {
    return navigation_ != nullptr ? navigation_->velocity(*this) : Vector3{0.0f};
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    // Infinity rather than 0, so that an agent off the mesh does not look as if it had arrived.
    return navigation_ != nullptr ? navigation_->remainingDistance(*this) : INFINITE_DISTANCE;
}

bool NavMeshAgent::warp(const Vector3& position) {
    if (navigation_ == nullptr) {
        // Without a crowd to place it, the object goes exactly to `position`, not to the nearest
        // mesh.
        transform().setPosition(position);
        return false;
    }
    return navigation_->warp(*this, position);
}

void NavMeshAgent::onEnable() {
    world().system<Navigation>().join(*this);
}

void NavMeshAgent::onDisable() {
    if (navigation_ != nullptr) navigation_->leave(*this);
}

}  // namespace engine
