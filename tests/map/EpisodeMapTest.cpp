// The episode map through the real scene: the mission board's colours and buttons, the paging
// with its dead zone and limits, the ship at rest or in flight, planets, flags, stars, and the
// road from the main menu through the map into a mission and back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "app/AppController.h"
#include "app/GameController.h"
#include "app/ScreenStack.h"
#include "content/StartScreens.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "map/EpisodeMenuController.h"
#include "map/EpisodePanelController.h"
#include "map/EpisodePartButtonController.h"
#include "map/PlanetController.h"
#include "map/SpaceShipAnimation.h"
#include "map/StarAnimation.h"
#include "progress/Campaign.h"
#include "progress/GameData.h"
#include "support/GameWorld.h"

using progress::GameLevel;
using testing_support::GameWorld;

namespace {

// Slash-separated object paths from the top of the scene. The panel lies under the map, so nothing
// on a page counts as active in the hierarchy while the map is closed.
constexpr const char* MAP = "MenuScene/EpisodeMenu/EpisodeMap";
constexpr const char* BOARD = "MenuScene/EpisodeMenu/MissionBoard";
constexpr const char* PANEL = "MenuScene/EpisodeMenu/EpisodeMap/Panel";

// GoogleTest builds a new fixture for each test, so each test plays in its own GameWorld. The
// accessors look their objects up again at every call instead of keeping pointers.
class EpisodeMap : public ::testing::Test {
  protected:
    GameWorld g;

    EpisodeMenuController& menu() { return *g.game.episodeMenu; }
    EpisodePanelController& paging() { return *menu().episodePanelController; }
    SpaceShipAnimation& ship() { return *menu().spaceShipAnim; }
    engine::Input& input() { return g.world.system<engine::Input>(); }
    bool shown(const std::string& path) { return g.object(path)->activeInHierarchy(); }

    // Writes the progress straight into the loaded profile, with no mission played. The tests call
    // it while the map is closed and open the map afterwards, because the page, the board and the
    // ship's place are settled from the progress at opening.
    void reach(GameLevel level, int part) {
        progress::GameData::loadedGame->achievements->level = level;
        progress::GameData::loadedGame->achievements->levelPart = part;
    }
    // One frame with input fed after the frame's start, as the frontend feeds it.
    void frame(const std::function<void(engine::Input&)>& feed = {}) {
        // The order matters: beginFrame() opens the new input frame, the feed fills it, the event
        // system hands it to the UI, and the step then runs the components. Input fed before
        // beginFrame() would belong to the frame that is already over.
        input().beginFrame();
        if (feed) feed(input());
        g.world.system<engine::EventSystem>().process();
        g.world.step(GameWorld::FRAME);
    }
    // Goes through the main menu's own button, so the main menu has to be showing. The frame
    // afterwards lets the map's components run once before a test looks at them.
    void openMap() {
        g.click("MenuScene/MainMenu/Episodes");
        g.frames(1);
    }
    engine::Vector3 shipPlace() { return ship().spaceShip->transform().localPosition(); }
    engine::Vector2 planetPlace(int episode) {
        const engine::Vector3 p =
            g.object(std::string(PANEL) + "/Planet" + std::to_string(episode))
                ->transform()
                .localPosition();
        return {p.x, p.y};
    }
    // Compares local positions and ignores z, which gives a true distance only while the ship and
    // the planets are placed in the same parent space.
    float distanceToPlanet(int episode) {
        const engine::Vector2 p = planetPlace(episode);
        return std::hypot(shipPlace().x - p.x, shipPlace().y - p.y);
    }
    engine::Button& planetButton(int episode) {
        return *g.object(std::string(PANEL) + "/Planet" + std::to_string(episode))
                    ->getComponent<engine::Button>();
    }
    // Tests activity in the whole hierarchy, so a flag reads as shown only while the map is open
    // as well.
    bool flagShown(int episode) {
        return shown(std::string(PANEL) + "/Planet" + std::to_string(episode) + "/Flag");
    }
};

}  // namespace

