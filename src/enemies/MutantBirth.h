#pragma once
// How a mutant's child is made, the same for both kinds of mutant: a copy of the mutant's own
// template at the parent's place, one level lower, its size, sphere, stopping distance, mass,
// bite, health, score and speed following from the parent's by fixed rules.

#include <memory>

namespace engine {
class GameObject;
}
class EnemyController;

namespace mutant_birth {

// The child's scene object (under the parent's parent, the playfield), or none when there is no
// template or it makes no enemy. `childTemplate` is the mutant kind's template.
engine::GameObject* createChild(EnemyController& parent, engine::GameObject* childTemplate);

// The child object named "Sphere" under a mutant, whose scale shows its level; none without one.
engine::GameObject* findSphere(engine::GameObject& mutant);

}  // namespace mutant_birth
