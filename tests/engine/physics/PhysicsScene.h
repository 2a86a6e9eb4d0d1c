/*
 * Builds small physics worlds for tests: objects are spawned at a position, given colliders, a
 * body or a trigger recorder, and the world is then advanced in whole physics steps. Each add
 * function creates its component first, fills in the fields afterwards and returns it for further
 * setup. Recorders write into a vector that the test owns, so it must outlive them.
 */
#pragma once
// Small scene helpers shared by the physics tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// Writes every trigger entry it receives as "label<-other(tag)" into a shared log.
struct Recorder : ComponentT<Recorder> {
    // Not owned, and used without a null check, so it must be set before the first trigger entry;
    // addRecorder does that.
    std::vector<std::string>* log = nullptr;
    std::string label;

    void onTriggerEnter(Collider& other) override {
        log->push_back(label + "<-" + other.gameObject().name() + "(" + other.gameObject().tag() +
                       ")");
    }
};

inline Recorder* addRecorder(GameObject* object, std::vector<std::string>& log, std::string label) {
    auto* r = object->addComponent<Recorder>();
    r->log = &log;
    r->label = std::move(label);
    return r;
}

inline GameObject* spawn(World& world, std::string name, const Vector3& position,
                         GameObject* parent = nullptr) {
    GameObject* o = world.createObject(std::move(name), parent);
    o->transform().setPosition(position);
    return o;
}

inline SphereCollider* addSphere(GameObject* o, float radius, bool trigger,
                                 const Vector3& center = Vector3(0.0f)) {
    auto* c = o->addComponent<SphereCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    c->center = center;
    return c;
}

inline CapsuleCollider* addCapsule(GameObject* o, float radius, float height, bool trigger,
                                   const Vector3& center = Vector3(0.0f)) {
    auto* c = o->addComponent<CapsuleCollider>();
    c->radius = radius;
    c->height = height;
    c->isTrigger = trigger;
    c->center = center;
    return c;
}

inline BoxCollider* addBox(GameObject* o, const Vector3& size, bool trigger) {
    auto* c = o->addComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
}

// The defaults give a dynamic body of mass 1.
inline Rigidbody* addBody(GameObject* o, bool kinematic = false, float mass = 1.0f) {
    auto* b = o->addComponent<Rigidbody>();
    b->isKinematic = kinematic;
    b->mass = mass;
    return b;
}

// Names table rows in test output after their `name` field.
struct RowName {
    // A template, so one functor serves any row type with a `name`. GoogleTest needs these names
    // to be unique within a suite and made of letters and digits.
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

// One frame of exactly one physics step.
inline void stepOnce(World& world) {
    world.step(World::FIXED_DELTA_TIME);
}

// Runs separate frames, one step each, instead of one long frame.
inline void stepFor(World& world, int steps) {
    for (int i = 0; i < steps; ++i)
        stepOnce(world);
}

}  // namespace physics_test
