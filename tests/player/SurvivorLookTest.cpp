// What the renderer is told about the survivor: its animation states declare the motions they
// show, and its model holds the weapon in use (the pistol at the start, then whatever a weapon
// change, an ammo box's own copy included, puts into its hands).
#include <gtest/gtest.h>

#include <memory>

#include "app/GameController.h"
#include "art/ArtNames.h"
#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "player/SurvivorGame.h"
#include "player/Weapon.h"
#include "player/WeaponDefinition.h"

TEST(SurvivorLook, HoldsTheWeaponInUse) {
    test::SurvivorGame game;
    game.startGame();
    const auto* look = game.parts.survivor->getComponent<engine::MeshRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->heldMesh, art::HELD_PISTOL);

    const struct {
        progress::WeaponType type;
        std::string_view model;
    } changes[] = {{progress::WeaponType::AK47, art::HELD_AK47},
                   {progress::WeaponType::UZI, art::HELD_UZI},
                   {progress::WeaponType::PISTOL, art::HELD_PISTOL}};
    for (const auto& change : changes) {
        // A box carries a copy of the registry's weapon, as ammo boxes do.
        auto boxWeapon =
            std::make_shared<Weapon>(*WeaponDefinition::Instance->getWeapon(change.type));
        game.controller->setWeapon(boxWeapon);
        game.frame();
        EXPECT_EQ(look->heldMesh, change.model) << static_cast<int>(change.type);
    }
}

TEST(SurvivorLook, EveryStateDeclaresItsMotion) {
    test::SurvivorGame game;
    const auto* animator = game.parts.survivor->getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    const engine::AnimatorController& controller = *animator->controller();
    using engine::Motion;
    const struct {
        const char* state;
        Motion motion;
    } states[] = {{"idle", Motion::IDLE},
                  {"runForward", Motion::MOVE_FORWARD},
                  {"runBackward", Motion::MOVE_BACKWARD},
                  {"runLeft", Motion::MOVE_LEFT},
                  {"runRight", Motion::MOVE_RIGHT},
                  {"death1", Motion::DIE_BACKWARD},
                  {"death2", Motion::DIE_FORWARD},
                  {"death3", Motion::DIE_LEFT},
                  {"death4", Motion::DIE_RIGHT}};
    EXPECT_EQ(controller.states().size(), std::size(states));
    for (const auto& s : states) {
        const int index = controller.stateIndex(s.state);
        ASSERT_GE(index, 0) << s.state;
        EXPECT_EQ(controller.states()[static_cast<size_t>(index)].motion, s.motion) << s.state;
    }
}
