/*
 * Assembles the whole scene in one pass and returns pointers to its parts. Each root is created
 * inactive and filled by its builders, and later builders take what earlier ones left in the
 * GameContent, so their order follows those dependencies. The second half links the parts that
 * need each other, such as controller, survivor, radar and panels, and only then are the roots
 * activated, the application's object first.
 */
#include "content/GameContent.h"

#include "ads/AdsPanelManager.h"
#include "ads/ExtraCrystalOffer.h"
#include "app/AppController.h"
#include "app/DesktopSettingsController.h"
#include "app/GameController.h"
#include "app/GameOverManager.h"
#include "app/MenuController.h"
#include "app/MiniGamePanelController.h"
#include "app/PopupMessageManager.h"
#include "app/RadarDisplay.h"
#include "app/ScreenStack.h"
#include "art/ArtNames.h"
#include "content/app/AppScreens.h"
#include "content/collectables/CollectableContent.h"
#include "content/enemies/EnemyContent.h"
#include "content/map/MapContent.h"
#include "content/market/MarketContent.h"
#include "content/player/SurvivorContent.h"
#include "content/scenarios/LevelCatalogue.h"
#include "content/scenarios/TutorialPanels.h"
#include "content/ui/UiBuilder.h"
#include "engine/navigation/Navigation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "map/GroundTextureLoader.h"
#include "market/UpPanelController.h"
#include "progress/Campaign.h"
#include "progress/OnlineManager.h"
#include "scenarios/LevelResourceManager.h"

