// The in-game display explains itself: the health as a number, the way to reload when the
// magazine is empty, the game's time, the crosshair and the touch controls that follow the
// input in use, and the arrows toward the nests out of sight.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/DesktopSettingsController.h"
#include "app/GameController.h"
#include "app/GameOverManager.h"
#include "app/RadarDisplay.h"
#include "app/SurvivorDisplay.h"
#include "content/player/SurvivorContent.h"
#include "enemies/EnemyHubController.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "player/PlayerHealth.h"
#include "player/PlayerShoot.h"
#include "support/GameWorld.h"

using engine::InputKind;
using platform::settings::Action;
using testing_support::GameWorld;

namespace {

// Starts a survival game for every test and reads the display the way a player sees it, as texts,
// visibility and opacity. Game state is changed directly on the survivor or the input, and a frame
// is stepped before the widgets are read, because they follow that state frame by frame.
class Display : public ::testing::Test {
  protected:
    GameWorld g;
    // Must stay below g: members are initialised in the order they are declared, and this
    // reference is taken from g's world.
    engine::Input& input = g.world.system<engine::Input>();

    void SetUp() override {
        g.click("MenuScene/MainMenu/Survival");
        g.frames(2);
    }
    const engine::GameObject& hud(const std::string& path) const {
        return *g.object("GameScene/Display/" + path);
    }
    // The path must name an object that carries a Text itself, since the component is used without
    // a check. Where the text sits on a child, as in "ReloadPrompt/Text", the child has to be
    // named.
    std::string text(const std::string& path) const {
        return hud(path).getComponent<engine::Text>()->text;
    }
    bool shown(const std::string& path) const { return hud(path).activeInHierarchy(); }
    // Touch controls are hidden by making them transparent, not by switching them off, so shown()
    // would still say yes for them. Their alpha is what tells whether a player sees them.
    float opacity(const std::string& path) const {
        return hud(path).getComponent<engine::Image>()->color.a;
    }
    // One frame with a finger down and up again on an empty part of the ground.
    void tap() {
        // Press and release are given a frame each, so that neither is lost by both falling into
        // one frame.
        input.beginTouch(7, {640.0f, 560.0f});
        g.frames(1);
        input.endTouch(7, {640.0f, 560.0f});
        g.frames(1);
    }
};

}  // namespace