// Progress at episode 2, mission 4 puts all three looks on one board: missions 1 to 3 are played,
// 4 is current, 5 to 9 are still to come. Only the last group is disabled, so a played mission can
// be started again.
TEST_F(EpisodeMap, BoardColoursAndEnablesMissionsByProgress) {
    reach(GameLevel::EPISODE2, 4);
    openMap();
    planetButton(2).click();
    ASSERT_TRUE(shown(BOARD));
    EXPECT_EQ(menu().episodePartHeader->text, "Episode 2 : Warming Up");
    const auto& buttons = menu().boardButtons();
    ASSERT_EQ(buttons.size(), 9u) << "a 3 x 3 board";
    for (int part = 1; part <= 9; ++part) {
        // Missions count from 1 and the button list from 0, so mission 4 is buttons[3].
        const engine::Button* b = buttons[static_cast<size_t>(part - 1)];
        // The controller is searched for from the button's object upwards, so the test does not
        // depend on which level of the row holds it.
        const auto* c = b->gameObject().getComponentInParent<EpisodePartButtonController>();
        ASSERT_NE(c, nullptr);
        const engine::Color expected = part < 4    ? EpisodePartButtonController::playedColor
                                       : part == 4 ? EpisodePartButtonController::currentColor
                                                   : EpisodePartButtonController::nonPlayedColor;
        EXPECT_EQ(c->buttonText->text, "Mission " + std::to_string(part));
        EXPECT_EQ(c->buttonText->color, expected) << "mission " << part;
        EXPECT_EQ(b->interactable, part <= 4) << "mission " << part;
    }

    // Episode 1, completed: a single button, played.
    menu().closeEpisodePartsMenu();
    g.frames(1);
    planetButton(1).click();
    // The board is rebuilt for each episode: nine buttons for episode 2, one for episode 1. A list
    // left over from the first opening would show up here as a wrong size.
    ASSERT_EQ(menu().boardButtons().size(), 1u);
    const auto* only =
        menu().boardButtons()[0]->gameObject().getComponentInParent<EpisodePartButtonController>();
    EXPECT_EQ(only->buttonText->text, "Mission 1");
    EXPECT_EQ(only->buttonText->color, EpisodePartButtonController::playedColor);
    EXPECT_TRUE(menu().boardButtons()[0]->interactable);
    g.frames(1);
    EXPECT_EQ(g.object(std::string(BOARD) + "/Panel/Missions")->childCount(), 1u)
        << "the old board's rows are gone";
}

// No progress is set here, so the expectations rest on the starting profile: episode 1 can be
// played and episode 2 cannot.
TEST_F(EpisodeMap, FromTheMainMenuThroughTheBoardIntoAMissionAndBackToTheMap) {
    openMap();
    EXPECT_TRUE(shown(MAP));
    EXPECT_TRUE(planetButton(1).interactable);
    EXPECT_FALSE(planetButton(2).interactable);
    planetButton(1).click();
    ASSERT_EQ(menu().boardButtons().size(), 1u);
    menu().boardButtons()[0]->click();
    // No frame has run since the click, so these checks hold the click itself to closing both
    // screens and emptying the board. The game scene is looked at only after two more frames.
    EXPECT_FALSE(shown(MAP));
    EXPECT_FALSE(shown(BOARD));
    EXPECT_TRUE(menu().boardButtons().empty());
    EXPECT_EQ(menu().verticalLayout->childCount(), 0u) << "the board's rows are removed at once";
    g.frames(2);
    EXPECT_TRUE(g.game.gameScene->activeSelf());
    EXPECT_EQ(g.game.gameController->currentGameLevel, GameLevel::EPISODE1);
    EXPECT_EQ(g.game.gameController->currentGameLevelPart, 1);

    // Ends the mission through the controller rather than by play, then waits two frames before
    // pressing Continue on the game over panel.
    g.game.gameController->finishGame();
    g.frames(2);
    g.click("Overlay/MiniGamePanel/GameOverPanel/Continue");
    g.frames(1);
    EXPECT_TRUE(shown(MAP)) << "an episode mission leaves to the map";
    EXPECT_TRUE(shown("MenuScene/MainMenu")) << "over the main menu";
    EXPECT_FALSE(g.game.gameScene->activeSelf());

    // Going back leaves the map for the main menu.
    g.game.app->goBack();
    // The map was lying over the main menu, so going back only takes the map away and the menu
    // beneath is the screen that remains.
    EXPECT_FALSE(shown(MAP));
    EXPECT_TRUE(shown("MenuScene/MainMenu"));
}

