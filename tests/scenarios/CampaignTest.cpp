// The campaign's wave missions through the real scene: the episode flow's timings and progress
// rule, the level catalogue, episode 2's twists and the generated episodes' tables.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/AppController.h"
#include "app/GameController.h"
#include "app/PopupMessageManager.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHubController.h"
#include "engine/ui/Text.h"
#include "player/PlayerHealth.h"
#include "progress/GameData.h"
#include "scenarios/Episode2Missions.h"
#include "scenarios/GameLevelDescription.h"
#include "scenarios/GeneratedEpisodes.h"
#include "scenarios/LevelResourceManager.h"
#include "support/GameWorld.h"

using progress::GameLevel;
using testing_support::GameWorld;

namespace {

// Plays wave missions in a real game world, stepping its clock frame by frame, and checks what
// appears, when it appears and what the profile records afterwards. Tests either start a catalogue
// mission through the app or hand the controller a TableMission whose enemy table and boss step
// they supply. They then wait on a condition, kill enemies through their own takeHit, and look at
// the mission's enemy list, the popups and the results panel. The Campaign fixture owns the world
// and these helpers. The profile is reached through the global loadedGame, so level and part are
// set there before a mission whose progress matters.
constexpr const char* OK = "Popups/PopupMessageManager/PopupMessagePanel/Box/Ok/OK";
constexpr double GREETING_SECONDS = 1.6;  // "Ready..." and "Go..." fade in and out

// A mission whose table and last part the test chooses.
class TableMission : public EpisodeWithEnemyBase {
  public:
    // The episode is fixed to EPISODE3 while the part is free, so a test picks part 9 to get a
    // boss step and a lower part to go without. An empty boss message means no popup before that
    // step.
    TableMission(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int part,
                 std::function<EnemyInformationList()> table, EnemyInformationList boss = {},
                 std::string bossMessage = {})
        : EpisodeWithEnemyBase(c, g, p, GameLevel::EPISODE3, part),
          table_(std::move(table)),
          boss_(std::move(boss)),
          message_(std::move(bossMessage)) {}
    // Calls the function each time it is asked, so the rows are built then and not when the
    // mission is constructed. The boss list is fixed at construction.
    EnemyInformationList getEnemyInformationForLevel() override { return table_(); }
    EnemyInformationList getEnemyInformationForLevelBossStep() override { return boss_; }
    std::string getMessageBeforeBossStep() override { return message_; }

  private:
    std::function<EnemyInformationList()> table_;
    EnemyInformationList boss_;
    std::string message_;
};

// Holds one game world per test. The accessors look things up at each call, so they follow the
// controller when a test replaces the running scenario.
class Campaign : public ::testing::Test {
  protected:
    GameWorld g;
    LevelResourceManager& kinds() const { return *g.game.resources; }
    GameController& controller() const { return *g.game.gameController; }
    std::string message() const { return g.game.popups->message->text; }
    bool popupShown() const { return g.game.popups->popupMessagePanelCanvas->activeInHierarchy(); }
    // Checks the canvas as well as the text, since the text alone does not tell whether it is on
    // screen.
    bool fadeShown(const std::string& text) const {
        return g.game.popups->popupTextMessageCanvas->activeInHierarchy() &&
               g.game.popups->popupMessageText->text == text;
    }
    bool resultsShown() const {
        return g.object("Overlay/MiniGamePanel/GameOverPanel")->activeInHierarchy();
    }
    // The cast is unchecked, so this may be called only while an EpisodeWithEnemyBase mission is
    // the current scenario, as it is after start.
    EpisodeWithEnemyBase& mission() const {
        return static_cast<EpisodeWithEnemyBase&>(*controller().scenario);
    }
    // Enters a survival game first and then puts m in its place. The controller's level and part
    // are set from the mission before initializeGame, so that both agree. standFirm comes last, so
    // whatever initialisation does to the health cannot undo it.
    std::shared_ptr<TableMission> play(std::shared_ptr<TableMission> m) {
        g.click("MenuScene/MainMenu/Survival");  // a live game scene to run in
        controller().currentGameLevel = m->level;
        controller().currentGameLevelPart = m->levelPart;
        controller().initializeGame(m);
        standFirm();
        return m;
    }
    // Takes the app's own way into a mission, so the catalogue picks the scenario. The closing
    // frame lets the new scene run once before a test looks at it.
    void start(GameLevel level, int part) {
        g.game.app->startEpisodeGame(level, part);
        standFirm();
        g.frames(1);
    }
    // The survivor stands through minutes of bites, so the mission runs to its end.
    void standFirm() { g.game.survivor.health->currentHealth = 100000000; }
    // Takes the kind first for readability at the call; the constructor wants the count first.
    std::shared_ptr<EnemyInformation> row(engine::GameObject* kind, int count) const {
        return std::make_shared<EnemyInformation>(count, kind);
    }
    // Collects the components under the playfield and drops those whose isAlive is false, as dead
    // ones may still be in the scene. The pointers are not owned, so collect a new list after time
    // has passed.
    template <class T>
    std::vector<T*> alive() const {
        std::vector<T*> found, living;
        g.game.playfield->getComponentsInChildren(found);
        for (T* e : found)
            if (e->isAlive) living.push_back(e);
        return living;
    }
    // Nests are hit first and the enemies are collected only afterwards, so the second list
    // reflects the playfield as the nests' end left it. The final frame lets the game react to the
    // deaths, which means that each call moves the clock.
    void killEverything() {
        for (auto* nest : alive<EnemyHubController>())
            nest->takeHit(1000000);
        for (auto* enemy : alive<EnemyController>())
            enemy->takeHit(1000000);
        g.frames(1);
    }
    // Runs until `done` holds or `seconds` have passed; the time it took.
    double until(const std::function<bool()>& done, double seconds) {
        // The limit is counted in frames at 60 a second, so 5.0 allows 300 rounds. A condition
        // that already holds returns 0. The result does not say whether the condition was met or
        // time ran out, so callers check that separately.
        const double from = g.world.time();
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !done(); ++i)
            g.frames(1);
        return g.world.time() - from;
    }
};

}  // namespace

