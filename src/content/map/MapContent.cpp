/*
 * Builds the episode map and the mission board that opens over it, and wires both to one
 * EpisodeMenuController. buildEpisodeMap() makes the controller first, because buildMap() and
 * buildBoard() store their views in its fields and their buttons keep a reference to it. Pages,
 * routes, planets and the ship share one panel whose origin is the first page's centre, so paging
 * moves them together by moving that panel. Both views start hidden. At the end the controller
 * receives the functions with which it starts a game, names a level and shows or hides screens.
 */
#include "content/map/MapContent.h"

#include <array>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/ScreenStack.h"
#include "art/ArtNames.h"
#include "art/MapPictures.h"
#include "content/ui/UiBuilder.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "map/EpisodeMenuController.h"
#include "map/EpisodePanelController.h"
#include "map/EpisodePanelPage.h"
#include "map/EpisodePartButtonController.h"
#include "map/PathInfo.h"
#include "map/PlanetController.h"
#include "map/RandomStarCreator.h"
#include "map/SpaceShipAnimation.h"
#include "map/StarAnimation.h"
#include "scenarios/GameLevelDescription.h"

namespace content {

namespace {

using engine::Vector2;
using progress::GameLevel;
using namespace ui;

constexpr int MAP_SORTING_ORDER = 20;  // over the main menu
// Has to stay above MAP_SORTING_ORDER, since the board opens while the map is still behind it.
constexpr int BOARD_SORTING_ORDER = 21;
constexpr float PAGE_HEIGHT = 720.0f;  // the map's canvas keeps the screen this tall
constexpr float PLANET_SIZE = 170.0f;
// Sizes the table in planetPlace() and bounds the loops over routes and planets, so a new episode
// needs a place in that table as well.
constexpr int EPISODE_COUNT = 10;
constexpr float ROUTE_DOT_SPACING = 34.0f;

// Where each episode's planet lies on the panel, the first page centred on the origin: three
// planets a page, winding left to right and back up the map.
Vector2 planetPlace(int episode) {
    // The y values step by PAGE_HEIGHT in time with the page positions in buildPages(). Episode 4,
    // for example, lies at y 570, which is 150 below the second page's centre at 720. The tenth
    // planet stands alone in the middle of the fourth page.
    static const std::array<Vector2, EPISODE_COUNT> places = {{
        {-400.0f, -170.0f},
        {0.0f, 20.0f},
        {400.0f, 150.0f},
        {380.0f, PAGE_HEIGHT - 150.0f},
        {0.0f, PAGE_HEIGHT + 30.0f},
        {-380.0f, PAGE_HEIGHT + 150.0f},
        {-380.0f, 2 * PAGE_HEIGHT - 150.0f},
        {0.0f, 2 * PAGE_HEIGHT + 30.0f},
        {380.0f, 2 * PAGE_HEIGHT + 150.0f},
        {0.0f, 3 * PAGE_HEIGHT},
    }};
    // Episodes count from 1 and are not checked here: 0 would wrap round to a huge index.
    return places[static_cast<size_t>(episode - 1)];
}

// The route to episode E's planet: from the previous planet (for the first, from the corner
// the ship comes in from), bending to one side half-way.
std::vector<Vector2> routeTo(int episode) {
    const Vector2 to = planetPlace(episode);
    const Vector2 from = episode == 1 ? Vector2{-620.0f, -330.0f} : planetPlace(episode - 1);
    const Vector2 along = to - from;
    // The leg turned by 90 degrees, cut to length 1 and stretched to 70, with the sign alternating
    // so that successive routes bend to opposite sides. For episode 2 the leg is (400, 190), the
    // side is about (-30, 63), and the middle waypoint lands near (-230, -12) instead of (-200,
    // -75). Two successive planets must not share a place, as a zero vector cannot be normalised.
    const Vector2 side = glm::normalize(Vector2{-along.y, along.x}) * (episode % 2 == 0 ? 70.0f : -70.0f);
    return {from, from + along * 0.5f + side, to};
}

// A group anchored at its parent's centre, so that positions from planetPlace() can be used
// unchanged under a parent centred on the panel.
engine::GameObject* placedGroup(engine::World& world, const std::string& name,
                                engine::GameObject* parent, Vector2 position, Vector2 size) {
    return group(world, name, parent, at({0.5f, 0.5f}, position, size));
}

engine::Image* picture(engine::World& world, const std::string& name, engine::GameObject* parent,
                       Vector2 position, Vector2 size, std::string_view sprite,
                       engine::Color color = {1.0f, 1.0f, 1.0f, 1.0f}) {
    engine::Image* img =
        image(world, name, parent, at({0.5f, 0.5f}, position, size), color, std::string(sprite));
    // Pictures let the pointer through; otherwise the flag, dots or ship would take clicks meant
    // for a planet under them.
    img->raycastTarget = false;
    return img;
}

// The star every page scatters: a template, rocking once copied.
engine::GameObject* starTemplate(engine::World& world) {
    engine::GameObject* star = world.createTemplate("Star");
    auto* rect = star->addComponent<engine::RectTransform>();
    rect->setSizeDelta({160.0f, 160.0f});
    auto* img = star->addComponent<engine::Image>();
    img->sprite = std::string(art::MAP_STAR);
    img->color = {1.0f, 1.0f, 1.0f, 0.8f};
    img->raycastTarget = false;
    star->addComponent<StarAnimation>();
    return star;
}

// What buildPages() returns; firstPage is the head of the chain linked through nextPage and
// prevPage, and stays null if there are no pages.
struct MapParts {
    EpisodePanelPage* firstPage = nullptr;
    std::vector<EpisodePanelPage*> pages;
};

MapParts buildPages(engine::World& world, engine::GameObject* panel) {
    MapParts parts;
    engine::GameObject* star = starTemplate(world);
    EpisodePanelPage* previous = nullptr;
    int index = 0;
    // One page per entry, stacked upwards from the origin. The entry is the page's lowest episode
    // number and is cast straight to GameLevel, so the enum's values have to equal the episode
    // numbers.
    for (const int firstEpisode : MAP_PAGE_FIRST_EPISODES) {
        engine::GameObject* pageObject =
            placedGroup(world, "Page" + std::to_string(index + 1), panel,
                        {0.0f, static_cast<float>(index) * PAGE_HEIGHT}, {1280.0f, PAGE_HEIGHT});
        auto* rect = pageObject->getComponent<engine::RectTransform>();
        rect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        auto* page = pageObject->addComponent<EpisodePanelPage>();
        page->minLevelInPage = static_cast<GameLevel>(firstEpisode);
        page->prevPage = previous;
        // Links both ways: the new page already points back, and here the one before it is told of
        // its successor.
        if (previous != nullptr) previous->nextPage = page;
        auto* stars = pageObject->addComponent<RandomStarCreator>();
        // All pages share this one template, while each has a layer of its own for the stars.
        stars->starTemplate = star;
        stars->starLayer = group(world, "Stars", pageObject, fill());
        parts.pages.push_back(page);
        if (previous == nullptr) parts.firstPage = page;
        previous = page;
        ++index;
    }
    return parts;
}

// The faint dotted routes and their waypoints, under one holder on the panel.
engine::GameObject* buildRoutes(engine::World& world, engine::GameObject* panel) {
    // The dots have their own holder, apart from the waypoints, so that the "Paths" object given
    // to the ship's animation contains nothing but waypoints. Both holders are centred on the
    // panel and have no size, so route points keep their panel coordinates.
    engine::GameObject* dots = group(world, "RouteDots", panel, at({0.5f, 0.5f}, {0, 0}, {0, 0}));
    engine::GameObject* holder = group(world, "Paths", panel, at({0.5f, 0.5f}, {0, 0}, {0, 0}));
    for (int episode = 1; episode <= EPISODE_COUNT; ++episode) {
        const std::vector<Vector2> route = routeTo(episode);
        std::vector<engine::Vector3> points;
        int i = 0;
        for (const Vector2 p : route) {
            engine::GameObject* waypoint =
                placedGroup(world, "Waypoint" + std::to_string(episode) + "_" + std::to_string(i++),
                            holder, p, {4.0f, 4.0f});
            // Tags the waypoint with the episode its route leads to. Each route has three, and
            // where one route ends the next one starts, so a planet between two routes has two
            // waypoints at the same place, told apart by this group.
            waypoint->addComponent<PathInfo>()->pathGroup = static_cast<GameLevel>(episode);
            points.emplace_back(p.x, p.y, 0.0f);
        }
        // The length is the sum of the straight legs, a little short of the curve the dots follow,
        // so ROUTE_DOT_SPACING is only approximate. Episode 2's legs add up to about 464, which
        // gives a count of 13.
        float length = 0.0f;
        for (size_t k = 1; k < points.size(); ++k)
            length += glm::length(points[k] - points[k - 1]);
        const int count = static_cast<int>(length / ROUTE_DOT_SPACING);
        // Leaves out both ends, where the planets are: a count of 13 makes 12 dots. A count of 0
        // or 1 makes none, so the division below never meets a zero.
        for (int k = 1; k < count; ++k) {
            const engine::Vector3 p =
                engine::pointOnPath(points, static_cast<float>(k) / static_cast<float>(count));
            picture(world, "Dot", dots, {p.x, p.y}, {12.0f, 12.0f}, art::MAP_ROUTE_DOT,
                    {1.0f, 1.0f, 1.0f, 0.35f});
        }
    }
    return holder;
}

void buildPlanets(engine::World& world, engine::GameObject* panel, EpisodeMenuController& menu) {
    for (int episode = 1; episode <= EPISODE_COUNT; ++episode) {
        const auto level = static_cast<GameLevel>(episode);
        // Made with image() rather than picture(), because the planet itself has to receive the
        // pointer for its button.
        engine::Image* body =
            image(world, "Planet" + std::to_string(episode), panel,
                  at({0.5f, 0.5f}, planetPlace(episode), {PLANET_SIZE, PLANET_SIZE}),
                  {1.0f, 1.0f, 1.0f, 1.0f}, art::planetPicture(episode));
        engine::GameObject* planetObject = &body->gameObject();
        auto* button = planetObject->addComponent<engine::Button>();
        // The level is captured by value, so each planet keeps its own. The menu is captured by
        // reference and must live as long as these buttons; it sits on an ancestor object of
        // theirs.
        button->onClick.addListener([&menu, level] { menu.onEpisodeClicked(level); });
        text(world, "Name", planetObject, at({0.5f, 0.0f}, {0.0f, -22.0f}, {360.0f, 40.0f}),
             "Episode " + std::to_string(episode), 28, engine::TextAnchor::MIDDLE_CENTER);
        engine::Image* flag = picture(world, "Flag", planetObject, {62.0f, 70.0f}, {60.0f, 80.0f},
                                      art::MAP_FLAG);
        auto* planet = planetObject->addComponent<PlanetController>();
        planet->level = level;
        planet->flag = &flag->gameObject();
    }
}

void buildBoardTemplates(engine::World& world, EpisodeMenuController& menu) {
    // Three cells make a row 570 wide, which fits the 600-wide mission area in buildBoard(). The
    // 170 by 110 mission button leaves a margin of 10 on each side of its cell.
    constexpr Vector2 CELL{190.0f, 130.0f};
    engine::GameObject* row = world.createTemplate("Row");
    row->addComponent<engine::RectTransform>()->setSizeDelta({3 * CELL.x, CELL.y});
    engine::GameObject* cell = world.createTemplate("Cell");
    cell->addComponent<engine::RectTransform>()->setSizeDelta(CELL);
    engine::GameObject* part = world.createTemplate("MissionButton");
    part->addComponent<engine::RectTransform>()->setSizeDelta({170.0f, 110.0f});
    part->addComponent<EpisodePartButtonController>();
    engine::Button* missionButton = button(world, "Button", part, fill(), "Mission", [] {}, 30);
    // button() needs a callback, so it gets an empty one, which is dropped again to leave the
    // template without listeners.
    missionButton->onClick.removeAllListeners();
    // Light, so that the progress colours of the label read on it.
    missionButton->gameObject().getComponent<engine::Image>()->color = {0.86f, 0.88f, 0.84f, 1.0f};
    menu.horizontalContainerTemplate = row;
    menu.episodePartButtonContainerTemplate = cell;
    menu.partButtonTemplate = part;
}

// A frame of four thin bars around its parent, for the keyboard's focus.
engine::GameObject* focusFrame(engine::World& world, engine::GameObject* parent) {
    // 186 by 126 is 8 more than the mission button on every side, so the frame surrounds it
    // without covering its edge. The two sizes have to change together.
    engine::GameObject* frame = group(world, "Focus", parent, at({0.5f, 0.5f}, {0, 0}, {186, 126}));
    const engine::Color colour = ACCENT_COLOR;
    // Each bar stretches along one side through its anchors, which is why its size on that axis is
    // 0, and is 5 thick on the other. The pivot lies on the edge, so the thickness grows inwards.
    // Pointers pass through, so a framed button can still be clicked.
    image(world, "Top", frame, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 5}}, colour)->raycastTarget =
        false;
    image(world, "Bottom", frame, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 5}}, colour)
        ->raycastTarget = false;
    image(world, "Left", frame, {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {5, 0}}, colour)->raycastTarget =
        false;
    image(world, "Right", frame, {{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {5, 0}}, colour)
        ->raycastTarget = false;
    frame->setActive(false);
    return frame;
}

