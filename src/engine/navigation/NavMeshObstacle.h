#pragma once
// A moving body that navigation agents walk around but never push (a player's character, say),
// moved by physics or game code. Navigation reads its object's position each frame, before the
// crowd moves, and keeps every agent out of its circle.
//
// The obstacle joins the crowd when it becomes active and enabled and leaves it when disabled,
// deactivated or destroyed. It takes one place of the crowd's capacity.

#include "engine/Component.h"

namespace engine {

class Navigation;

class NavMeshObstacle : public ComponentT<NavMeshObstacle> {
  public:
    NavMeshObstacle() = default;
    // A copy (instantiate) takes the settings, never the crowd membership.
    NavMeshObstacle(const NavMeshObstacle& other);

    // --- Settings ---
    float radius() const { return radius_; }
    void setRadius(float units);  // > 0
    float height() const { return height_; }
    void setHeight(float units);

    bool isInCrowd() const;

    // --- Hooks ---
    void onEnable() override;
    void onDisable() override;

  private:
    friend class Navigation;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Navigation* navigation_ = nullptr;  // set while a member of the crowd's list
    size_t slot_ = 0;                   // index in Navigation's obstacle list
};

}  // namespace engine