// The two start screens differ in depth: "map" opens the map alone, "board" opens the map and,
// over it, the board of the episode the profile has reached, here episode 3. Going back in between
// closes the map, so the second opening starts from the menu too.
TEST_F(EpisodeMap, StartScreensOpenTheMapAndTheReachedEpisodesBoard) {
    reach(GameLevel::EPISODE3, 2);
    content::findStartScreen("map")->open(g.game);
    EXPECT_TRUE(shown(MAP));
    EXPECT_FALSE(shown(BOARD));
    g.game.app->goBack();
    content::findStartScreen("board")->open(g.game);
    EXPECT_TRUE(shown(MAP));
    EXPECT_TRUE(shown(BOARD));
    EXPECT_EQ(menu().episodePartHeader->text, "Episode 3 : Enemy Lands");
}

// Going back closes one screen at a time. The board is the upper one, and its buttons are dropped
// along with it.
TEST_F(EpisodeMap, BackFromTheBoardLeavesTheMapOpen) {
    openMap();
    planetButton(1).click();
    g.game.app->goBack();
    EXPECT_FALSE(shown(BOARD));
    EXPECT_TRUE(shown(MAP));
    EXPECT_TRUE(menu().boardButtons().empty());
}

// The focus is an index into a board of rows 0 1 2, 3 4 5 and 6 7 8. With mission 4 reached, only
// 0 to 3 are enabled, and a key whose way holds no enabled button leaves the focus where it is.
TEST_F(EpisodeMap, KeyboardMovesBetweenEnabledMissionsAndStartsOne) {
    reach(GameLevel::EPISODE2, 4);
    openMap();
    planetButton(2).click();
    // The press and the release each get a frame of their own, so one call is one key stroke and
    // the next call starts with the key up again.
    const auto press = [&](engine::Key key) {
        frame([key](engine::Input& in) { in.pressKey(key); });
        frame([key](engine::Input& in) { in.releaseKey(key); });
    };
    EXPECT_EQ(menu().focusedButton(), 3) << "on the mission to play next";
    EXPECT_TRUE(g.object(std::string(BOARD) + "/Panel/Missions")->activeInHierarchy());
    press(engine::Key::RIGHT);  // missions 5 and 6 cannot be played
    EXPECT_EQ(menu().focusedButton(), 3);
    press(engine::Key::DOWN);  // nor 7
    EXPECT_EQ(menu().focusedButton(), 3);
    press(engine::Key::UP);
    EXPECT_EQ(menu().focusedButton(), 0);
    press(engine::Key::RIGHT);
    EXPECT_EQ(menu().focusedButton(), 1);
    EXPECT_TRUE(menu().focusFrame->activeInHierarchy());
    // Up and down also turn the map's pages. While the board is open they must move the focus
    // only, so the panel has to be exactly where it started.
    EXPECT_DOUBLE_EQ(paging().panelY(), paging().initialPositionY) << "the map stays put";
    // The focus is on index 1, so Return has to start mission 2 of the episode whose board is
    // open.
    press(engine::Key::RETURN);
    g.frames(1);
    EXPECT_EQ(g.game.gameController->currentGameLevel, GameLevel::EPISODE2);
    EXPECT_EQ(g.game.gameController->currentGameLevelPart, 2);
}

