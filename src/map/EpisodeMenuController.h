#pragma once
// The episode map and its mission board: opening the map, opening an episode's board (a square
// grid of mission buttons coloured and enabled by the progress), starting a mission from it and
// closing both. The board is played with a finger, the mouse, or the arrow keys and Enter (the
// gamepad's d-pad and A go through the frontend's focus of enabled buttons).
//
// The map does not reach the application: content wires what it needs of it below.

#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"
#include "progress/GameLevel.h"
#include "progress/LevelBestScore.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class EpisodePanelController;
class SpaceShipAnimation;

class EpisodeMenuController : public engine::ComponentT<EpisodeMenuController> {
  public:
    // --- What the map needs of the application, wired by content ---
    std::function<void(progress::GameLevel, int)> startEpisodeGame;  // starts a mission
    std::function<std::string(progress::GameLevel)> levelName;       // "Warming Up"
    // Opens a screen on top with its way back, and closes it (the application's screen stack).
    std::function<void(engine::GameObject*, std::function<void()>)> showScreen;
    std::function<void(engine::GameObject*)> hideScreen;

    // --- Scene references ---
    engine::GameObject* episodesView = nullptr;     // the map
    engine::GameObject* episodePartsView = nullptr;  // the mission board
    SpaceShipAnimation* spaceShipAnim = nullptr;
    EpisodePanelController* episodePanelController = nullptr;
    engine::GameObject* verticalLayout = nullptr;  // holds the board's rows
    engine::GameObject* horizontalContainerTemplate = nullptr;         // a row
    engine::GameObject* episodePartButtonContainerTemplate = nullptr;  // a cell
    engine::GameObject* partButtonTemplate = nullptr;  // with an EpisodePartButtonController
    engine::Text* episodePartHeader = nullptr;
    // The keyboard's highlight, moved onto the focused mission button.
    engine::GameObject* focusFrame = nullptr;

    void update() override;  // the keyboard on the open board

    void openEpisodesMenu();
    void onEpisodeClicked(progress::GameLevel level);
    void openEpisodePartsMenu(progress::GameLevel level);
    // n rows of n buttons for the first n × n records.
    void createNxNBoard(const std::vector<progress::LevelBestScore>& levelScores, int n);
    void onEpisodePartClicked(progress::GameLevel level, int part);
    void onEpisodeCloseClicked();  // closes the board and the map
    void closeEpisodePartsMenu();  // closes the board only, back on the map
    void destroyMenuComponents();

    // The board's buttons, row by row, and the one the keyboard focuses (-1: none).
    const std::vector<engine::Button*>& boardButtons() const { return boardButtons_; }
    int focusedButton() const { return focus_; }

  private:
    void show(engine::GameObject* screen, std::function<void()> onBack);
    void hide(engine::GameObject* screen);
    // Moves the focus by (columns, rows) to the nearest enabled button that way.
    void moveFocus(int columns, int rows);
    void setFocus(int index);

    std::vector<engine::Button*> boardButtons_;
    int boardSize_ = 0;
    int focus_ = -1;
};
