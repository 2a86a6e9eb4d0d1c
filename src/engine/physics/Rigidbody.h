#pragma once
// A rigid body: what the physics step moves. Its colliders are those on its object and its
// descendants (up to a nearer Rigidbody). It takes part while enabled and its object is active.
//
// Each physics step, in this order: a force added since the last step changes the velocity
// (not on kinematic bodies); the body moves to the position given to movePosition, or else by
// velocity × step; it turns to the rotation given to moveRotation; then a non-kinematic body
// is pushed out of the solid (non-trigger) colliders it overlaps and loses the part of its
// velocity that pointed into them. There is no gravity: the game lives on the ground plane.
// The moves are swept, so triggers see everything the body passed through during the step.
// Setting the transform directly teleports: nothing is swept.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsLink.h"

namespace engine {

class Rigidbody : public ComponentT<Rigidbody> {
  public:
    // --- Fields ---
    float mass = 1.0f;         // kilograms, above 0; two bodies share a push-out by mass
    Vector3 velocity{0.0f};    // world units per second; moves the body each physics step
    bool isKinematic = false;  // never pushed, forces ignored; velocity and moves still apply

    // --- Moves (applied by the next physics step; later calls replace earlier ones) ---
    // Moves the body to a world position during the next step, instead of its velocity's move.
    void movePosition(const Vector3& position);
    // Turns the body to a world rotation at the next step.
    void moveRotation(const Quaternion& rotation);
    // Adds a force in newtons for the next step: velocity += force / mass × step. Adds up.
    void addForce(const Vector3& force);

    // --- State ---
    Vector3 position() const;     // the object's world position now
    Quaternion rotation() const;  // the object's world rotation now

    // --- Hooks ---
    void onEnable() override;
    void onDisable() override;

  private:
    friend class Physics;

    // Requests for the next step and the step's own scratch; never copied with the component.
    struct Pending {
        Vector3 position{0.0f};
        Quaternion rotation = QUATERNION_IDENTITY;
        Vector3 force{0.0f};
        Vector3 push{0.0f};  // push-out gathered during the step
        bool hasPosition = false;
        bool hasRotation = false;

        Pending() = default;
        Pending(const Pending&) {}
        Pending& operator=(const Pending&) { return *this; }
        void clear() {
            force = push = Vector3(0.0f);
            hasPosition = hasRotation = false;
        }
    };

    PhysicsLink link_;
    Pending pending_;
};

}  // namespace engine