// Only the first mission of an episode that begins a page brings the glide. The panel starts at
// 360, waits 1 s, then travels one page of 720 units down to -360 in 3 s.
TEST_F(EpisodeMap, OpensOnThePreviousPageAndGlidesToANewlyReachedOne) {
    reach(GameLevel::EPISODE4, 1);  // the first episode of the second page
    openMap();
    const float first = paging().initialPositionY;
    EXPECT_FLOAT_EQ(first, 360.0f);
    EXPECT_FLOAT_EQ(paging().panelY(), first) << "shown the way there first";
    g.seconds(0.9);
    EXPECT_FLOAT_EQ(paging().panelY(), first);
    g.seconds(1.6);  // 1 s wait, then half of the 3 s glide
    // 2.5 s have passed, 1.5 s of them gliding, so the middle of the way is near 0. The bounds of
    // 160 and -160 leave room for the easing and still prove that the panel is between the pages.
    EXPECT_LT(paging().panelY(), first - 200.0f);
    EXPECT_GT(paging().panelY(), first - 520.0f);
    g.seconds(2.0);
    EXPECT_NEAR(paging().panelY(), first - 720.0f, 0.01f);

    // Any later mission of the episode opens on the new page at once.
    g.game.app->goBack();
    reach(GameLevel::EPISODE4, 2);
    openMap();
    EXPECT_FLOAT_EQ(paging().panelY(), first - 720.0f);
    // Longer than the wait and the glide together, so a glide started by mistake would have moved
    // the panel by now.
    g.seconds(4.5);
    EXPECT_FLOAT_EQ(paging().panelY(), first - 720.0f);
}

TEST_F(EpisodeMap, DragHasADeadZoneAndStopsAtTheFirstAndLastActivePage) {
    // Mission 2 rather than 1, because mission 1 would open on the previous page and glide, and
    // that movement would mix with the drag.
    reach(GameLevel::EPISODE4, 2);  // two pages reached
    openMap();
    const float first = paging().initialPositionY;
    const float last = first - 720.0f;
    ASSERT_FLOAT_EQ(paging().panelY(), last);
    const engine::Vector2 start{640.0f, 300.0f};
    frame([&](engine::Input& in) { in.beginTouch(1, start); });
    // The touch is held at the same 20 units from its start in each frame. The distance is taken
    // from the start and does not add up, so even a long hold at the edge of the dead zone moves
    // nothing.
    for (int i = 0; i < 60; ++i)
        frame([&](engine::Input& in) { in.moveTouch(1, start + engine::Vector2{0.0f, 20.0f}); });
    EXPECT_FLOAT_EQ(paging().panelY(), last) << "20 units or less move nothing";

    // Held beyond the dead zone, the panel runs on to a limit and stays within both.
    float highest = paging().panelY(), lowest = paging().panelY();
    for (int i = 0; i < 300; ++i) {
        frame([&](engine::Input& in) { in.moveTouch(1, start + engine::Vector2{0.0f, 300.0f}); });
        highest = std::max(highest, paging().panelY());
    }
    // The panel eases towards its limit, so it only has to come within a unit of it. Passing it is
    // not tolerated at all: the highest position seen in any frame may not exceed the first
    // page's.
    EXPECT_NEAR(paging().panelY(), first, 1.0f);
    EXPECT_LE(highest, first);
    frame([&](engine::Input& in) { in.endTouch(1, start + engine::Vector2{0.0f, 300.0f}); });

    // A new touch with its own id, pulled the other way: it brings the panel from the first page
    // back to the last one reached. The lowest position is followed as the highest was before.
    frame([&](engine::Input& in) { in.beginTouch(2, start); });
    for (int i = 0; i < 300; ++i) {
        frame([&](engine::Input& in) { in.moveTouch(2, start - engine::Vector2{0.0f, 300.0f}); });
        lowest = std::min(lowest, paging().panelY());
    }
    EXPECT_NEAR(paging().panelY(), last, 1.0f);
    EXPECT_GE(lowest, last);
    frame([&](engine::Input& in) { in.endTouch(2, start); });
    // After the release the glide stops short of its target, within the dead zone.
    g.seconds(2.0);
    // Once the glide has ended, its target is cleared to zero, so no movement is left over for a
    // later frame.
    EXPECT_EQ(paging().curScreenPoint, engine::Vector3{0.0f});
    EXPECT_GE(paging().panelY(), last);
}

