// The scenario start-up, the best-scores popup and the level catalogue.
#include <gtest/gtest.h>

#include "app/GameController.h"
#include "app/PopupMessageManager.h"
#include "enemies/EnemyController.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "scenarios/DebugGame.h"
#include "scenarios/GameLevelDescription.h"
#include "scenarios/GameScenario.h"
#include "scenarios/LevelResourceManager.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// Stands in for a real scenario: the override counts its calls instead of spawning anything, so a
// test can tell whether GameScenario's start-up went through to the mission's own steps or is
// still held back by the popup. Tests read the public counter through the pointer that start()
// returns.
class CountingScenario : public GameScenario {
  public:
    CountingScenario(GameController* gameController, engine::GameObject* gameRoot,
                     engine::GameObject* survivor, progress::GameLevel gameLevel, int part)
        : GameScenario(gameController, gameRoot, survivor, gameLevel, part) {}
    void startScenarioSpecificSteps() override { ++started; }
    int started = 0;
};

class ScenarioStart : public ::testing::Test {
  protected:
    GameWorld g;
    // A best score that a test needs must be stored before this call: the popup is decided on
    // inside initializeGame(), and the tests look at the result straight after it without stepping
    // a frame.
    std::shared_ptr<CountingScenario> start(progress::GameLevel level, int part) {
        g.click("MenuScene/MainMenu/Survival");  // a live game scene to run in
        auto scenario = std::make_shared<CountingScenario>(g.game.gameController, g.game.playfield,
                                                           g.game.player, level, part);
        // The scenario is passed as a shared_ptr and the caller keeps its own, so the counter
        // stays readable whatever the controller does with its copy.
        g.game.gameController->initializeGame(scenario);
        return scenario;
    }
    // Asks for activeInHierarchy() and not the panel's own flag, so a panel under a switched-off
    // parent counts as hidden.
    bool popupShown() const { return g.game.popups->popupMessagePanelCanvas->activeInHierarchy(); }
};

}  // namespace

// Stores no result for EPISODE2 part 3, which is the one difference from the next test. The steps
// must have run by the time initializeGame() returns.
TEST_F(ScenarioStart, AMissionPlayedForTheFirstTimeStartsAtOnce) {
    auto scenario = start(progress::GameLevel::EPISODE2, 3);
    EXPECT_EQ(scenario->started, 1);
    EXPECT_FALSE(popupShown());
    // 0.7 has no exact binary form, so the speed is compared within float rounding instead of bit
    // for bit.
    EXPECT_FLOAT_EQ(g.game.gameController->gameSpeed, 0.7f);
}

TEST_F(ScenarioStart, AMissionWithABestResultShowsItFirst) {
    // The four numbers come back in the popup in this order: score, seconds, kills, accuracy. The
    // level and part must match those given to start(), or the mission counts as played for the
    // first time.
    progress::GameData::loadedGame->updateLevelScore(progress::GameLevel::EPISODE2, 3, 1520, 95, 40,
                                                     0.999f);
    auto scenario = start(progress::GameLevel::EPISODE2, 3);
    EXPECT_EQ(scenario->started, 0) << "nothing starts before OK";
    ASSERT_TRUE(popupShown());
    // The accuracy is cut off, not rounded: 0.999 is 99.9 percent and shows as 99, where rounding
    // would claim a perfect 100. The whole string is compared, line breaks and the leading percent
    // sign included, so a change of wording has to be made here too.
    EXPECT_EQ(g.game.popups->message->text,
              "Your best scores in this mission: \nScore: 1520\nTime: 95 seconds\nNumber of "
              "Kills: 40\nAccuracy: %99\nLets do it better!!!");
    // Lets game time pass without an answer, to show that waiting does not dismiss the question
    // and start the mission.
    g.seconds(2.0);
    EXPECT_EQ(scenario->started, 0);
    // The answer is what releases the held steps, and the count must go from 0 to exactly 1: a
    // second call would start the mission twice.
    g.click("Popups/PopupMessageManager/PopupMessagePanel/Box/Ok/OK");
    EXPECT_EQ(scenario->started, 1);
}

TEST_F(ScenarioStart, SurvivalNeverShowsThePopup) {
    // A survival result is stored first because without one the missing popup would prove nothing;
    // it would look just like a first game.
    progress::GameData::loadedGame->updateGameData(progress::GameLevel::SURVIVAL, 0, 900, 300.0f,
                                                   20, 0.5f, 0, 0);
    auto scenario = start(progress::GameLevel::SURVIVAL, 0);
    EXPECT_EQ(scenario->started, 1);
    EXPECT_FALSE(popupShown());
}

