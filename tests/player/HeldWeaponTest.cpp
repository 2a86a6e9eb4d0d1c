// The survivor's model holds the weapon in use: the pistol at the start, then whatever a weapon
// change (an ammo box's own copy included) puts into its hands.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameController.h"
#include "art/ArtNames.h"
#include "engine/render/MeshRenderer.h"
#include "player/SurvivorGame.h"
#include "player/Weapon.h"
#include "player/WeaponDefinition.h"

TEST(PlayerShoot, TheSurvivorHoldsTheWeaponInUse) {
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