// Three episodes share a page, so episode 7 opens the third one, 2 x 720 = 1440 units below the
// first.
TEST_F(EpisodeMap, WheelKeysAndGamepadStepPagesWithinTheLimitsAndAResizeKeepsThePage) {
    reach(GameLevel::EPISODE7, 3);  // three pages reached
    openMap();
    const float first = paging().initialPositionY;
    ASSERT_FLOAT_EQ(paging().panelY(), first - 1440.0f);
    struct Step {
        std::function<void(engine::Input&)> feed;
        float expected;
    };
    input().setGamepadConnected(true);
    // The steps build on one another, each starting where the last one ended. As offsets from the
    // first page the panel goes -1440, -720, 0, 0, -720, -1440, -1440. The third and the last step
    // push against a limit and have to change nothing, so reordering the list changes the expected
    // values.
    const std::vector<Step> steps = {
        {[](engine::Input& in) { in.pressKey(engine::Key::DOWN); }, first - 720.0f},
        {[](engine::Input& in) { in.scrollMouseWheel(-1.0f); }, first},
        {[](engine::Input& in) { in.scrollMouseWheel(-1.0f); }, first},  // the first page
        {[](engine::Input& in) { in.pressKey(engine::Key::UP); }, first - 720.0f},
        {[](engine::Input& in) {
             in.pressGamepadButton(engine::GamepadButton::RIGHT_SHOULDER);
         },
         first - 1440.0f},
        {[](engine::Input& in) { in.scrollMouseWheel(1.0f); }, first - 1440.0f},  // the last
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        frame(steps[i].feed);
        // Everything is released in a separate frame, so that a key or button still held cannot
        // turn a second page during the wait. The 0.6 s then let the step finish before the panel
        // is measured.
        frame([](engine::Input& in) { in.releaseAll(); });
        g.seconds(0.6);
        EXPECT_NEAR(paging().panelY(), steps[i].expected, 0.01f) << "step " << i;
    }

    // 1920 x 1080 has the same shape as 1280 x 720, so the canvas is still 720 units high and the
    // page offset stays valid although there are more pixels.
    input().setScreenSize(1920, 1080);
    g.frames(2);
    EXPECT_FLOAT_EQ(paging().screenHeight(), 720.0f);
    EXPECT_NEAR(paging().panelY(), first - 1440.0f, 0.01f) << "the same page in a larger window";
}

