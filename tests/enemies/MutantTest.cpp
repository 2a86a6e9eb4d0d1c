// Mutants through the real scene's templates: what each generation inherits, and exactly how
// many offspring the level rule allows, for a splitting mutant killed at every level and a
// shot-rebirth mutant emptied an UZI magazine into.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/GameController.h"
#include "enemies/EnemyHit.h"
#include "enemies/EnemyMutantDividedController.h"
#include "enemies/EnemyMutantShotRebirthController.h"
#include "engine/navigation/NavMeshAgent.h"
#include "player/PlayerHealth.h"
#include "player/Weapon.h"
#include "player/WeaponDefinition.h"
#include "scenarios/LevelResourceManager.h"
#include "scenarios/ScenarioEnemyCreator.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// Plays mutants in a full game world entered through the Survival menu, building each enemy from
// its real template and stepping frames between volleys. A volley goes through shoot, and the
// offspring are then read from the childEnemyList of each parent, generation by generation. The
// root is held by shared pointer throughout, so it can still be asked whether its whole family is
// dead after its body has left the scene. Checks made right after a shot need no frame, while
// those on deaths and splitting step the world first.
class Mutants : public ::testing::Test {
  protected:
    GameWorld g;
    std::unique_ptr<ScenarioEnemyCreator> creator;

    void SetUp() override {
        g.click("MenuScene/MainMenu/Survival");
        // The tests let seconds pass with living mutants about, so the survivor gets health enough
        // to outlast their bites.
        g.game.survivor.health->currentHealth = 100000000;
        creator = std::make_unique<ScenarioEnemyCreator>(g.game.playfield, g.game.player);
    }
    template <class T>
    std::shared_ptr<T> make(engine::GameObject* kind) {
        auto enemy = creator->createEnemy(kind, 0);
        // The cast gives null when the template carries another controller, which is why the tests
        // assert the result before using it.
        return enemy ? std::dynamic_pointer_cast<T>(enemy) : nullptr;
    }
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> found;
        // Searches the scene below the playfield, so a mutant whose body was removed no longer
        // counts, even if a test still holds a pointer to it.
        g.game.playfield->getComponentsInChildren(found);
        return found;
    }
    // A shot landing as the trigger takes it: refused by a dead enemy, else the hit callback
    // and then the damage.
    static void shoot(EnemyController& enemy, int damage) {
        if (!enemy.isAlive) return;
        // The callback must come before the damage: it is what gives birth, so the killing shot
        // still yields a child.
        if (enemy.afterHitMethod) enemy.afterHitMethod();
        enemy.takeHit(damage);
    }
};

}  // namespace

TEST_F(Mutants, ChildrenInheritOneLevelLessAndTheFixedRules) {
    auto parent = make<EnemyMutantShotRebirthController>(g.game.resources->spiderShotBirthMutant);
    ASSERT_TRUE(parent);
    ASSERT_EQ(parent->enemyLevel, 3);
    // The values set here differ from what the child must get (500 against 300, 30 against 25, 4
    // against 5), so a plain copy from the parent would fail.
    parent->killScore = 500;
    parent->gameObject().getComponent<EnemyHit>()->spiderHitPoint = 30;
    parent->setSpeed(4.0f);
    shoot(*parent, 1);
    ASSERT_EQ(parent->childEnemyList.size(), 1u);
    const auto& child = *parent->childEnemyList[0];
    EXPECT_EQ(child.enemyLevel, 2);
    EXPECT_FLOAT_EQ(child.transform().localScale().x, 1.5f);
    ASSERT_NE(child.sphereChildSceneObject, nullptr);
    EXPECT_FLOAT_EQ(child.sphereChildSceneObject->transform().localScale().x, 2.0f);
    EXPECT_EQ(child.health, 40);
    EXPECT_EQ(child.killScore, 300);
    EXPECT_EQ(child.gameObject().getComponent<EnemyHit>()->spiderHitPoint, 25);
    EXPECT_FLOAT_EQ(child.enemySpeed, 5.0f);
    EXPECT_NEAR(child.agent->stoppingDistance(), parent->agent->stoppingDistance() - 0.2f, 1e-5f);
    // The tiny margin lets a child of equal size pass.
    EXPECT_LT(child.transform().localScale().x, parent->transform().localScale().x + 1e-6f)
        << "a child is never bigger than its parent";
}

