#pragma once
// A component's registration with the physics system. Copying a component (instantiate) never
// copies its registration: the copy registers itself when it becomes active and enabled.

#include <cstdint>

namespace engine {

class Physics;

struct PhysicsLink {
    Physics* system = nullptr;  // null while not registered
    int32_t index = -1;         // slot in the system's dense arrays
    uint64_t id = 0;            // unique per registration; a re-enabled component gets a new one

    PhysicsLink() = default;
    PhysicsLink(const PhysicsLink&) {}
    PhysicsLink& operator=(const PhysicsLink&) { return *this; }

    bool registered() const { return system != nullptr; }
};

}  // namespace engine
