// The mission bot's choice of weapon: it walks to the box of a better weapon than the one in
// its hands, and round the box of a worse one, which would take the better weapon away.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppController.h"
#include "app/GameController.h"
#include "autoplay/SurvivorBot.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "player/PlayerShoot.h"
#include "progress/GameData.h"
#include "scenarios/GameScenario.h"
#include "support/GameWorld.h"

namespace {

using progress::WeaponType;

// A mission with nothing in it: only the boxes the test drops.
class EmptyMission : public GameScenario {
  public:
    EmptyMission(GameController* host, engine::GameObject* field, engine::GameObject* survivor)
        : GameScenario(host, field, survivor, progress::GameLevel::EPISODE3, 1) {}
    void startScenarioSpecificSteps() override {}
};

class MissionBot : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& weapons = *progress::GameData::loadedGame->weapons;
        weapons.addWeapon(WeaponType::AK47);
        weapons.addWeapon(WeaponType::UZI);
        w.game.app->startGame();
        w.game.gameController->initializeGame(
            std::make_shared<EmptyMission>(w.game.gameController, w.game.playfield, w.game.player));
        bot.setCampaignPlay(true);
        w.frames(10);
    }
    void play(double seconds) {
        auto& input = w.world.system<engine::Input>();
        auto& events = w.world.system<engine::EventSystem>();
        for (int i = 0; i < static_cast<int>(seconds / testing_support::GameWorld::FRAME); ++i) {
            input.beginFrame();
            bot.play();
            events.process();
            w.world.step(testing_support::GameWorld::FRAME);
        }
    }
    // A box of the weapon `offset` away from the survivor.
    void dropBox(WeaponType type, engine::Vector3 offset) {
        w.game.gameController->createCoins(1, w.game.player->transform().position() + offset, type);
    }
    WeaponType held() const { return w.game.survivor.shoot->getActiveWeapon(); }

    testing_support::GameWorld w;
    autoplay::SurvivorBot bot{w.world, w.game};
};

TEST_F(MissionBot, FetchesABetterWeaponsBoxFromAcrossTheField) {
    ASSERT_EQ(held(), WeaponType::PISTOL);
    dropBox(WeaponType::AK47, {20.0f, 0.0f, 0.0f});
    play(6.0);
    EXPECT_EQ(held(), WeaponType::AK47);
}

TEST_F(MissionBot, WalksRoundAWorseWeaponsBoxBesideIt) {
    dropBox(WeaponType::AK47, {0.0f, 0.0f, 0.0f});
    play(0.5);
    ASSERT_EQ(held(), WeaponType::AK47);
    for (const WeaponType worse : {WeaponType::PISTOL, WeaponType::UZI}) {
        dropBox(worse, {3.0f, 0.0f, 0.0f});
        play(8.0);
        EXPECT_EQ(held(), WeaponType::AK47) << static_cast<int>(worse);
    }
}

}  // namespace