void buildBoard(engine::World& world, engine::GameObject* root, EpisodeMenuController& menu) {
    engine::Canvas* boardCanvas = canvas(world, "MissionBoard", root, BOARD_SORTING_ORDER);
    engine::GameObject* board = &boardCanvas->gameObject();
    // Unlike the map's backdrop, this one keeps catching pointers, so that planets behind the
    // board cannot be clicked while it is open.
    image(world, "Dim", board, fill(), {0.0f, 0.0f, 0.0f, 0.6f});
    engine::GameObject* panel =
        &image(world, "Panel", board, at({0.5f, 0.5f}, {0, 0}, {760, 600}),
              {PANEL_COLOR.r, PANEL_COLOR.g, PANEL_COLOR.b, 0.97f})
             ->gameObject();
    menu.episodePartHeader = text(world, "Header", panel, at({0.5f, 1.0f}, {0, -55}, {600, 60}),
                                  "Episode", 40, engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    // Calls the same menu method as the map's Back button, so a change to that method affects both
    // views.
    button(
        world, "Close", panel, at({1.0f, 1.0f}, {-38, -38}, {52, 52}), "X",
        [&menu] { menu.onEpisodeCloseClicked(); }, 32);
    menu.verticalLayout = group(world, "Missions", panel, at({0.5f, 0.5f}, {0, -30}, {600, 420}));
    menu.focusFrame = focusFrame(world, &menu.gameObject());
    buildBoardTemplates(world, menu);
    board->setActive(false);
    menu.episodePartsView = board;
}

void buildMap(engine::World& world, engine::GameObject* root, EpisodeMenuController& menu) {
    engine::Canvas* mapCanvas = canvas(world, "EpisodeMap", root, MAP_SORTING_ORDER);
    // The height is kept: a page is one screen in any window, and a resize keeps the page.
    mapCanvas->matchWidthOrHeight = 1.0f;
    mapCanvas->refresh();
    engine::GameObject* map = &mapCanvas->gameObject();
    // A child of the map and not of the panel, so it stays still while the pages travel over it.
    image(world, "Backdrop", map, fill(), {0.55f, 0.55f, 0.65f, 1.0f},
          std::string(art::SPACE_BACKDROP))
        ->raycastTarget = false;

    // Anchored to the bottom of the screen with its pivot in the middle: at y 360 on a canvas 720
    // tall, its centre, and so the first page, is in mid-screen. Bringing the second page there
    // means moving the panel down by 720, to y -360.
    engine::GameObject* panel =
        group(world, "Panel", map,
              {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, PAGE_HEIGHT / 2.0f},
               {1280.0f, PAGE_HEIGHT}});
    const MapParts pages = buildPages(world, panel);
    engine::GameObject* paths = buildRoutes(world, panel);
    buildPlanets(world, panel, menu);

    // The ship is a child of the panel, in the same coordinates as the planets and waypoints, and
    // starts at episode 1's planet. The flame is a child of the ship, so it moves along with it.
    engine::GameObject* ship = &picture(world, "SpaceShip", panel, planetPlace(1), {84, 84},
                                        art::MAP_SHIP)->gameObject();
    engine::GameObject* fire =
        &picture(world, "Flame", ship, {0.0f, -62.0f}, {30.0f, 56.0f}, art::MAP_FLAME)->gameObject();
    fire->setActive(false);
    engine::GameObject* finger =
        &picture(world, "Finger", panel, {0, 0}, {84, 84}, art::MAP_FINGER)->gameObject();
    finger->setActive(false);

    // Placed on the map rather than the panel, like the title and hint, so it keeps its place on
    // screen whichever page is showing.
    engine::GameObject* continued =
        &text(world, "ToBeContinued", map, at({0.5f, 1.0f}, {0, -110}, {900, 70}),
              "To Be Continued...", 52, engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR)
             ->gameObject();
    continued->setActive(false);
    text(world, "Title", map, at({0.5f, 1.0f}, {0, -45}, {700, 60}), "Episodes", 44,
         engine::TextAnchor::MIDDLE_CENTER, TEXT_COLOR);
    button(
        world, "Back", map, at({0.0f, 1.0f}, {110, -45}, {180, 64}), "Back",
        [&menu] { menu.onEpisodeCloseClicked(); }, 30);
    text(world, "Hint", map, at({0.5f, 0.0f}, {0, 26}, {1000, 36}),
         "Drag, scroll or use the arrow keys to travel the map", 22,
         engine::TextAnchor::MIDDLE_CENTER, {0.8f, 0.85f, 0.9f, 0.7f});

    auto* shipAnimation = map->addComponent<SpaceShipAnimation>();
    shipAnimation->spaceShip = ship;
    shipAnimation->spaceShipFire = fire;
    shipAnimation->pathHolder = paths;
    shipAnimation->pointFinger = finger;
    shipAnimation->toBeContinuedText = continued;
    // A planet reaches 85 from its centre, so the finger, 84 wide and centred at 110, overlaps the
    // planet's edge slightly.
    shipAnimation->fingerOffset = {110.0f, 0.0f, 0.0f};  // right of the planet

    auto* paging = map->addComponent<EpisodePanelController>();
    paging->firstEpisodePage = pages.firstPage;
    // The panel is what paging moves; everything placed on it follows.
    paging->transformToBeMoved = panel->getComponent<engine::RectTransform>();

    map->setActive(false);
    menu.episodesView = map;
    menu.spaceShipAnim = shipAnimation;
    menu.episodePanelController = paging;
}

}  // namespace

EpisodeMenuController* buildEpisodeMap(engine::World& world, engine::GameObject* menuScene) {
    engine::GameObject* root = world.createObject("EpisodeMenu", menuScene);
    auto* menu = root->addComponent<EpisodeMenuController>();
    buildMap(world, root, *menu);
    buildBoard(world, root, *menu);
    // Needs both builders to have run: buildMap() sets the paging controller that is dereferenced
    // here, and buildBoard() sets the view it is given.
    menu->episodePanelController->overlay = menu->episodePartsView;

    // The instance is looked up when a mission starts, not when the map is built, so the map can
    // be built before there is an AppController. Without one, starting a mission does nothing.
    menu->startEpisodeGame = [](GameLevel level, int part) {
        if (AppController::Instance != nullptr) AppController::Instance->startEpisodeGame(level, part);
    };
    menu->levelName = [](GameLevel level) { return GameLevelDescription::getLevelName(level); };
    menu->showScreen = [](engine::GameObject* screen, std::function<void()> onBack) {
        ScreenStack::show(screen, std::move(onBack));
    };
    menu->hideScreen = [](engine::GameObject* screen) { ScreenStack::hide(screen); };
    return menu;
}

}  // namespace content