// Asks the catalogue directly, without playing. Parts 0, 10 and -3 lie outside 1 to 9 and must
// give part 1 of the same episode, while 9 is the upper end and must be kept.
TEST_F(Campaign, TheCatalogueMakesEachMissionAndFallsBackToMissionOne) {
    struct Case {
        GameLevel level;
        int part;
        int expectPart;
    };
    for (const Case c : {Case{GameLevel::EPISODE2, 1, 1},
                         {GameLevel::EPISODE2, 5, 5},
                         {GameLevel::EPISODE2, 9, 9},
                         {GameLevel::EPISODE2, 0, 1},
                         {GameLevel::EPISODE2, 10, 1},
                         {GameLevel::EPISODE2, -3, 1},
                         {GameLevel::EPISODE3, 4, 4},
                         {GameLevel::EPISODE10, 9, 9}}) {
        auto s = GameLevelDescription::getGameScenarioForLevel(c.level, c.part, &controller(),
                                                               g.game.playfield, g.game.player);
        ASSERT_TRUE(s) << static_cast<int>(c.level) << " " << c.part;
        EXPECT_EQ(s->level, c.level);
        EXPECT_EQ(s->levelPart, c.expectPart);
        // The base type matters because the fixture casts the running scenario to it without a
        // check.
        EXPECT_NE(dynamic_cast<EpisodeWithEnemyBase*>(s.get()), nullptr);
    }
    EXPECT_TRUE(GameLevelDescription::hasScenario(GameLevel::EPISODE1));
    EXPECT_FALSE(GameLevelDescription::hasScenario(GameLevel::EPISODE11));
    EXPECT_FALSE(GameLevelDescription::hasScenario(GameLevel::SURVIVAL));
    // Mission nine must be its own class, since a later test reads its isNestCreationCompleted.
    auto nine = GameLevelDescription::getGameScenarioForEpisode2(9, &controller(), g.game.playfield,
                                                                 g.game.player);
    EXPECT_NE(dynamic_cast<Episode2Part9Game*>(nine.get()), nullptr);
}

TEST_F(Campaign, TwentyEnemiesComeASecondApartAndTheWatchChecksASecondAfterTheLast) {
    // Part 4 is not the last part, so no boss step follows and the end of the table leads straight
    // to completion.
    auto m = play(std::make_shared<TableMission>(
        &controller(), g.game.playfield, g.game.player, 4,
        [this] { return EnemyInformationList{row(kinds().spiderSmall, 20)}; }));
    EXPECT_TRUE(fadeShown("Ready..."));
    until([&] { return !m->enemyList.empty(); }, GREETING_SECONDS + 1.0);
    ASSERT_EQ(m->enemyList.size(), 1u);
    const double toLast = until([&] { return m->enemyList.size() == 20; }, 25.0);
    // Twenty enemies a second apart have nineteen gaps between the first and the last, hence 19.0
    // and not 20. The clock starts once the first enemy is there.
    EXPECT_NEAR(toLast, 19.0, 0.05);
    killEverything();
    // The check after the last creation's wait finds all dead; "Mission Completed..." a second on.
    const double toDone = until([&] { return fadeShown("Mission Completed..."); }, 5.0);
    // The kill comes right after the twentieth creation. Up to one second of that creation's wait
    // remains, then one more passes before the message, so the total lies between 1 and about 2
    // seconds.
    EXPECT_GE(toDone, 1.0);
    EXPECT_LT(toDone, 2.1);
}