// Calls the static function directly, so no game world is needed. Both the settings and the kind
// of input are arguments, which lets one table cover their combinations.
TEST(ReloadHint, NamesTheKeyOrButtonBoundForTheInputInUse) {
    platform::settings::Settings rebound;
    // The two bindings are changed apart from each other, so a hint that read the key for a
    // gamepad, or the reverse, would show the wrong letter.
    ASSERT_TRUE(rebound.bindKey(Action::RELOAD, engine::Key::E));
    ASSERT_TRUE(rebound.bindButton(Action::RELOAD, engine::GamepadButton::Y));
    const platform::settings::Settings defaults;
    // Holds the settings by pointer; both objects are declared above and outlive the table. The
    // touch row uses the changed settings on purpose, as its text must not mention any binding.
    struct Case {
        InputKind kind;
        const platform::settings::Settings* settings;
        const char* hint;
    } const cases[] = {
        {InputKind::KEYBOARD_MOUSE, &defaults, "Press R to reload"},
        {InputKind::KEYBOARD_MOUSE, &rebound, "Press E to reload"},
        {InputKind::GAMEPAD, &defaults, "Press X to reload"},
        {InputKind::GAMEPAD, &rebound, "Press Y to reload"},
        {InputKind::TOUCH, &rebound, "Tap the reload button"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SurvivorDisplay::reloadHint(c.kind, *c.settings), c.hint);
}

// Traces 100 minus 30 to 70, then a hit of 500 that would leave minus 430 and has to read 0.
TEST_F(Display, TheHealthNumberFollowsTheHitsAndStopsAtZero) {
    EXPECT_EQ(text("HealthFrame/HealthText"), "100");
    g.game.survivor.health->hitPlayer(30);
    g.frames(1);
    EXPECT_EQ(text("HealthFrame/HealthText"), "70");
    g.game.survivor.health->hitPlayer(500);
    g.frames(1);
    EXPECT_EQ(text("HealthFrame/HealthText"), "0") << "no negative hit points on the screen";
}

// The prompt depends on four things: an empty magazine, no reload in progress, rounds that can run
// out, and its wording on the input in use. The test changes them one after another in the same
// game, so the steps build on each other.
TEST_F(Display, TheReloadPromptShowsOnlyWhileTheMagazineIsEmpty) {
    PlayerShoot& shoot = *g.game.survivor.shoot;
    EXPECT_FALSE(shown("ReloadPrompt"));
    // Empties the magazine directly, which avoids firing and waiting; the display must follow the
    // number itself and not the act of shooting.
    shoot.numOfBullets = 0;
    g.frames(1);
    ASSERT_TRUE(shown("ReloadPrompt"));
    EXPECT_EQ(text("ReloadPrompt/Text"), "Press R to reload");
    // Rebinds the key while the prompt is up, so the text has to be made anew and not just once
    // when it appears. The ASSERT inside the lambda leaves only the lambda on failure; the test
    // itself goes on.
    g.game.settings->change([](platform::settings::Settings& s) {
        ASSERT_TRUE(s.bindKey(Action::RELOAD, engine::Key::E));
    });
    g.frames(1);
    EXPECT_EQ(text("ReloadPrompt/Text"), "Press E to reload") << "the key bound in the options";
    tap();
    EXPECT_EQ(text("ReloadPrompt/Text"), "Tap the reload button") << "follows the input in use";

    shoot.reloadAmmo();
    g.frames(1);
    EXPECT_FALSE(shown("ReloadPrompt")) << "a reload is running";
    // Long enough for the reload to finish. After it the prompt stays away for a different reason:
    // the magazine is full again.
    g.seconds(4.0);
    EXPECT_FALSE(shoot.isReloading);
    EXPECT_FALSE(shown("ReloadPrompt"));

    // Empty once more, so the endless ammunition is the one thing that can keep the prompt hidden.
    shoot.numOfBullets = 0;
    shoot.setInfiniteAmmo(true);
    g.frames(1);
    EXPECT_FALSE(shown("ReloadPrompt")) << "nothing to reload with endless rounds";
}

// Moves from mouse to finger and back to the mouse, because the switch has to work both ways and
// not just at the start of a game.
TEST_F(Display, TheTouchControlsShowOnlyForFingersAndTheCrosshairOnlyForTheMouse) {
    const auto& parts = g.game.survivor;
    const std::string joystickPictures[] = {"MoveJoystick", "MoveJoystick/Knob", "AimJoystick",
                                            "AimJoystick/Knob"};
    // Moving the mouse is enough to make it the input in use; no button needs to be pressed.
    input.moveMouse({900.0f, 200.0f});
    g.frames(1);
    for (const std::string& picture : joystickPictures)
        EXPECT_EQ(opacity(picture), 0.0f) << picture;
    EXPECT_EQ(opacity("ReloadButton"), 0.0f);
    // This is why the joysticks are made transparent and not switched off: the frame has to stay
    // enabled for keyboard movement to pass through it.
    EXPECT_TRUE(parts.movementFrame->isActiveAndEnabled()) << "the keys still drive the knob";
    ASSERT_TRUE(shown("Crosshair"));
    const auto* crosshair = hud("Crosshair").getComponent<engine::RectTransform>();
    // Compares where the crosshair really lies on the screen, with half a pixel of tolerance, so
    // its anchors and parents are tested along with its position.
    const engine::Vector2 centre = crosshair->screenRect().center();
    EXPECT_NEAR(centre.x, 900.0f, 0.5f);
    EXPECT_NEAR(centre.y, 200.0f, 0.5f);

    tap();
    for (const std::string& picture : joystickPictures)
        EXPECT_GT(opacity(picture), 0.5f) << picture;
    EXPECT_GT(opacity("ReloadButton"), 0.5f);
    EXPECT_FALSE(shown("Crosshair"));

    input.moveMouse({300.0f, 300.0f});
    g.frames(1);
    EXPECT_EQ(opacity("MoveJoystick"), 0.0f);
    EXPECT_TRUE(shown("Crosshair"));
    // Kills the survivor while the mouse is still in use, so the fall alone must hide the
    // crosshair.
    g.game.survivor.health->hitPlayer(1000);
    g.frames(1);
    EXPECT_FALSE(shown("Crosshair")) << "a fallen survivor aims at nothing";
}

// The first finger has to do two jobs at once: bring the touch controls up and press the button
// under it. A hidden button that ignored touches would cost the player a tap.
TEST_F(Display, TheFirstTouchOnTheHiddenReloadButtonReloads) {
    PlayerShoot& shoot = *g.game.survivor.shoot;
    input.moveMouse({900.0f, 200.0f});
    shoot.numOfBullets = 0;
    g.frames(1);
    ASSERT_EQ(opacity("ReloadButton"), 0.0f) << "the mouse is in use";
    // The button's place can be read while it is invisible, as transparency does not change its
    // layout.
    const engine::Vector2 button =
        hud("ReloadButton").getComponent<engine::RectTransform>()->screenRect().center();
    // As the frontend runs a frame: the window's events into the input, then the pointers.
    const auto touchFrame = [&](const std::function<void()>& feed) {
        // The order matters: beginFrame() opens the frame, the events are fed into it, the
        // pointers are then matched with the widgets, and the world steps last. Were the world
        // stepped first, it would run without knowing of the press.
        input.beginFrame();
        feed();
        g.world.system<engine::EventSystem>().process();
        g.world.step(1.0 / 60.0);
    };
    // The touch goes down in one frame and up in the next at the same spot, which together make a
    // click on the button.
    touchFrame([&] { input.beginTouch(3, button); });
    touchFrame([&] { input.endTouch(3, button); });
    EXPECT_TRUE(shoot.isReloading);
    EXPECT_GT(opacity("ReloadButton"), 0.5f);
}

// The clock shows whole seconds gone by: after 3.5 it must read 00:03, where rounding would give
// 00:04.
TEST_F(Display, TheClockCountsTheGameAndStopsWhenItFinishes) {
    EXPECT_EQ(text("TopBar/Time"), "00:00");
    g.seconds(3.5);
    EXPECT_EQ(text("TopBar/Time"), "00:03");
    g.game.survivor.health->hitPlayer(1000);
    g.seconds(8.0);  // the results follow six seconds after the fall
    const std::string atTheEnd = text("TopBar/Time");
    // Compares with the results screen and not a fixed time, since both must come from the same
    // finished game however long its end took.
    EXPECT_EQ(atTheEnd, g.game.results->timeText->text) << "the results' time";
    // A clock still running would be two seconds further on after this, enough to change the text.
    g.seconds(2.0);
    EXPECT_EQ(text("TopBar/Time"), atTheEnd);
}

// The camera stands unmoved at the origin and looks along +z, so each case can be worked out by
// hand. The point {40, 10, 10} gives 40 / (10 * 2) = 2 across and 10 / 10 = 1 up.
TEST(RadarView, PlacesPointsInTheUnitSquareWhenInSight) {
    engine::World world(1);
    engine::GameObject* eye = world.createObject("eye");
    auto* camera = eye->addComponent<engine::Camera>();
    camera->fieldOfView = 90.0f;  // tan 45° = 1: a point 10 ahead is at the edge 10 aside
    struct Case {
        engine::Vector3 point;
        engine::Vector2 view;
    } const cases[] = {
        {{0.0f, 0.0f, 10.0f}, {0.0f, 0.0f}},
        {{20.0f, 0.0f, 10.0f}, {1.0f, 0.0f}},   // aspect 2: the right edge
        {{0.0f, -5.0f, 10.0f}, {0.0f, -0.5f}},  // half way down
        {{40.0f, 10.0f, 10.0f}, {2.0f, 1.0f}},  // off screen, to the right
    };
    for (const Case& c : cases) {
        const engine::Vector2 v = RadarDisplay::viewPosition(*camera, 2.0f, c.point);
        EXPECT_NEAR(v.x, c.view.x, 1e-4f);
        EXPECT_NEAR(v.y, c.view.y, 1e-4f);
    }
    // Behind the camera: off screen, on the side of the point.
    const engine::Vector2 behind = RadarDisplay::viewPosition(*camera, 2.0f, {-3.0f, 0.0f, -10.0f});
    // Dividing by the depth alone would go wrong here: -3 / (-10 * 2) is 0.15, which lies inside
    // the view and on the wrong side. The result must be beyond 1 and keep the point's sign, or an
    // arrow would be missing or point the other way.
    EXPECT_GT(std::abs(behind.x), 1.0f);
    EXPECT_LT(behind.x, 0.0f);
}

// Works out the nests beyond the screen's edges on its own, then checks the arrows against them in
// number, place, direction and distance from other widgets.
TEST_F(Display, AnArrowAtTheEdgePointsTowardEveryNestOutOfSight) {
    g.seconds(3.0);
    auto* radar = g.game.gameController->radar->getComponent<RadarDisplay>();
    ASSERT_NE(radar, nullptr);
    ASSERT_NE(radar->camera, nullptr);
    // Both sizes are made floats before the division; whole numbers would cut the aspect down, for
    // example 1280 / 720 to 1.
    const float aspect =
        static_cast<float>(input.screenWidth()) / static_cast<float>(input.screenHeight());
    std::vector<engine::Vector2> outOfSight;
    int nests = 0;
    for (const auto& child : g.game.playfield->children()) {
        const auto* nest = child->getComponent<EnemyHubController>();
        // Nests that are dead or switched off get no arrow, so they must not enter the expected
        // number either.
        if (nest == nullptr || !nest->isAlive || !child->activeInHierarchy()) continue;
        ++nests;
        const engine::Vector2 v =
            RadarDisplay::viewPosition(*radar->camera, aspect, child->transform().position());
        // Being past one edge is enough to be out of sight. A nest exactly on the edge, at 1,
        // still counts as seen.
        if (std::abs(v.x) > 1.0f || std::abs(v.y) > 1.0f) outOfSight.push_back(v);
    }
    // Without such a nest the loop below would have no arrow to check, so the test stops instead
    // of passing on nothing.
    ASSERT_FALSE(outOfSight.empty()) << "no nest out of sight to point at";
    EXPECT_EQ(radar->shownArrows(), static_cast<int>(outOfSight.size()));
    EXPECT_LE(radar->shownArrows(), nests);

    // Each arrow lies on the edge of the box inside the margins, turned toward a nest: its
    // head (+y) along the direction of some out-of-sight nest on the screen. Fingers in use
    // show the joysticks, which the arrows then keep clear of too.
    tap();
    const engine::GameObject& layer = hud("EdgeArrows");
    // Arrow positions are measured from the middle of the layer, so its edges lie at plus and
    // minus half its size.
    const engine::Vector2 half = 0.5f * layer.getComponent<engine::RectTransform>()->size();
    int checked = 0;
    for (const auto& arrow : layer.children()) {
        // Arrow objects not needed at the moment stay in the layer switched off, so the children
        // outnumber the arrows in use.
        if (!arrow->activeSelf()) continue;
        ++checked;
        const engine::Vector2 at = arrow->getComponent<engine::RectTransform>()->anchoredPosition();
        // Left and right share a margin and are tested together through the absolute value. Top
        // and bottom need separate lines because the top has a margin of its own.
        const bool onSide = std::abs(std::abs(at.x) - (half.x - RadarDisplay::ARROW_MARGIN)) < 0.5f;
        const bool onTop = std::abs(at.y - (half.y - RadarDisplay::ARROW_TOP_MARGIN)) < 0.5f;
        const bool onBottom = std::abs(at.y + (half.y - RadarDisplay::ARROW_MARGIN)) < 0.5f;
        EXPECT_TRUE(onSide || onTop || onBottom) << at.x << ", " << at.y;
        const engine::Vector3 head = arrow->transform().up();
        bool towardANest = false;
        for (const engine::Vector2 v : outOfSight) {
            // Turns view units into the layer's units before taking the direction. On a layer with
            // half sizes 640 and 360, a view position of (1, 1) points along (640, 360), not at 45
            // degrees.
            const engine::Vector2 d = glm::normalize(v * half);
            // Both vectors have length one, so the product is the cosine of the angle between
            // them; above 0.999 means less than about 2.6 degrees apart.
            towardANest = towardANest || glm::dot(engine::Vector2{head.x, head.y}, d) > 0.999f;
        }
        EXPECT_TRUE(towardANest);
        // Clear of the health, the weapon, the radar and the other widgets in the corners.
        const engine::Rect box = arrow->getComponent<engine::RectTransform>()->screenRect();
        for (const engine::RectTransform* widget : radar->keepClearOf) {
            const auto* picture = widget->gameObject().getComponent<engine::Image>();
            // A widget whose picture is disabled or transparent takes up no visible room, so an
            // arrow may lie on it. One without an Image of its own cannot be judged that way and
            // is still kept clear of.
            if (picture != nullptr && (!picture->enabled() || picture->color.a <= 0.0f)) continue;
            const engine::Rect w = widget->screenRect();
            // Two boxes overlap when they do so on both axes. The half pixel lets edges touch: an
            // arrow ending at 100.4 beside a widget starting at 100 does not count.
            const bool overlap = box.min.x < w.max.x - 0.5f && w.min.x < box.max.x - 0.5f &&
                                 box.min.y < w.max.y - 0.5f && w.min.y < box.max.y - 0.5f;
            EXPECT_FALSE(overlap) << "an arrow on " << widget->gameObject().name();
        }
    }
    // Proves that the loop looked at every arrow the radar reports, and not at none.
    EXPECT_EQ(checked, radar->shownArrows());

    // A radar switched off takes its arrows with it.
    g.game.gameController->setRadar(false);
    g.frames(1);
    // Looks at each arrow's own flag, so hiding just the layer above them would not pass.
    for (const auto& arrow : layer.children())
        EXPECT_FALSE(arrow->activeSelf());
}
