// What the renderer is told an enemy does: each state of every kind's animation declares the
// motion it shows, so the models run, bite and die without the renderer knowing state names.
#include <gtest/gtest.h>

#include "EnemyTestWorld.h"
#include "engine/animation/Animator.h"

TEST(EnemyMotion, EveryKindsStatesDeclareTheirMotions) {
    EnemyTestWorld game;
    const LevelResourceManager& r = *game.resources;
    using engine::Motion;
    const struct {
        const char* state;
        Motion motion;
    } states[] = {{"idle", Motion::IDLE},
                  {"run", Motion::MOVE_FORWARD},
                  {"runQuick", Motion::MOVE_FORWARD},
                  {"attack", Motion::ATTACK},
                  {"die", Motion::DIE},
                  {"stopped", Motion::IDLE}};
    for (const engine::GameObject* kind :
         {r.spiderSmall, r.spiderMedium, r.spiderLarge, r.spiderXLarge, r.monsterSmall,
          r.monsterMedium, r.monsterLarge, r.monsterXLarge}) {
        ASSERT_NE(kind, nullptr);
        const auto* animator = kind->getComponentInChildren<engine::Animator>(true);
        ASSERT_NE(animator, nullptr) << kind->name();
        const engine::AnimatorController& controller = *animator->controller();
        for (const auto& s : states) {
            const int index = controller.stateIndex(s.state);
            ASSERT_GE(index, 0) << kind->name() << " " << s.state;
            EXPECT_EQ(controller.states()[static_cast<size_t>(index)].motion, s.motion)
                << kind->name() << " " << s.state;
        }
    }
}