namespace content {

namespace {

// The battlefield's ground: the walkable area and the outer nests' ground with a margin, under
// one of the ground textures, picked anew for every game.
void buildGround(engine::World& world, engine::GameObject* gameScene, GameController& controller) {
    engine::GameObject* ground = world.createObject("Ground", gameScene);
    ground->transform().setPosition({82.0f, 0.0f, 0.0f});
    ground->transform().setLocalScale({240.0f, 1.0f, 240.0f});
    ground->addComponent<engine::MeshRenderer>(
        std::string(art::GROUND),
        engine::Material({1.0f, 1.0f, 1.0f, 1.0f}, std::string(art::GROUND_DESERT)));
    // The desert texture, already on the material, is one of the four candidates, so it can be
    // picked too.
    auto* loader = ground->addComponent<GroundTextureLoader>();
    for (const std::string_view texture :
         {art::GROUND_DESERT, art::GROUND_ROCK, art::GROUND_MOSS, art::GROUND_ASH}) {
        loader->textures.emplace_back(texture);
    }
    controller.groundTextureLoader = loader;
}

constexpr int DISPLAY_SORTING_ORDER = 0;

// What is added below the root stays asleep until buildGame activates it, so references can still
// be set after addComponent.
engine::GameObject* inactiveRoot(engine::World& world, const char* name) {
    engine::GameObject* root = world.createObject(name);
    root->setActive(false);
    return root;
}

// The top bars' plus sign offers the extra crystal: lit while a video is ready, pressed it opens
// the offer window.
void offerCrystalsOnTopBars(engine::GameObject& scene, AdsPanelManager& ads) {
    std::vector<UpPanelController*> bars;
    // The menu scene is still inactive at this point, so the search is told to include inactive
    // objects.
    scene.getComponentsInChildren(bars, true);
    for (UpPanelController* bar : bars) {
        // The callbacks hold a reference to ads, so the panel must live as long as the bars do.
        bar->isAdsReady = [&ads] { return ads.isAdsReady(); };
        // A bar without the plus image still gets the readiness check, only no button.
        if (bar->crystalPlusImageGraphic == nullptr) continue;
        auto* button = bar->crystalPlusImageGraphic->gameObject().addComponent<engine::Button>();
        button->onClick.addListener([&ads] { ads::ExtraCrystalOffer::open(ads); });
    }
}

}  // namespace

GameContent buildGame(engine::World& world) {
    GameContent c;
    GameLevelDescription::setCatalogue(levelCatalogue());
    // Every episode of the catalogue can be entered from the map.
    progress::setLastActiveGameLevel(progress::GameLevel::EPISODE10);

    c.appObject = inactiveRoot(world, "AppController");
    c.appObject->setTag("AppController");
    // First, so that every screen finds the stack from its creation step on.
    c.screens = c.appObject->addComponent<ScreenStack>();
    c.app = c.appObject->addComponent<AppController>();
    c.appObject->addComponent<OnlineManager>();
    c.adsPanel = buildAds(world, c.appObject);

    engine::GameObject* popupRoot = inactiveRoot(world, "Popups");
    c.popups = buildPopups(world, popupRoot);

    c.menuScene = inactiveRoot(world, "MenuScene");
    c.menu = buildMenus(world, c.menuScene);
    c.market = buildMarket(world, c.menuScene);
    // Wires only the bars already under the menu scene, so it has to follow the builders whose
    // screens have one; a bar added later would get neither the check nor the button.
    offerCrystalsOnTopBars(*c.menuScene, *c.adsPanel);
    c.leaderboards = buildLeaderboards(world, c.menuScene);
    c.menu->leaderboards = c.leaderboards;
    c.episodeMenu = buildEpisodeMap(world, c.menuScene);

    c.gameScene = inactiveRoot(world, "GameScene");
    engine::GameObject* controllerObject = world.createObject("GameController", c.gameScene);
    controllerObject->setTag("GameController");
    c.gameController = controllerObject->addComponent<GameController>();
    // The enemy and tutorial builders below take this manager, so it must exist first.
    c.resources = controllerObject->addComponent<LevelResourceManager>();
    buildCollectables(world, controllerObject);
    buildEnemyTemplates(world, *c.resources);
    buildTutorialPanels(world, *c.resources);
    world.system<engine::Navigation>().buildNavMesh(playfieldNavigation());
    buildWeaponRegistry(world, c.gameScene);
    buildGround(world, c.gameScene, *c.gameController);
    c.playfield = world.createObject("Game", c.gameScene);
    engine::Canvas* hud = ui::canvas(world, "Display", c.gameScene, DISPLAY_SORTING_ORDER);
    buildDisplay(world, &hud->gameObject(), *c.gameController, *c.app);
    // buildSurvivor takes both the playfield and the display, so both are created before it.
    c.survivor = buildSurvivor(world, c.playfield, &hud->gameObject());
    c.player = c.survivor.survivor;
    addAttackSlots(world, c.player);
    // The camera becomes a direct child of the game scene, a sibling of the playfield and not one
    // of the objects under it.
    c.survivor.camera->setParent(c.gameScene);
    c.gameController->weaponImage = c.survivor.weaponImage;

    // The overlay sits outside both scenes: the options panel opens over the main menu too.
    engine::GameObject* overlayRoot = inactiveRoot(world, "Overlay");
    // c.results is null until this call, which fills it in beside the returned panels; the wiring
    // below dereferences both.
    c.panels = buildOverlay(world, overlayRoot, c.results);
    // A won mission opens the weapons panel over the game: it too is outside both scenes.
    engine::GameObject* weaponsRoot = inactiveRoot(world, "WeaponsPanel");
    c.weaponsPanel = buildWeaponsPanel(world, weaponsRoot);
    c.soundtrack = buildSoundtrack(world, c.appObject);
    c.options =
        buildOptionsPanel(world, c.panels->optionsPanel, *c.panels, c.soundtrack, c.gameScene);
    c.settings = c.appObject->addComponent<DesktopSettingsController>();
    c.settings->referenceResolution = ui::REFERENCE_RESOLUTION;
    buildDesktopPages(world, c.panels->miniPanelCanvas, c.panels->optionsPanel, *c.settings);

    c.gameController->game = c.playfield;
    // The controller's radar object must be set by now, as it is read without a null check; only
    // its RadarDisplay component is optional here.
    if (auto* radar = c.gameController->radar->getComponent<RadarDisplay>()) {
        radar->playfield = c.playfield;
        radar->survivor = c.player;
        radar->camera = c.survivor.camera->getComponent<engine::Camera>();
        // The list starts as the survivor's corner widgets and ends with the radar's own
        // rectangle; assigning after the push_back would lose that last entry.
        radar->keepClearOf = c.survivor.cornerWidgets;
        radar->keepClearOf.push_back(radar->gameObject().getComponent<engine::RectTransform>());
    }
    c.gameController->player = c.player;
    c.gameController->miniGamePanelController = c.panels;
    c.gameController->gameOverManager = c.results;
    c.results->adsPanel = c.adsPanel;
    // The application's object is still inactive while these references are set. It is the first
    // to be activated below, so a reference added here later must also come before that.
    c.app->menuScene = c.menuScene;
    c.app->gameScene = c.gameScene;
    c.app->popupManager = c.popups;
    c.app->gameController = c.gameController;
    c.app->menuController = c.menu;
    c.app->miniGamePanelController = c.panels;
    c.app->marketController = c.market;
    c.app->weaponPanelController = c.weaponsPanel;
    c.app->episodeMenuController = c.episodeMenu;

    // As a loaded scene: every object wakes with its references set.
    c.appObject->setActive(true);
    // The popups wake after the application and before the scenes, the overlay and the weapons
    // panel last; moving a line changes what a waking component finds already awake.
    popupRoot->setActive(true);
    c.menuScene->setActive(true);
    c.gameScene->setActive(true);
    overlayRoot->setActive(true);
    weaponsRoot->setActive(true);
    return c;
}

}  // namespace content