TEST_F(Campaign, AnEmptyTableCompletesAndTheLastPartPlaysItsBossStep) {
    // The profile has to stand at the mission being played, or finishing it would not move the
    // progress checked at the end.
    progress::GameData::loadedGame->achievements->level = GameLevel::EPISODE3;
    progress::GameData::loadedGame->achievements->levelPart = 9;
    auto m = play(std::make_shared<TableMission>(
        &controller(), g.game.playfield, g.game.player, 9, [] { return EnemyInformationList{}; },
        EnemyInformationList{}, "Boss!"));
    // until may also return because its time ran out, so the popup is asserted before OK is
    // clicked.
    until([&] { return popupShown(); }, 6.0);
    ASSERT_TRUE(popupShown()) << "the last part's boss message";
    EXPECT_EQ(message(), "Boss!");
    g.click(OK);
    until([&] { return resultsShown(); }, 8.0);
    EXPECT_TRUE(resultsShown());
    EXPECT_TRUE(m->enemyList.empty());
    // Part 9 is the last, so progress goes on to part 1 of the next episode instead of a part 10.
    EXPECT_EQ(progress::GameData::loadedGame->achievements->level, GameLevel::EPISODE4);
    EXPECT_EQ(progress::GameData::loadedGame->achievements->levelPart, 1);
}

TEST_F(Campaign, ABossRecordOfNineComesInThreeBurstsATenthApart) {
    // The table is empty, so whatever enters the list belongs to the boss step, and the empty
    // message lets that step begin without a click.
    auto m = play(std::make_shared<TableMission>(
        &controller(), g.game.playfield, g.game.player, 9, [] { return EnemyInformationList{}; },
        EnemyInformationList{row(kinds().spiderSmall, 9)}, ""));
    until([&] { return !m->enemyList.empty(); }, 8.0);
    ASSERT_EQ(m->enemyList.size(), 1u) << "the first comes alone, then a wait";
    g.frames(6);  // 0.1 s
    // The record of nine arrives as 1, then 4, then 4, which gives totals of 1, 5 and 9 at steps
    // of six frames.
    EXPECT_EQ(m->enemyList.size(), 5u);
    g.frames(6);
    EXPECT_EQ(m->enemyList.size(), 9u);
    EXPECT_FALSE(popupShown()) << "an empty message shows nothing";
}

// Three cases: finishing 9 at profile part 9 opens the next episode, replaying 4 with the profile
// at 6 changes nothing, and finishing 6 at 6 gives 7.
TEST_F(Campaign, ProgressMovesOnlyFromTheMissionTheProfileStandsAt) {
    struct Case {
        int profilePart;
        int missionPart;
        GameLevel expectLevel;
        int expectPart;
    };
    for (const Case c : {Case{9, 9, GameLevel::EPISODE4, 1},
                         {6, 4, GameLevel::EPISODE3, 6},
                         {6, 6, GameLevel::EPISODE3, 7}}) {
        // Each case gets a world of its own, and the mission is built from w's controller,
        // playfield and player, not from the fixture's g.
        GameWorld w;
        auto& campaign = *progress::GameData::loadedGame->achievements;
        campaign.level = GameLevel::EPISODE3;
        campaign.levelPart = c.profilePart;
        w.click("MenuScene/MainMenu/Survival");
        auto m =
            std::make_shared<TableMission>(w.game.gameController, w.game.playfield, w.game.player,
                                           c.missionPart, [] { return EnemyInformationList{}; });
        w.game.gameController->initializeGame(m);
        // Starts the finishing routine directly, which skips the waves. The 1.2 seconds that
        // follow cover its wait but are shorter than the 1.6-second greeting, so the mission's own
        // flow cannot have finished first.
        m->startRoutine(m->waitAndFinishGame());
        w.seconds(1.2);
        EXPECT_EQ(campaign.level, c.expectLevel) << c.profilePart << "/" << c.missionPart;
        EXPECT_EQ(campaign.levelPart, c.expectPart) << c.profilePart << "/" << c.missionPart;
    }
}

