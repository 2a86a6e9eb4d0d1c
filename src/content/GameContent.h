#pragma once
// The whole scene of the game, built by code as a scene file would hold it: the application
// controller's object, the popup service, the menu scene, the game scene with the playfield,
// survivor, camera and display, and the overlay panels.
//
// Objects are built inactive, their references set, then activated in a fixed order, so that
// every component's creation step sees its scene references as a loaded scene would.

#include "content/player/SurvivorContent.h"
#include "engine/World.h"

class AdsPanelManager;
class AppController;
class EpisodeMenuController;
class DesktopSettingsController;
class GameController;
class GameOverManager;
class LeaderboardsController;
class LevelResourceManager;
class MarketController;
class MenuController;
class MiniGamePanelController;
class OptionsManager;
class PopupMessageManager;
class ScreenStack;
class WeaponsPanelController;

namespace content {

struct GameContent {
    engine::GameObject* appObject = nullptr;  // tagged "AppController"
    AppController* app = nullptr;
    ScreenStack* screens = nullptr;  // every open screen and panel, on the application's object
    PopupMessageManager* popups = nullptr;
    AdsPanelManager* adsPanel = nullptr;  // the rewarded videos' offer window
    engine::GameObject* menuScene = nullptr;
    MenuController* menu = nullptr;
    MarketController* market = nullptr;               // inside the menu scene
    WeaponsPanelController* weaponsPanel = nullptr;  // outside both scenes
    LeaderboardsController* leaderboards = nullptr;
    EpisodeMenuController* episodeMenu = nullptr;  // the episode map and its mission board
    engine::GameObject* gameScene = nullptr;
    GameController* gameController = nullptr;
    engine::GameObject* playfield = nullptr;  // the game's root, parent of what a game creates
    engine::GameObject* player = nullptr;     // the survivor
    SurvivorParts survivor;                   // the survivor's components, camera and controls
    MiniGamePanelController* panels = nullptr;
    GameOverManager* results = nullptr;
    DesktopSettingsController* settings = nullptr;  // the desktop settings, on the app's object
    OptionsManager* options = nullptr;           // on the overlay's options panel
    engine::GameObject* soundtrack = nullptr;    // the music's source, under the application
    LevelResourceManager* resources = nullptr;
};

GameContent buildGame(engine::World& world);

}  // namespace content
