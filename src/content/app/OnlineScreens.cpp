/*
 * Builds the rewarded-video windows and the leaderboards screen, hidden until they are opened. The
 * ad components live on the application's object while their windows hang under a root of their
 * own; both windows open and close through a door onto ScreenStack, so the ad code needs no
 * knowledge of the stack. The leaderboards controller instead sits on its own screen and gets
 * three board columns with empty texts to fill. Each builder stores the created objects in the
 * component's fields, and the buttons call back into that component.
 */
#include "ads/AdsPanelManager.h"
#include "ads/RewardedVideoAds.h"
#include "ads/VideoClipScreen.h"
#include "app/LeaderboardsController.h"
#include "app/ScreenStack.h"
#include "art/ArtNames.h"
#include "content/app/AppScreens.h"
#include "content/ui/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/LeaderBoardHandler.h"

namespace content {

namespace {
constexpr int ADS_WINDOW_SORTING_ORDER = 60;  // over the menus and the results
constexpr int CLIP_SORTING_ORDER = 90;        // over the offer window, under the popups
// Over the menus, which use 10, and under the results and options overlay at 50.
constexpr int LEADERBOARDS_SORTING_ORDER = 20;
const engine::Color CLIP_BACKGROUND{1.0f, 1.0f, 1.0f, 1.0f};  // the backdrop as drawn
const engine::Color CRYSTAL_COLOR{0.55f, 0.85f, 1.0f, 1.0f};

// Windows of the ads open and close through the application's screen stack.
AdsPanelManager::WindowDoor screenDoor() {
    // Each caller gets its own door, but the functions capture nothing and act on the same
    // ScreenStack. `onBack` is moved on because the closure owns its copy and has no further use
    // for it.
    AdsPanelManager::WindowDoor door;
    door.show = [](engine::GameObject* screen, std::function<void()> onBack) {
        ScreenStack::show(screen, std::move(onBack));
    };
    door.hide = [](engine::GameObject* screen) { ScreenStack::hide(screen); };
    return door;
}

// The offer window: title, amount line, watch and close buttons.
void buildOfferWindow(engine::World& world, engine::GameObject* parent, AdsPanelManager& panel) {
    using namespace ui;
    // The window covers the full canvas with its dim, while the texts and buttons hang on the
    // smaller box and so keep their places relative to it.
    engine::Canvas* windowCanvas = canvas(world, "AdsWindow", parent, ADS_WINDOW_SORTING_ORDER);
    engine::GameObject* window = &windowCanvas->gameObject();
    image(world, "Dim", window, fill(), {0.0f, 0.0f, 0.0f, 0.55f});
    engine::GameObject* box =
        &image(world, "Box", window, at({0.5f, 0.5f}, {0, 0}, {640, 420}), PANEL_COLOR)
             ->gameObject();
    // Both reward texts start empty; the panel writes the offer into them through these pointers.
    // The hint below never changes, so no pointer to it is kept.
    panel.rewardStringText = text(world, "RewardString", box, at({0.5f, 1.0f}, {0, -70}, {600, 80}),
                                  "", 48, engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    panel.rewardAmountInfoText =
        text(world, "RewardAmountInfo", box, at({0.5f, 1.0f}, {0, -150}, {600, 60}), "", 34);
    text(world, "Hint", box, at({0.5f, 1.0f}, {0, -215}, {600, 50}),
         "Watch a short video to the end", 26);
    AdsPanelManager* manager = &panel;
    button(
        world, "Watch", box, at({0.5f, 0.0f}, {-140, 70}, {240, 84}), "Watch",
        [manager] { manager->watchVideoClicked(); }, 36);
    button(
        world, "Close", box, at({0.5f, 0.0f}, {140, 70}, {240, 84}), "Close",
        [manager] { manager->adsVideoWindowClosed(); }, 36);
    // Hidden after its children are complete; from here on the panel opens it through `adsView`
    // and `door`, which must both be set before an offer is shown.
    window->setActive(false);
    panel.adsView = window;
    panel.door = screenDoor();
}

// The local clip: a full-screen night sky with crystals circling a coin, the seconds left and
// a close button.
void buildClip(engine::World& world, engine::GameObject* parent, VideoClipScreen& clip) {
    using namespace ui;
    engine::Canvas* clipCanvas = canvas(world, "VideoClip", parent, CLIP_SORTING_ORDER);
    engine::GameObject* view = &clipCanvas->gameObject();
    image(world, "Background", view, fill(), CLIP_BACKGROUND, std::string(art::SPACE_BACKDROP));
    text(world, "Title", view, at({0.5f, 1.0f}, {0, -80}, {1000, 90}), "ZERATHON", 72,
         engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    // The stage is a small group whose centre serves as the origin for the coin and the crystals,
    // so moving the stage moves them all together.
    engine::GameObject* stage = group(world, "Stage", view, at({0.5f, 0.5f}, {0, -20}, {10, 10}));
    image(world, "Coin", stage, at({0.5f, 0.5f}, {0, 0}, {120, 120}), ACCENT_COLOR,
          std::string(art::ICON_COIN));
    // The crystals all start on top of the coin, at the stage's centre. Their transforms go into
    // `shapes`, through which the clip can place them; a different count here changes the length
    // of that list.
    for (int i = 0; i < 5; ++i) {
        engine::Image* crystal =
            image(world, "Crystal" + std::to_string(i), stage, at({0.5f, 0.5f}, {0, 0}, {64, 64}),
                  CRYSTAL_COLOR, std::string(art::ICON_CRYSTAL));
        clip.shapes.push_back(crystal->gameObject().getComponent<engine::RectTransform>());
    }
    text(world, "Slogan", view, at({0.5f, 0.0f}, {0, 80}, {1000, 60}),
         "Survive the spiders of a strange planet", 32);
    // The text is 15 just until the clip writes its own countdown into it.
    clip.countdownText = text(world, "Countdown", view, at({0.0f, 1.0f}, {40, -40}, {160, 80}),
                              "15", 56, engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    text(world, "CountdownLabel", view, at({0.0f, 1.0f}, {40, -120}, {160, 40}), "seconds left",
         24);
    VideoClipScreen* screen = &clip;
    button(
        world, "Close", view, at({1.0f, 1.0f}, {-80, -60}, {100, 80}), "X",
        [screen] { screen->closeClicked(); }, 44);
    // The view hides, but the VideoClipScreen component is on the application's object and so is
    // not switched off with it.
    view->setActive(false);
    clip.clipView = view;
    clip.door = screenDoor();
}

// One board's column: its title and the lines below it.
void buildBoardColumn(engine::World& world, engine::GameObject* screen, float x, const char* name,
                      const char* title, std::string_view board,
                      LeaderboardsController::BoardView& view) {
    using namespace ui;
    // Columns are 400 wide and placed at -420, 0 and 420, which leaves a gap of 20 between
    // neighbours.
    engine::GameObject* column = group(world, name, screen, at({0.5f, 1.0f}, {x, -130}, {400, 540}));
    image(world, "Panel", column, fill(), PANEL_COLOR);
    text(world, "Title", column, at({0.5f, 1.0f}, {0, -12}, {380, 56}), title, 34,
         engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    view.board = board;
    // Each row adds one entry to `lines` and one to `values`, so the same index in both means the
    // same row. Rows are 40 apart: row 9 lies at -74 - 360 = -434, and with a top ten the player's
    // row 10 lies at -74 - 400 - 12 = -486 instead of -474.
    for (int i = 0; i < LeaderboardsController::LINE_COUNT; ++i) {
        // The player's own line below the top ten sits a little apart.
        const float y = -74.0f - 40.0f * static_cast<float>(i) -
                        (i == LeaderboardsController::TOP_COUNT ? 12.0f : 0.0f);
        view.lines.push_back(text(world, "Line" + std::to_string(i), column,
                                  at({0.5f, 1.0f}, {-40, y}, {290, 38}), "", 26,
                                  engine::TextAnchor::MIDDLE_LEFT));
        view.values.push_back(text(world, "Value" + std::to_string(i), column,
                                   at({0.5f, 1.0f}, {128, y}, {110, 38}), "", 26,
                                   engine::TextAnchor::MIDDLE_RIGHT));
    }
}
}  // namespace

// Adds the three ad components first, since the window builders fill in the fields of two of them
// and bind their buttons to them.
AdsPanelManager* buildAds(engine::World& world, engine::GameObject* appObject) {
    appObject->addComponent<RewardedVideoAds>();
    auto* panel = appObject->addComponent<AdsPanelManager>();
    auto* clip = appObject->addComponent<VideoClipScreen>();
    // Created without a parent, so the windows do not depend on the position or active state of
    // `appObject`.
    engine::GameObject* screens = world.createObject("AdsScreens");
    buildOfferWindow(world, screens, *panel);
    buildClip(world, screens, *clip);
    return panel;
}

// The controller is a component of the screen it controls, so it is inactive along with it until
// the screen is opened. The returned pointer lets the caller reach it while it is hidden.
LeaderboardsController* buildLeaderboards(engine::World& world, engine::GameObject* parent) {
    using namespace ui;
    engine::Canvas* screenCanvas = canvas(world, "Leaderboards", parent, LEADERBOARDS_SORTING_ORDER);
    engine::GameObject* screen = &screenCanvas->gameObject();
    auto* controller = screen->addComponent<LeaderboardsController>();
    image(world, "Background", screen, fill(), {1.0f, 1.0f, 1.0f, 1.0f},
          std::string(art::SPACE_BACKDROP));
    text(world, "Title", screen, at({0.5f, 1.0f}, {0, -24}, {800, 90}), "Leaderboards", 64,
         engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    // The index ties a column to its board: 0 is the score, 1 the kills and 2 the time. Code that
    // goes through `boards` relies on all three being filled here.
    buildBoardColumn(world, screen, -420, "HighScore", "Best Score",
                     LeaderBoardHandler::HIGH_SCORE_BOARD, controller->boards[0]);
    buildBoardColumn(world, screen, 0, "MaxKill", "Most Kills", LeaderBoardHandler::MAX_KILL_BOARD,
                     controller->boards[1]);
    buildBoardColumn(world, screen, 420, "MaxTime", "Longest Game",
                     LeaderBoardHandler::MAX_TIME_BOARD, controller->boards[2]);
    button(
        world, "Close", screen, at({1.0f, 1.0f}, {-40, -34}, {200, 72}), "Close",
        [controller] { controller->closeLeaderBoards(); }, 34);
    // The lines are built without a colour of their own; these two let the controller set the
    // player's line apart from the others.
    controller->lineColor = TEXT_COLOR;
    controller->playerColor = ACCENT_COLOR;
    controller->screen = screen;
    screen->setActive(false);
    return controller;
}

}  // namespace content
