/*
 * Builds a mutant's offspring in two stages: createChild copies the kind's template beside the
 * parent, then overwrites the copy's stats. Scale, sphere and health are worked out from the
 * level, while the other values step from the parent's current ones. Stopping distance, mass and
 * bite change only when parent and copy both have the component concerned.
 */
#include "enemies/MutantBirth.h"

#include "enemies/EnemyController.h"
#include "enemies/EnemyHit.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"

namespace mutant_birth {

namespace {
constexpr float SCALE_PER_PARENT_LEVEL = 0.5f;
constexpr float STOPPING_DISTANCE_STEP = 0.2f;
constexpr float MASS_DIVISOR = 10.0f;
constexpr int BITE_STEP = 5;
constexpr int HEALTH_PER_LEVEL = 20;
constexpr int SCORE_STEP = 200;
constexpr float SPEED_STEP = 1.0f;
}  // namespace

engine::GameObject* findSphere(engine::GameObject& mutant) {
    for (const auto& child : mutant.children()) {
        if (child->name() == "Sphere") return child.get();
    }
    return nullptr;
}

engine::GameObject* createChild(EnemyController& parent, engine::GameObject* childTemplate) {
    if (childTemplate == nullptr) return nullptr;
    engine::GameObject& parentObject = parent.gameObject();
    // The template is copied, not the parent, so nothing the parent went through in play carries
    // over except what is set below.
    engine::GameObject* copy = parentObject.world()->instantiate(
        *childTemplate, parentObject.transform().position(),
        childTemplate->transform().localRotation(), parentObject.parent());
    auto* child = copy->getComponent<EnemyController>();
    if (child == nullptr) return copy;

    child->enemyLevel = parent.enemyLevel - 1;
    // Uses the parent's level, unlike the sphere below, which uses the child's: a level-3 parent
    // gives a body scale of 3 × 0.5 = 1.5 and a sphere scale of 2.
    copy->transform().setLocalScale(
        engine::Vector3{1.0f} * (static_cast<float>(parent.enemyLevel) * SCALE_PER_PARENT_LEVEL));
    if (engine::GameObject* sphere = findSphere(*copy)) {
        sphere->transform().setLocalScale(engine::Vector3{1.0f} *
                                          static_cast<float>(child->enemyLevel));
    }
    if (child->agent != nullptr && parent.agent != nullptr) {
        // Clamped so that repeated generations cannot make it negative: 0.1 - 0.2 becomes 0.
        child->agent->setStoppingDistance(
            std::max(0.0f, parent.agent->stoppingDistance() - STOPPING_DISTANCE_STEP));
    }
    const auto* parentBody = parentObject.getComponent<engine::Rigidbody>();
    if (auto* body = copy->getComponent<engine::Rigidbody>(); body != nullptr && parentBody) {
        body->mass = parentBody->mass / MASS_DIVISOR;
    }
    const auto* parentBite = parentObject.getComponent<EnemyHit>();
    if (auto* bite = copy->getComponent<EnemyHit>(); bite != nullptr && parentBite != nullptr) {
        bite->spiderHitPoint = parentBite->spiderHitPoint - BITE_STEP;
    }
    // Independent of the parent's remaining health: a level-2 child starts with 40, a level-1
    // child with 20.
    child->health = child->enemyLevel * HEALTH_PER_LEVEL;
    child->killScore = parent.killScore - SCORE_STEP;
    child->setSpeed(parent.enemySpeed + SPEED_STEP);
    return copy;
}

}  // namespace mutant_birth
