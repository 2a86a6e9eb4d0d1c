#pragma once
// Physics on the ground plane with heights: rigid bodies, colliders, swept trigger entries and a
// simple push-out of solids. One per world: world.system<Physics>(), made by the first collider
// or rigid body that becomes active. Runs in every physics step, after fixedUpdate.
//
// A step:
//   1. bodies move (Rigidbody.h: force, movePosition or velocity, moveRotation);
//   2. non-kinematic bodies are pushed out of the solid colliders they overlap;
//   3. trigger pairs are tested along the step's motion (of both, when both move), so a fast
//      body cannot skip a trigger it passed through between two steps;
//   4. each pair that touches now and did not in the previous step is an entry, delivered after
//      the step in the order the entries happened within it (ties: the order in which the
//      colliders were enabled).
//
// Which pairs report: two colliders of different rigid bodies (or of a body and a static
// collider) of which at least one is a trigger, whose layers meet (Collider.h). Two static
// colliders never report, nor two colliders of one body; such pairs are never even tested. A pair
// reports once per overlap: it reports again only after a step in which it did not touch, or after
// one of its colliders was disabled or its object deactivated.
//
// Delivery: onTriggerEnter(other) on every active, enabled component of the collider's object,
// and of its rigid body's object when that is another object, first for the collider enabled
// earlier, then for the other one. Game code may do anything a hook may (create, destroy,
// disable colliders) inside; an entry whose collider has been disabled, deactivated or
// destroyed by an earlier entry of the same step is dropped. A shot that disables its collider
// on its first hit therefore hits only the first enemy it reached.
//
// Cost: linear in the colliders for spread-out scenes (a hashed uniform grid over x-z), and
// for crowds of colliders that do not meet each other (static ones, or layers that do not
// meet) however dense; nothing is allocated in a step once the arrays have grown to the scene.

#include <cstdint>
#include <vector>

#include "engine/World.h"
#include "engine/physics/Shape.h"
#include "engine/physics/SpatialGrid.h"

namespace engine {

class Collider;
class Rigidbody;

class Physics : public EngineSystem {
  public:
    static constexpr int ORDER = 100;

    explicit Physics(World& world);

    // --- Stepping ---
    void fixedStep(double dt) override;

    // --- Queries ---
    // They see the colliders where the last physics step left them: one enabled since then is
    // not found, one disabled since then is left out.
    // Fills `out` (cleared first) with every collider whose shape touches the sphere, in the
    // order the colliders were enabled; triggers are left out when asked. Returns the count.
    size_t overlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out,
                         bool includeTriggers = true);

    // --- Settings ---
    // Side of a grid cell in world units (default 2); see SpatialGrid.h.
    void setCellSize(float size) { grid_.setCellSize(size); }
    float cellSize() const { return grid_.cellSize(); }

    // --- State ---
    // Colliders and bodies taking part: enabled, on active objects.
    size_t colliderCount() const { return proxies_.size() - removedColliders_; }
    size_t bodyCount() const { return bodies_.size() - removedBodies_; }

  private:
    friend class Collider;
    friend class Rigidbody;

    // A registered collider and its state in the current step.
    struct Proxy {
        Collider* collider = nullptr;  // null: disabled since the last step, dropped at the next
        Rigidbody* body = nullptr;
        uint64_t id = 0;
        Shape shape;           // world shape at the end of the last step
        Vector3 start{0.0f};   // centre before this step's move
        Vector3 motion{0.0f};  // this step's move of the centre
        bool trigger = false;
        bool moving = false;
        bool needsBody = true;  // the rigid body is to be looked up again
    };
    struct Candidate {
        int32_t a, b;  // proxies, a enabled before b
        bool solid;    // a push-out pair, else a trigger pair
    };
    struct PairKey {
        uint64_t a, b;
        auto operator<=>(const PairKey&) const = default;
    };
    // A trigger pair touching in this step.
    struct Touch {
        PairKey key;
        int32_t first;  // proxy of the collider enabled earlier
        float time;     // fraction of the step at the first contact
        Collider* a;
        Collider* b;
        Rigidbody* bodyA;
        Rigidbody* bodyB;
    };

    // --- Registration (by the components' hooks) ---
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void markColliders(const GameObject& object);  // their body is to be looked up again
    Rigidbody* findBody(const Collider& collider) const;
    // The rigid body that moves a registered collider; null when it is static.
    Rigidbody* attachedBody(const Collider& collider);

    // --- The step's stages ---
    void compact();
    void moveBodies(float step);
    void refreshShapes();
    void refreshShape(size_t i);
    void refreshBounds(size_t i);
    void findCandidates();
    bool separateSolids();  // true when the pushes went beyond the bounds' margin
    void findTouches();
    void sortTouches();
    void findEntries();
    void deliver();
    void notify(Collider& self, Rigidbody* body, Collider& other);
    bool isCurrent(const Collider& collider, uint64_t id) const;

    std::vector<Proxy> proxies_;  // in the order they were enabled
    std::vector<Rigidbody*> bodies_;
    size_t removedColliders_ = 0;
    size_t removedBodies_ = 0;
    uint64_t nextId_ = 1;
    SpatialGrid grid_;
    World& world_;
    std::vector<Bounds> bounds_;
    std::vector<SpatialGrid::Filter> filters_;  // by proxy, for the grid
    std::vector<uint8_t> crowdable_;            // by proxy, for the grid
    std::vector<Candidate> candidates_;
    std::vector<Touch> touches_;
    std::vector<Touch> sorted_;
    std::vector<uint32_t> counts_;
    std::vector<PairKey> previous_;  // pairs touching in the last step, sorted
    std::vector<Touch> entries_;
    std::vector<int32_t> found_;  // query scratch
};

}  // namespace engine