TEST_F(Campaign, MissionOnePreviewsTheAk47AndUnlocksItOnSuccess) {
    start(GameLevel::EPISODE2, 1);
    // The first enemy is a lone preview that carries the AK47 as its predefined bonus; the table
    // starts about four seconds after it.
    until([&] { return !mission().enemyList.empty(); }, GREETING_SECONDS + 1.0);
    const auto preview = alive<EnemyController>();
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_EQ(preview[0]->predefinedBonusAmmo, progress::WeaponType::AK47);
    const double toTable = until([&] { return mission().enemyList.size() == 2; }, 6.0);
    EXPECT_NEAR(toTable, 4.0, 0.05);
    const auto spiders = alive<EnemyController>();
    // The expected speed is read from the template instead of being written as a number, so tuning
    // the spider does not break the test. Mission one sends its spiders 1.0 slower than that.
    const float templateSpeed = kinds().spiderSmall->getComponent<EnemyController>()->enemySpeed;
    EXPECT_FLOAT_EQ(spiders.back()->enemySpeed, templateSpeed - 1.0f);
    // 21 is the preview plus twenty enemies from the table.
    until([&] { return mission().enemyList.size() == 21; }, 25.0);
    // Seeing the preview must not unlock the weapon: it is absent until the mission has succeeded.
    EXPECT_FALSE(progress::GameData::loadedGame->weapons->hasWeapon(progress::WeaponType::AK47));
    killEverything();
    until([&] { return resultsShown(); }, 6.0);
    EXPECT_TRUE(resultsShown());
    EXPECT_TRUE(progress::GameData::loadedGame->weapons->hasWeapon(progress::WeaponType::AK47));
}

TEST_F(Campaign, MissionFiveKeepsGoingUntilItsFiveNestsAreDead) {
    start(GameLevel::EPISODE2, 5);
    until([&] { return mission().enemyList.size() >= 27; }, 60.0);  // 22 enemies and 5 nests
    EXPECT_EQ(alive<EnemyHubController>().size(), 5u);
    // Hits only the ordinary enemies. alive<EnemyController> does not reach the nests, so they are
    // what holds the mission open during the next three seconds.
    for (auto* enemy : alive<EnemyController>())
        enemy->takeHit(1000000);
    g.seconds(3.0);
    EXPECT_FALSE(fadeShown("Mission Completed...")) << "the nests still stand";
    // The nests die here, but enemies they bred may turn up later, hence the wait and the second
    // round of killing.
    killEverything();
    g.seconds(4.0);
    killEverything();  // what the nests bred meanwhile
    EXPECT_GT(until([&] { return fadeShown("Mission Completed..."); }, 6.0), 0.0);
}

TEST_F(Campaign, MissionSixSendsTwoLinesFromOppositeSides) {
    start(GameLevel::EPISODE2, 6);
    until([&] { return mission().enemyList.size() == 10; }, GREETING_SECONDS + 1.0);
    // The player's position is taken once and serves both waves: x separates west from east, and z
    // separates north from south.
    const engine::Vector3 at = g.game.player->transform().position();
    auto firstWave = alive<EnemyController>();
    ASSERT_EQ(firstWave.size(), 10u);
    int west = 0, east = 0;
    for (auto* e : firstWave)
        (e->transform().position().x < at.x ? west : east) += 1;
    EXPECT_EQ(west, 5);
    EXPECT_EQ(east, 5);
    // Waves are four seconds apart, and the extra 0.05 puts the check just after the arrival. The
    // second wave is killed, so that the next list holds only the third.
    g.seconds(4.05);
    killEverything();
    g.seconds(4.05);
    auto thirdWave = alive<EnemyController>();
    ASSERT_EQ(thirdWave.size(), 10u);
    int north = 0, south = 0;
    for (auto* e : thirdWave)
        (e->transform().position().z > at.z ? north : south) += 1;
    EXPECT_EQ(north, 5);
    EXPECT_EQ(south, 5);
}

TEST_F(Campaign, MissionEightSendsSeventeenTeamsOfNine) {
    start(GameLevel::EPISODE2, 8);
    // Seventeen teams of nine make 153. The condition accepts more than that, and the five extra
    // seconds followed by an exact comparison show that no further team comes.
    until([&] { return mission().enemyList.size() >= 153; }, 80.0);
    g.seconds(5.0);
    EXPECT_EQ(mission().enemyList.size(), 153u);
}