TEST(LevelCatalogue, NamesEveryLevel) {
    // The first and last rows mark the ends of the named range: survival and EPISODE11 both give
    // "None", while episodes 1 to 10 have titles.
    const std::pair<progress::GameLevel, const char*> names[] = {
        {progress::GameLevel::SURVIVAL, "None"},
        {progress::GameLevel::EPISODE1, "Tutorial"},
        {progress::GameLevel::EPISODE2, "Warming Up"},
        {progress::GameLevel::EPISODE3, "Enemy Lands"},
        {progress::GameLevel::EPISODE4, "Chaos Risen"},
        {progress::GameLevel::EPISODE5, "Mass Destruction"},
        {progress::GameLevel::EPISODE6, "New Specie"},
        {progress::GameLevel::EPISODE7, "Mutation"},
        {progress::GameLevel::EPISODE8, "Giant Hell"},
        {progress::GameLevel::EPISODE9, "Fire Storm"},
        {progress::GameLevel::EPISODE10, "Armageddon"},
        {progress::GameLevel::EPISODE11, "None"},
    };
    for (const auto& [level, name] : names) {
        EXPECT_EQ(GameLevelDescription::getLevelName(level), name);
    }
    // Titles reach further than play does: EPISODE10 has a name, yet the last active level is
    // EPISODE2. Activating another level changes this expectation and leaves the table alone.
    EXPECT_EQ(GameLevelDescription::getLastActiveGameLevel(), progress::GameLevel::EPISODE2);
}

// Checks that the enemies of a level are the first entries of one fixed order, so a later mission
// adds kinds behind the earlier ones instead of swapping them.
TEST(LevelCatalogue, EnemyKindsGrowWithTheCampaign) {
    engine::World world;
    auto* resources = world.createObject("r")->addComponent<LevelResourceManager>();
    // The order of this array is the rule under test, since list[i] is compared with kinds[i].
    // Large comes before medium for both spiders and monsters, so sorting it by size would break
    // the test.
    engine::GameObject* kinds[8];
    const char* names[8] = {"spiderSmall",  "spiderLarge",   "spiderMedium", "monsterSmall",
                            "monsterLarge", "monsterMedium", "spiderXLarge", "monsterXLarge"};
    for (int i = 0; i < 8; ++i)
        kinds[i] = world.createTemplate(names[i]);
    resources->spiderSmall = kinds[0];
    resources->spiderLarge = kinds[1];
    resources->spiderMedium = kinds[2];
    resources->monsterSmall = kinds[3];
    resources->monsterLarge = kinds[4];
    resources->monsterMedium = kinds[5];
    resources->spiderXLarge = kinds[6];
    resources->monsterXLarge = kinds[7];
    // Each row gives how many kinds are expected from the front of the order. EPISODE2 part 3 has
    // count 2, so its list must be spiderSmall then spiderLarge; EPISODE3 part 1 has count 8 and
    // must hold the whole array.
    const struct {
        progress::GameLevel level;
        int part;
        size_t count;
    } cases[] = {
        {progress::GameLevel::EPISODE1, 1, 1}, {progress::GameLevel::EPISODE2, 2, 1},
        {progress::GameLevel::EPISODE2, 3, 2}, {progress::GameLevel::EPISODE2, 4, 3},
        {progress::GameLevel::EPISODE2, 8, 5}, {progress::GameLevel::EPISODE3, 1, 8},
        {progress::GameLevel::SURVIVAL, 0, 1},
    };
    for (const auto& c : cases) {
        const auto list = resources->getEnemyInformationForLevel(c.level, c.part);
        // Has to be an ASSERT: the loop below indexes kinds by the list's size, and a list longer
        // than eight would read past the array.
        ASSERT_EQ(list.size(), c.count) << static_cast<int>(c.level) << "/" << c.part;
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i], kinds[i]);
    }
}

TEST_F(ScenarioStart, TheDebugGameMakesOneSpiderCarryingAnUziBox) {
    g.click("MenuScene/MainMenu/Survival");
    g.game.gameController->initializeGame(
        std::make_shared<DebugGame>(g.game.gameController, g.game.playfield, g.game.player));
    // Steps one frame between starting the scenario and searching the playfield for what it made.
    g.frames(1);
    std::vector<EnemyController*> enemies;
    g.game.playfield->getComponentsInChildren(enemies);
    // Stops the test on a wrong count, as the lines below read enemies[0].
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]->predefinedBonusAmmo, progress::WeaponType::UZI);
    // find() gives 0 when the name begins with "spider", so a name with something after that word
    // still passes, while a name without it gives npos.
    EXPECT_EQ(enemies[0]->gameObject().name().find("spider"), 0u);
}
