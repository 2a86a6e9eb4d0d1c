/*
 * Ties an obstacle's crowd membership to being enabled; Navigation sets navigation_ on joining and
 * clears it on leaving or in its own destructor.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/navigation/Navigation.h"

namespace engine {

// navigation_ and slot_ stay at their defaults: slot_ indexes the source's record, which a copy
// must not remove.
NavMeshObstacle::NavMeshObstacle(const NavMeshObstacle& other)
    : ComponentT<NavMeshObstacle>(other), radius_(other.radius_), height_(other.height_) {}

void NavMeshObstacle::setRadius(float units) {
    radius_ = std::max(0.01f, units);
}

void NavMeshObstacle::setHeight(float units) {
    height_ = std::max(0.01f, units);
}

bool NavMeshObstacle::isInCrowd() const {
    return navigation_ != nullptr && navigation_->isInCrowd(*this);
}

void NavMeshObstacle::onEnable() {
    world().system<Navigation>().join(*this);
}

void NavMeshObstacle::onDisable() {
    if (navigation_ != nullptr) navigation_->leave(*this);
}

}  // namespace engine