TEST_F(Campaign, MissionNineWaitsForItsTenthNestThenPlaysTheBossStep) {
    start(GameLevel::EPISODE2, 9);
    const auto& nine = static_cast<Episode2Part9Game&>(mission());
    // The thirty table enemies come in six lines within twelve seconds; killing them early ends
    // nothing.
    g.seconds(GREETING_SECONDS + 12.5);
    killEverything();
    // With the table enemies dead, a minute passes and the mission must still be waiting: neither
    // the popup nor the completed flag may appear before the last nest has been created.
    g.seconds(60.0);
    killEverything();
    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(nine.isNestCreationCompleted);
    // The condition does work of its own: it kills whatever nests and enemies have appeared, which
    // runs one frame, and until adds another. A round is therefore two frames, and the limit of 60
    // spans up to about 120 seconds of game time. The result is read from the world clock, so it
    // remains true game time.
    const double toMessage = until(
        [&] {
            killEverything();
            return popupShown();
        },
        60.0);
    EXPECT_GT(toMessage, 20.0) << "the watch began before the tenth nest and its wait";
    EXPECT_TRUE(nine.isNestCreationCompleted);
    EXPECT_EQ(message(),
              "They are preparing for one last attack with all in one!!!\nGet ready...\n");
    // The size is taken before OK, so the difference of 92 counts only what the boss step adds.
    const size_t before = mission().enemyList.size();
    g.click(OK);
    g.seconds(3.0);
    EXPECT_EQ(mission().enemyList.size(), before + 92);
}

TEST_F(Campaign, GeneratedEpisodesFollowTheirTables) {
    // The missions are built but never started; only their tables and speeds are read.
    Episode3Game three1(&controller(), g.game.playfield, g.game.player, 1);
    const EnemyInformationList t = three1.getEnemyInformationForLevel();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->totalNumOfEnemy, 34);
    // Compares pointers, so the row must refer to the shared template itself and not to a copy.
    EXPECT_EQ(t[0]->enemyTemplate, kinds().spiderSmall);
    EXPECT_EQ(t[1]->totalNumOfEnemy, 12);
    // The extra speed depends on the part: 3.5 for part 1, 4.0 for part 3 and 5.0 for part 9.
    EXPECT_FLOAT_EQ(three1.extraEnemySpeed, 3.5f);
    EXPECT_FLOAT_EQ(Episode3Game(&controller(), g.game.playfield, g.game.player, 3).extraEnemySpeed,
                    4.0f);
    EXPECT_FLOAT_EQ(Episode3Game(&controller(), g.game.playfield, g.game.player, 9).extraEnemySpeed,
                    5.0f);

    Episode10Game ten9(&controller(), g.game.playfield, g.game.player, 9);
    const EnemyInformationList ten = ten9.getEnemyInformationForLevel();
    ASSERT_EQ(ten.size(), 6u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ten[i]->totalNumOfEnemy, 19);
    EXPECT_EQ(ten[4]->totalNumOfEnemy, 57);
    EXPECT_EQ(ten[5]->totalNumOfEnemy, 57);
    // Four rows of 19 and two of 57 give 76 + 114 = 190.
    EXPECT_EQ(EpisodeWithEnemyBase::getTotalNumOfEnemy(ten), 190);
    EXPECT_EQ(EpisodeWithEnemyBase::getTotalNumOfEnemy(ten9.getEnemyInformationForLevelBossStep()),
              100);
    EXPECT_FLOAT_EQ(ten9.extraEnemySpeed, 8.0f);

    struct Nests {
        GameLevel level;
        size_t nests;
    };
    // Part 9 is asked for because it is the one with a boss step. Episodes 3 and 4 bring one nest,
    // 5 and 10 bring two.
    for (const Nests n : {Nests{GameLevel::EPISODE3, 1},
                          {GameLevel::EPISODE4, 1},
                          {GameLevel::EPISODE5, 2},
                          {GameLevel::EPISODE10, 2}}) {
        auto episode =
            makeGeneratedEpisodeMission(n.level, 9, &controller(), g.game.playfield, g.game.player);
        EXPECT_EQ(episode->getExtraCreatedEnemies().size(), n.nests) << static_cast<int>(n.level);
    }
    // The message is fixed text, so it has to agree with the nest count checked above for episode
    // 5.
    EXPECT_NE(makeGeneratedEpisodeMission(GameLevel::EPISODE5, 9, &controller(), g.game.playfield,
                                          g.game.player)
                  ->getMessageBeforeBossStep()
                  .find("two nests"),
              std::string::npos);
}

