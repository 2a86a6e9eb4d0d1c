#include "content/GameContent.h"

#include "app/AppController.h"
#include "app/GameController.h"
#include "app/GameOverManager.h"
#include "app/MenuController.h"
#include "app/MiniGamePanelController.h"
#include "app/PopupMessageManager.h"
#include "content/app/AppScreens.h"
#include "content/ui/UiBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "player/PlayerController.h"
#include "progress/OnlineManager.h"
#include "player/PlayerHealth.h"
#include "player/PlayerShoot.h"
#include "player/WeaponDefinition.h"
#include "scenarios/LevelResourceManager.h"

namespace content {

namespace {

constexpr int DISPLAY_SORTING_ORDER = 0;

engine::GameObject* inactiveRoot(engine::World& world, const char* name) {
    engine::GameObject* root = world.createObject(name);
    root->setActive(false);
    return root;
}

// The weapon registry with the pistol every game starts with.
void buildWeapons(engine::World& world, engine::GameObject* parent) {
    engine::GameObject* registry = world.createObject("WeaponDefinition", parent);
    auto* definition = registry->addComponent<WeaponDefinition>();
    auto pistol = std::make_shared<Weapon>();
    pistol->weaponName = "Pistol";
    pistol->weaponType = WeaponType::PISTOL;
    pistol->ammoSize = 12;
    pistol->accuracy = 85;
    pistol->damage = 20;
    pistol->fireRate = 0.35f;
    pistol->reloadTime = 2.0f;
    pistol->weaponDrawingImage = "weapon_pistol";
    definition->weaponList.push_back(pistol);
}

engine::GameObject* buildSurvivor(engine::World& world, engine::GameObject* playfield) {
    engine::GameObject* player = world.createObject("Player", playfield);
    player->setTag("Player");
    player->addComponent<PlayerController>();
    player->addComponent<PlayerShoot>();
    player->addComponent<PlayerHealth>();
    return player;
}

}  // namespace

GameContent buildGame(engine::World& world) {
    GameContent c;

    c.appObject = inactiveRoot(world, "AppController");
    c.appObject->setTag("AppController");
    c.app = c.appObject->addComponent<AppController>();
    c.appObject->addComponent<OnlineManager>();

    engine::GameObject* popupRoot = inactiveRoot(world, "Popups");
    c.popups = buildPopups(world, popupRoot);

    c.menuScene = inactiveRoot(world, "MenuScene");
    c.menu = buildMenus(world, c.menuScene);

    c.gameScene = inactiveRoot(world, "GameScene");
    engine::GameObject* controllerObject = world.createObject("GameController", c.gameScene);
    controllerObject->setTag("GameController");
    c.gameController = controllerObject->addComponent<GameController>();
    c.resources = controllerObject->addComponent<LevelResourceManager>();
    buildWeapons(world, c.gameScene);
    c.playfield = world.createObject("Game", c.gameScene);
    c.player = buildSurvivor(world, c.playfield);
    engine::GameObject* cameraObject = world.createObject("MainCamera", c.gameScene);
    cameraObject->addComponent<engine::Camera>();
    cameraObject->transform().setPosition({82.0f, 22.0f, -13.0f});
    cameraObject->transform().lookAt({82.0f, 0.0f, 0.0f});
    engine::Canvas* hud = ui::canvas(world, "Display", c.gameScene, DISPLAY_SORTING_ORDER);
    buildDisplay(world, &hud->gameObject(), *c.gameController, *c.app);

    // The overlay sits outside both scenes: the options panel opens over the main menu too.
    engine::GameObject* overlayRoot = inactiveRoot(world, "Overlay");
    c.panels = buildOverlay(world, overlayRoot, c.results);

    c.gameController->game = c.playfield;
    c.gameController->player = c.player;
    c.gameController->miniGamePanelController = c.panels;
    c.gameController->gameOverManager = c.results;
    c.app->menuScene = c.menuScene;
    c.app->gameScene = c.gameScene;
    c.app->popupManager = c.popups;
    c.app->gameController = c.gameController;
    c.app->menuController = c.menu;
    c.app->miniGamePanelController = c.panels;

    // As a loaded scene: every object wakes with its references set.
    c.appObject->setActive(true);
    popupRoot->setActive(true);
    c.menuScene->setActive(true);
    c.gameScene->setActive(true);
    overlayRoot->setActive(true);
    return c;
}

}  // namespace content
