#pragma once
// Runs one game at a time, from its set-up to its end: the running game's counters and their
// display, the survivor's and the playfield's reset, the scenario, and folding the results
// into the profile. Enemies, shots and pickups report through it; the game-wide speed and the
// survivor's weapon are set through it.

#include <memory>
#include <string>

#include "engine/World.h"
#include "progress/GameLevel.h"
#include "progress/WeaponType.h"
#include "scenarios/ScenarioHost.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class CollectableCreator;
class GameOverManager;
class GameScenario;
class GroundTextureLoader;
class MiniGamePanelController;
class OnlineManager;
class Weapon;

class GameController : public engine::ComponentT<GameController>, public ScenarioHost {
  public:
    static inline GameController* Instance = nullptr;

    // --- Scene references ---
    engine::Text* scoreText = nullptr;     // score of the running game on the display
    engine::Text* coinText = nullptr;      // gold of the running game
    engine::Text* crystalText = nullptr;   // crystals of the running game
    engine::Text* timeText = nullptr;      // the game's time, mm:ss; stops when it finishes
    engine::GameObject* game = nullptr;    // the playfield root: parent of what a game creates
    engine::GameObject* player = nullptr;  // the survivor
    engine::GameObject* radar = nullptr;   // the in-game radar display
    MiniGamePanelController* miniGamePanelController = nullptr;
    GameOverManager* gameOverManager = nullptr;
    GroundTextureLoader* groundTextureLoader = nullptr;
    engine::Image* weaponImage = nullptr;              // icon of the weapon in use
    OnlineManager* onlineManager = nullptr;            // found at creation
    CollectableCreator* collectableCreator = nullptr;  // found at creation

    // --- The running game ---
    float gameSpeed = 1.0f;       // game-wide speed factor
    int score = 0;                // points
    float gameStartTime = 0.0f;   // engine time (scaled seconds) when the game was set up
    float gameFinishTime = 0.0f;  // engine time when the game finished
    int numOfKills = 0;           // enemies and nests killed
    int numOfGold = 0;            // gold collected
    int numOfCrystal = 0;         // crystals collected
    int numOfHits = 0;            // shots that hit something
    int numOfShots = 0;           // shots fired
    progress::GameLevel currentGameLevel = progress::GameLevel::SURVIVAL;
    int currentGameLevelPart = 0;  // mission within the level; 0 in survival

    // The scenario of the running game; ended when the game finishes or is left, dropped when
    // the next game makes its own.
    std::shared_ptr<GameScenario> scenario;

    // --- Hooks ---
    void awake() override;
    void onDestroy() override;
    void update() override;  // writes score, gold and crystals on the display

    // --- Set-up and end ---
    void initializeSurvivalGame();
    void initializeEpisodeGame(progress::GameLevel level, int part);
    void initializeGame(std::shared_ptr<GameScenario> gameScenario);
    void initializeGameController();
    void finishGame() override;
    void submitGameResult();
    void clearGameField();
    bool isGameInPlayMode() const override;
    engine::Component& routineOwner() override { return *this; }
    int getNumOfGold() const override { return numOfGold; }
    int getNumOfCrystal() const override { return numOfCrystal; }
    void openWeaponPanel(progress::WeaponType weaponType) override;

    // --- Reports from the playfield ---
    void addScore(int point) override;
    void addGold() { numOfGold += 1; }
    void addGold(int nGold) override { numOfGold += nGold; }
    void addCrystal() { numOfCrystal += 1; }
    void addCrystal(int nCrystal) override { numOfCrystal += nCrystal; }
    void addShot() override { numOfShots += 1; }
    void addHit() override { numOfHits += 1; }

    // --- Other services ---
    // Drops collectables around (center.x, 0.7, center.z) under the playfield, with
    // `predefinedWeapon` as the ammo box this drop must contain (NONE for none).
    void createCoins(int numberOfCoins, engine::Vector3 centerOfCreation,
                     progress::WeaponType predefinedWeapon = progress::WeaponType::NONE) override;
    float getGameSpeed() const override { return gameSpeed; }
    void setSpeed(float speed) override;
    void setRadar(bool isOn);
    void setWeapon(std::shared_ptr<Weapon> weapon) override;
    progress::WeaponType getActiveWeaponType() const override;
    void updateAmmoWeaponImage(const std::string& weaponSprite) override;
};
