#pragma once
// Builders of the application's screens; GameContent puts them together.

#include "engine/World.h"

class AdsPanelManager;
class AppController;
class DesktopSettingsController;
class GameController;
class GameOverManager;
class LeaderboardsController;
class MenuController;
class MiniGamePanelController;
class OptionsManager;
class PopupMessageManager;

namespace content {

// The popup service with its modal message panel and the fading text, on its own canvas over
// everything else, under `parent`.
PopupMessageManager* buildPopups(engine::World& world, engine::GameObject* parent);

// The main menu and the pause menu inside `menuScene`; the buttons call `app` and `menu`.
MenuController* buildMenus(engine::World& world, engine::GameObject* menuScene);

// The in-game display: score, gold and crystal texts and the pause control, on `hudCanvas`.
void buildDisplay(engine::World& world, engine::GameObject* hudCanvas, GameController& controller,
                  AppController& app);

// The overlay over the game scene: the results panel and the options panel.
MiniGamePanelController* buildOverlay(engine::World& world, engine::GameObject* parent,
                                      GameOverManager*& results);

// The rewarded videos on the application's object: the ad component, the offer window and the
// local clip's screen, each window on its own canvas.
AdsPanelManager* buildAds(engine::World& world, engine::GameObject* appObject);

// The leaderboards screen under `parent`, hidden.
LeaderboardsController* buildLeaderboards(engine::World& world, engine::GameObject* parent);

// The options on the overlay's `options` panel: the sliders drive the audio sources on and under
// `audioSceneObject` (music) and `sfxSceneObject` (effects).
OptionsManager* buildOptionsPanel(engine::World& world, engine::GameObject* options,
                                  MiniGamePanelController& panels,
                                  engine::GameObject* audioSceneObject,
                                  engine::GameObject* sfxSceneObject);

// The options' desktop pages (display, interface, focus pause, services; the controls) over
// the overlay, reached from the `options` panel.
void buildDesktopPages(engine::World& world, engine::GameObject* overlay,
                       engine::GameObject* options, DesktopSettingsController& settings);

// The background music's player, under `parent`, with every track.
engine::GameObject* buildSoundtrack(engine::World& world, engine::GameObject* parent);

}  // namespace content