TEST_F(Campaign, ABossStepsNestsBreedOnlyTheKindsOfTheirEpisode) {
    // A nest multiplies what it breeds: a mutant in the list of a spider episode's nest would
    // grow the boss step's crowd far beyond its tables.
    const LevelResourceManager& k = kinds();
    using Kinds = std::vector<engine::GameObject*>;
    // Episodes 5 to 9 share this list, while episodes 3 and 4 leave out the larger spiders.
    const Kinds four{k.spiderSmall, k.spiderMedium, k.spiderLarge, k.spiderXLarge};
    struct Case {
        GameLevel level;
        Kinds bred;
    };
    for (const Case& c :
         {Case{GameLevel::EPISODE3, {k.spiderSmall, k.spiderMedium}},
          Case{GameLevel::EPISODE4, {k.spiderSmall, k.spiderMedium, k.spiderLarge}},
          Case{GameLevel::EPISODE5, four}, Case{GameLevel::EPISODE6, four},
          Case{GameLevel::EPISODE7, four}, Case{GameLevel::EPISODE8, four},
          Case{GameLevel::EPISODE9, four},
          Case{GameLevel::EPISODE10, {k.spiderShotBirthMutant, k.spiderDividedMutant}}}) {
        auto episode =
            makeGeneratedEpisodeMission(c.level, 9, &controller(), g.game.playfield, g.game.player);
        for (const auto& enemy : episode->getExtraCreatedEnemies()) {
            // Everything in the extra list must be a nest. The assertion stops the test before a
            // null pointer would be used below.
            const auto nest = std::dynamic_pointer_cast<const EnemyHubController>(enemy);
            ASSERT_TRUE(nest) << static_cast<int>(c.level);
            // Compares the vectors element by element, so the order of the kinds counts as well as
            // their presence.
            EXPECT_EQ(nest->enemyTemplates, c.bred) << static_cast<int>(c.level);
            EXPECT_FLOAT_EQ(nest->extraEnemySpeed, 0.0f) << static_cast<int>(c.level);
        }
    }
}

TEST_F(Campaign, LeavingAMissionMidWaveLeavesNothingOfItInTheNextGame) {
    start(GameLevel::EPISODE2, 4);
    // 6.6 seconds in, the greeting is over and the waves are running, so there is pending work
    // that could outlive the mission.
    g.seconds(GREETING_SECONDS + 5.0);
    ASSERT_FALSE(alive<EnemyController>().empty());
    g.click("GameScene/Display/TopBar/Pause");
    g.click("MenuScene/PauseMenu/ReturnMainMenu");
    g.click("Popups/PopupMessageManager/PopupMessagePanel/Box/YesNo/Yes");
    // A next game that creates nothing itself: whatever appears came from the left mission.
    play(std::make_shared<TableMission>(&controller(), g.game.playfield, g.game.player, 4,
                                        [] { return EnemyInformationList{}; }));
    // Looks once a second instead of only at the end, so an enemy that appears late is noticed and
    // the message tells about when it came.
    for (int second = 0; second < 5; ++second) {
        g.seconds(1.0);
        EXPECT_TRUE(alive<EnemyController>().empty()) << "after " << second + 1 << " s";
    }
}

TEST_F(Campaign, ADeathDuringTheBossMessageEndsTheGameOnceAsADeath) {
    auto m = play(std::make_shared<TableMission>(
        &controller(), g.game.playfield, g.game.player, 9, [] { return EnemyInformationList{}; },
        EnemyInformationList{row(kinds().spiderSmall, 4)}, "Boss!"));
    until([&] { return popupShown(); }, 6.0);
    ASSERT_TRUE(popupShown());
    // standFirm has raised the health far above normal, so the damage is derived from the current
    // value to make sure that it kills.
    g.game.survivor.health->hitPlayer(g.game.survivor.health->currentHealth + 1);
    g.seconds(7.0);
    ASSERT_TRUE(resultsShown());
    EXPECT_TRUE(m->hasEnded());
    g.click(OK);  // the boss message's OK after the end starts nothing
    g.seconds(2.0);
    // The boss row of four would have filled the list if the late OK had started the boss step.
    EXPECT_TRUE(m->enemyList.empty());
    // The profile stays at EPISODE1, where it stood before: a death records no progress.
    EXPECT_EQ(progress::GameData::loadedGame->achievements->level, GameLevel::EPISODE1);
}
