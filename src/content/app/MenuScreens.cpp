/*
 * Builds the main menu and the pause menu as two canvases under one scene object. A single
 * MenuController on that object serves both: each button's closure calls one of its handlers, and
 * it receives the two canvas objects at the end. Both menus are left active, so whoever calls the
 * builder decides which one shows.
 */
#include <functional>

#include "app/AppController.h"
#include "app/MenuController.h"
#include "art/ArtNames.h"
#include "content/app/AppScreens.h"
#include "content/market/MarketContent.h"
#include "content/ui/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content {

MenuController* buildMenus(engine::World& world, engine::GameObject* menuScene) {
    using namespace ui;
    auto* menu = menuScene->addComponent<MenuController>();

    // The pause canvas has the same sorting order, 10, so the order does not put either menu over
    // the other. The leaderboards at 20 and the overlay at 50 come above both.
    engine::Canvas* mainCanvas = canvas(world, "MainMenu", menuScene, 10);
    engine::GameObject* mainMenu = &mainCanvas->gameObject();
    image(world, "Background", mainMenu, fill(), engine::Color{1.0f, 1.0f, 1.0f, 1.0f},
          std::string(art::SPACE_BACKDROP));
    text(world, "Title", mainMenu, at({0.5f, 1.0f}, {0, -140}, {1000, 140}), "ZERATHON", 96,
         engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    text(world, "Subtitle", mainMenu, at({0.5f, 1.0f}, {0, -262}, {1000, 60}),
         "Survive the spiders of a strange planet", 30);
    buildTopBar(world, mainMenu, 1.0f);
    // The main menu's buttons, in reading order: two columns of three rows.
    struct Entry {
        // `name` becomes the object's name, `label` the text the player reads; the two may differ.
        const char* name;
        const char* label;
        std::function<void()> onClick;
    };
    const Entry entries[] = {
        {"Episodes", "Episodes", [menu] { menu->onEpisodeMenuClicked(); }},
        {"Survival", "Survival", [menu] { menu->onSurvivalMenuClicked(); }},
        {"Market", "Market", [menu] { menu->onMerketMenuClicked(); }},
        {"Leaderboards", "Leaderboards", [menu] { menu->onFameOfGloryMenuClicked(); }},
        {"Options", "Options", [menu] { menu->onOptionsMenuClicked(); }},
        {"Quit", "Quit", [menu] { menu->onExitMenuClicked(); }},
    };
    constexpr float COLUMN_X = 215.0f, FIRST_ROW_Y = -20.0f, ROW_STEP = 110.0f;
    int index = 0;
    for (const Entry& e : entries) {
        // Even indices go left, odd ones right, and the integer division gives the row.
        // Leaderboards has index 3: x is 215 and y is -20 - 110 * 1 = -130. Dividing after the
        // cast would give row 1.5 and break the pairs.
        const float x = index % 2 == 0 ? -COLUMN_X : COLUMN_X;
        const float y = FIRST_ROW_Y - ROW_STEP * static_cast<float>(index / 2);
        button(world, e.name, mainMenu, at({0.5f, 0.5f}, {x, y}, {400, 92}), e.label, e.onClick,
               38);
        ++index;
    }

    engine::Canvas* pauseCanvas = canvas(world, "PauseMenu", menuScene, 10);
    engine::GameObject* pauseMenu = &pauseCanvas->gameObject();
    image(world, "Dim", pauseMenu, fill(), {0.0f, 0.0f, 0.0f, 0.6f});
    text(world, "Title", pauseMenu, at({0.5f, 0.5f}, {0, 170}, {800, 100}), "Paused", 72,
         engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    button(
        world, "ReturnGame", pauseMenu, at({0.5f, 0.5f}, {0, 20}, {420, 96}), "Resume",
        [menu] { menu->onReturnGameClicked(); }, 40);
    button(
        world, "ReturnMainMenu", pauseMenu, at({0.5f, 0.5f}, {0, -100}, {420, 96}), "Main Menu",
        [menu] { menu->onReturnMainMenuClicked(); }, 40);

    menu->mainMenu = mainMenu;
    menu->pauseMenu = pauseMenu;
    return menu;
}

}  // namespace content
