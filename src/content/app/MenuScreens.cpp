#include "app/AppController.h"
#include "app/MenuController.h"
#include "art/ArtNames.h"
#include "content/app/AppScreens.h"
#include "content/ui/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content {

MenuController* buildMenus(engine::World& world, engine::GameObject* menuScene) {
    using namespace ui;
    auto* menu = menuScene->addComponent<MenuController>();

    engine::Canvas* mainCanvas = canvas(world, "MainMenu", menuScene, 10);
    engine::GameObject* mainMenu = &mainCanvas->gameObject();
    image(world, "Background", mainMenu, fill(), engine::Color{1.0f, 1.0f, 1.0f, 1.0f},
          std::string(art::SPACE_BACKDROP));
    text(world, "Title", mainMenu, at({0.5f, 1.0f}, {0, -140}, {1000, 140}), "ZERATHON", 96,
         engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    text(world, "Subtitle", mainMenu, at({0.5f, 1.0f}, {0, -262}, {1000, 60}),
         "Survive the spiders of a strange planet", 30);
    button(
        world, "Survival", mainMenu, at({0.5f, 0.5f}, {0, -50}, {420, 96}), "Survival",
        [menu] { menu->onSurvivalMenuClicked(); }, 40);
    button(
        world, "Options", mainMenu, at({0.5f, 0.5f}, {0, -160}, {420, 96}), "Options",
        [menu] { menu->onOptionsMenuClicked(); }, 40);
    button(
        world, "Quit", mainMenu, at({0.5f, 0.5f}, {0, -270}, {420, 96}), "Quit",
        [menu] { menu->onExitMenuClicked(); }, 40);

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