// The last offered level is set to episode 2 so that planet 2 counts as playable; otherwise the
// map would show its "to be continued" text instead of the finger. The flight takes place because
// mission 1 of the episode is the one to play next.
TEST_F(EpisodeMap, ShipFliesToANewlyReachedPlanetThenTheFingerHints) {
    progress::setLastActiveGameLevel(GameLevel::EPISODE2);
    reach(GameLevel::EPISODE2, 1);  // the tutorial just finished
    openMap();
    EXPECT_LT(distanceToPlanet(1), 1.0f) << "waiting on the previous planet";
    EXPECT_FALSE(ship().spaceShipFire->activeSelf());
    g.seconds(1.05);
    EXPECT_TRUE(ship().spaceShipFire->activeSelf()) << "the flame once the flight starts";
    EXPECT_TRUE(ship().isFlying());
    g.seconds(2.5);
    // About 3.5 s after opening the ship is in the middle of its route. Being far from both
    // planets shows that it travels and does not jump.
    EXPECT_GT(distanceToPlanet(1), 50.0f);
    EXPECT_GT(distanceToPlanet(2), 50.0f);
    g.seconds(2.7);  // about 5 seconds of flight
    EXPECT_FALSE(ship().isFlying());
    EXPECT_FALSE(ship().spaceShipFire->activeSelf());
    EXPECT_LT(distanceToPlanet(2), 1.0f);
    EXPECT_FALSE(ship().pointFinger->activeSelf());
    // The finger waits about a second after the landing: it is still hidden just after the ship
    // arrives and shown 1.1 s later.
    g.seconds(1.1);
    EXPECT_TRUE(ship().pointFinger->activeSelf());
    EXPECT_FALSE(ship().toBeContinuedText->activeSelf());

    EXPECT_TRUE(flagShown(1));
    EXPECT_FALSE(flagShown(2));
    EXPECT_TRUE(planetButton(1).interactable);
    EXPECT_TRUE(planetButton(2).interactable);
    EXPECT_FALSE(planetButton(3).interactable);
}

// With mission 5 reached the ship has no new planet to fly to. It stands on planet 2 in the first
// frame, and the finger's delay of about a second counts from the opening.
TEST_F(EpisodeMap, ShipRestsOnTheReachedPlanetWithinAnEpisode) {
    progress::setLastActiveGameLevel(GameLevel::EPISODE2);
    reach(GameLevel::EPISODE2, 5);
    openMap();
    EXPECT_LT(distanceToPlanet(2), 1.0f) << "placed at once";
    g.seconds(0.5);
    EXPECT_FALSE(ship().isFlying());
    EXPECT_FALSE(ship().spaceShipFire->activeSelf());
    EXPECT_LT(distanceToPlanet(2), 1.0f);
    g.seconds(0.6);
    EXPECT_TRUE(ship().pointFinger->activeSelf());
    // The finger swings back and forth from beside the planet.
    const engine::Vector3 a = ship().pointFinger->transform().localPosition();
    g.seconds(0.5);
    const engine::Vector3 b = ship().pointFinger->transform().localPosition();
    EXPECT_NE(a, b);
}

// Progress has gone to episode 3 while episode 2 is the last one offered. The ship still flies to
// planet 3, but the planet stays disabled and the text takes the finger's place.
TEST_F(EpisodeMap, PastTheLastOfferedEpisodeTheMapShowsToBeContinued) {
    progress::setLastActiveGameLevel(GameLevel::EPISODE2);
    reach(GameLevel::EPISODE3, 1);  // episode 2 completed
    openMap();
    // Covers the 1 s wait, the flight of about 5 s and the delay of about 1 s after which a finger
    // would appear, so its absence means something.
    g.seconds(7.5);
    EXPECT_LT(distanceToPlanet(3), 1.0f) << "flew route 3";
    EXPECT_TRUE(ship().toBeContinuedText->activeSelf());
    EXPECT_FALSE(ship().pointFinger->activeSelf());
    EXPECT_FALSE(planetButton(3).interactable);
    EXPECT_TRUE(flagShown(1));
    EXPECT_TRUE(flagShown(2));
    EXPECT_FALSE(flagShown(3));

    // The game itself offers every episode of the catalogue.
    g.game.app->goBack();
    // The progress stays as it was and only the last offered level changes, which alone is enough
    // to make planet 3 playable.
    progress::setLastActiveGameLevel(GameLevel::EPISODE10);
    openMap();
    g.frames(1);
    EXPECT_TRUE(planetButton(3).interactable);
    EXPECT_FALSE(ship().toBeContinuedText->activeSelf()) << "hidden each time the map opens";
}