TEST_F(Mutants, ASplittingMutantKilledAtEveryLevelMakesFourChildrenPerLevelAboveOne) {
    auto root = make<EnemyMutantDividedController>(g.game.resources->spiderDividedMutant);
    ASSERT_TRUE(root);
    root->enemyLevel = 3;  // two generations below it, whatever the template's level
    std::vector<std::shared_ptr<EnemyMutantDividedController>> generation{root};
    // A level 3 root makes 4 children of level 2, these make 4 * 4 = 16 of level 1, and level 1
    // makes none.
    const size_t expected[] = {4, 16, 0};
    for (const size_t count : expected) {
        for (const auto& m : generation)
            shoot(*m, 1000000);
        g.frames(1);
        // After one frame the root has been killed but its children do not exist yet. Answering
        // "all dead" in this gap would end the family too early.
        EXPECT_FALSE(root->isAllRelatedEnemiesDead()) << "dead before its sequence ran";
        g.seconds(0.2);
        std::vector<std::shared_ptr<EnemyMutantDividedController>> next;
        for (const auto& m : generation) {
            EXPECT_TRUE(m->isAfterDeadTriggered);
            next.insert(next.end(), m->childEnemyList.begin(), m->childEnemyList.end());
        }
        EXPECT_EQ(next.size(), count);
        for (const auto& c : next) {
            EXPECT_EQ(c->enemyLevel, generation[0]->enemyLevel - 1);
        }
        if (count > 0) {
            // The root itself is dead by now; its newborn descendants alone keep the answer false.
            EXPECT_FALSE(root->isAllRelatedEnemiesDead());
        }
        generation = next.empty() ? generation : next;
        if (next.empty()) break;
    }
    EXPECT_TRUE(root->isAllRelatedEnemiesDead());
    g.seconds(3.0);  // every body removed; the answers stay
    EXPECT_TRUE(root->isAllRelatedEnemiesDead());
    // The root is still held here, yet nothing is found, because the search covers the playfield
    // only.
    EXPECT_EQ(all<EnemyMutantDividedController>().size(), 0u);
}

TEST_F(Mutants, AShotRebirthMutantGivesOneChildPerAcceptedShotAndLevelOneNone) {
    const auto uzi = WeaponDefinition::Instance->getWeapon(progress::WeaponType::UZI);
    auto root = make<EnemyMutantShotRebirthController>(g.game.resources->spiderShotBirthMutant);
    ASSERT_TRUE(root);
    // 100 health at 20 a shot is gone after five shots; the rest of the magazine meets a dead
    // mutant and is refused.
    root->health = 100;
    const int damage = 20;
    for (int shot = 0; shot < uzi->ammoSize; ++shot)
        shoot(*root, damage);
    // With a smaller magazine the count of five below would be limited by the ammunition and not
    // by the death.
    ASSERT_GE(uzi->ammoSize, 5);
    EXPECT_EQ(root->childEnemyList.size(), 5u) << "one per shot up to the killing one";
    // Shooting a child adds to the child's own list, not to the one walked here, so the loop stays
    // valid.
    for (const auto& child : root->childEnemyList) {
        EXPECT_EQ(child->enemyLevel, 2);
        for (int shot = 0; shot < uzi->ammoSize; ++shot)
            shoot(*child, damage);
        EXPECT_EQ(child->childEnemyList.size(), 2u) << "40 health, two shots";
        for (const auto& grandchild : child->childEnemyList) {
            EXPECT_EQ(grandchild->enemyLevel, 1);
            for (int shot = 0; shot < uzi->ammoSize; ++shot)
                shoot(*grandchild, damage);
            EXPECT_TRUE(grandchild->childEnemyList.empty()) << "level 1 gives birth to none";
        }
    }
    g.frames(1);
    // One root, five children and 5 * 2 grandchildren; the dead still count because their bodies
    // are not removed yet.
    EXPECT_EQ(all<EnemyMutantShotRebirthController>().size(), 1u + 5u + 10u);
    g.seconds(3.0);
    EXPECT_TRUE(root->isAllRelatedEnemiesDead());
}

TEST_F(Mutants, AMutantWithALivingDescendantIsNotDeadForItsScenario) {
    auto root = make<EnemyMutantShotRebirthController>(g.game.resources->spiderShotBirthMutant);
    ASSERT_TRUE(root);
    root->health = 10;
    // The shot exceeds the 10 health and kills at once, but the birth comes first, leaving one
    // living child.
    shoot(*root, 20);
    ASSERT_EQ(root->childEnemyList.size(), 1u);
    g.seconds(3.0);  // the parent's body is gone
    EXPECT_TRUE(root->isDestroyed());
    EXPECT_FALSE(root->isAllRelatedEnemiesDead());
    // However large the damage, this is one accepted shot, so the level 2 child dies leaving a
    // level 1 grandchild.
    shoot(*root->childEnemyList[0], 1000000);
    g.frames(1);
    EXPECT_FALSE(root->childEnemyList[0]->childEnemyList.empty());
    for (const auto& grandchild : root->childEnemyList[0]->childEnemyList)
        shoot(*grandchild, 1000000);
    g.frames(1);
    // Level 1 leaves no offspring, so the family ends with the grandchildren.
    EXPECT_TRUE(root->isAllRelatedEnemiesDead());
}