TEST_F(EpisodeMap, PagesGetTheirStarsOnceWhenReached) {
    openMap();
    const auto stars = [&](int page) {
        return g.object(std::string(PANEL) + "/Page" + std::to_string(page) + "/Stars");
    };
    // 1280 x 720 units: cells of 200, columns at 20 … 1220, rows at 20 … 620.
    engine::GameObject* firstStars = stars(1);
    // Seven columns by four rows make 28 cells with at most one star in each. Some cells may stay
    // empty, so the count is a range and not a fixed number.
    ASSERT_GT(firstStars->childCount(), 20u);
    EXPECT_LE(firstStars->childCount(), 28u);
    std::vector<engine::Vector2> places;
    for (const auto& star : firstStars->children()) {
        const engine::Vector2 p = star->getComponent<engine::RectTransform>()->anchoredPosition();
        // The grid counts from a corner of the page, the anchored position from its centre. The
        // first column at 20 therefore becomes 20 - 640 = -620, and the first row 20 - 360 = -340.
        EXPECT_GE(p.x, 20.0f - 640.0f);
        EXPECT_LT(p.x, 640.0f);
        EXPECT_GE(p.y, 20.0f - 360.0f);
        EXPECT_LT(p.y, 360.0f);
        places.push_back(p);
    }
    EXPECT_EQ(stars(2)->childCount(), 0u) << "not reached yet";

    g.game.app->goBack();
    reach(GameLevel::EPISODE4, 2);
    openMap();
    g.frames(1);
    EXPECT_GT(stars(2)->childCount(), 20u);
    // The pointer from the first opening is used again, so the page's star object has to outlive
    // the closing of the map. The sizes must match before the loop, which indexes both lists
    // together.
    ASSERT_EQ(firstStars->childCount(), places.size()) << "the first page keeps its stars";
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(firstStars->child(i)->getComponent<engine::RectTransform>()->anchoredPosition(),
                  places[i]);
    }
}

// Runs without the game scene, in a bare world with a fixed seed, so the random choices are the
// same in each run. Twenty stars are tried with rescaling and twenty without.
TEST(StarAnimation, RocksWithinItsRangeAtARandomSizeUnlessKept) {
    engine::World world(3);
    for (const bool rescale : {true, false}) {
        for (int n = 0; n < 20; ++n) {
            engine::GameObject* object = world.createObject("Star");
            object->transform().setLocalScale({0.5f, 0.5f, 1.0f});
            auto* star = object->addComponent<StarAnimation>();
            star->isRescale = rescale;
            // The star picks its range, rate and size when it first runs, so they can be read only
            // after this step.
            world.step(1.0 / 60.0);
            EXPECT_EQ(star->maxRotation - star->minRotation, 30.0f);
            // With a width of 30 degrees the range lies somewhere between 35 and 354. It never
            // reaches 0 or 360, where the angle read back would wrap round and break the
            // comparisons below.
            EXPECT_GE(star->minRotation, 35.0f);
            EXPECT_LE(star->minRotation, 324.0f);
            const float rate = star->rotationRate;
            // The rate is a whole number of tenths between -0.3 and 0.3. Multiplied by ten it must
            // therefore be an integer, apart from rounding.
            EXPECT_NEAR(std::round(rate * 10.0f), rate * 10.0f, 1e-4f);
            EXPECT_LE(std::abs(rate), 0.3f + 1e-6f);
            const float scale = object->transform().localScale().x;
            if (rescale) {
                EXPECT_GE(scale, 0.1f);
                EXPECT_LE(scale, 0.2f);
            } else {
                EXPECT_EQ(scale, 0.5f);
            }
            for (int i = 0; i < 400; ++i) {
                world.step(1.0 / 60.0);
                const float z = object->transform().localEulerAngles().z;
                // The margin is the largest rate, 0.3, and a little for rounding, which leaves
                // room for a star to overstep a limit slightly before it turns.
                EXPECT_GE(z, star->minRotation - 0.31f);
                EXPECT_LE(z, star->maxRotation + 0.31f);
            }
            world.destroy(object);
        }
    }
}
