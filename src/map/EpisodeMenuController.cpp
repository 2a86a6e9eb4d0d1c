/*
 * Opens and closes the episode map and the square mission board over it, builds the board's
 * buttons from templates and moves a keyboard highlight among them. Choosing an episode clears the
 * old board, builds one from the saved level scores and shows it; choosing a mission closes both
 * screens and then starts it. boardButtons_, boardSize_ and focus_ describe the current board
 * together, and destroyMenuComponents resets them together. A saved game must be loaded before a
 * board is opened, because scores and progress are read from it.
 */
#include "map/EpisodeMenuController.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "map/EpisodePanelController.h"
#include "map/EpisodePartButtonController.h"
#include "map/SpaceShipAnimation.h"
#include "progress/GameData.h"

// When content has not wired showScreen, the object is merely activated and onBack is dropped, so
// closing is then left to direct calls.
void EpisodeMenuController::show(engine::GameObject* screen, std::function<void()> onBack) {
    if (screen == nullptr) return;
    if (showScreen) {
        showScreen(screen, std::move(onBack));
    } else {
        screen->setActive(true);
    }
}

void EpisodeMenuController::hide(engine::GameObject* screen) {
    if (screen == nullptr) return;
    if (hideScreen) {
        hideScreen(screen);
    } else {
        screen->setActive(false);
    }
}

void EpisodeMenuController::openEpisodesMenu() {
    // Going back from the map closes it, back to the screen it was opened over.
    show(episodesView, [this] { onEpisodeCloseClicked(); });
    if (spaceShipAnim != nullptr) spaceShipAnim->updateEpisodeState();
    // Each opening returns the panel to the ship's page, wherever the player had scrolled it
    // before.
    if (episodePanelController != nullptr) episodePanelController->moveToCurrentPage();
}

void EpisodeMenuController::onEpisodeClicked(progress::GameLevel level) {
    openEpisodePartsMenu(level);
}

void EpisodeMenuController::openEpisodePartsMenu(progress::GameLevel level) {
    // The old rows must go first, or the new board would be built among them.
    destroyMenuComponents();
    if (episodePartHeader != nullptr) {
        // The number shown is the enum's own value, so renumbering GameLevel would change the
        // header.
        episodePartHeader->text = "Episode " + std::to_string(static_cast<int>(level)) + " : " +
                                  (levelName ? levelName(level) : std::string());
    }
    const auto levelScores = progress::GameData::loadedGame->achievements->getLevelScores(level);
    // The side is the square root rounded down: 9 scores make a 3 by 3 board, and 10 would as
    // well, leaving the last one out.
    const int n = static_cast<int>(std::sqrt(static_cast<double>(levelScores.size())));
    createNxNBoard(levelScores, n);
    // Going back from the board leaves the map open.
    show(episodePartsView, [this] { closeEpisodePartsMenu(); });
}

// Places rows and cells by hand around the layout's centre, using the cell template's size.
// levelScores must hold at least n * n entries. With n = 0 no button is made and the focus ends at
// -1.
void EpisodeMenuController::createNxNBoard(const std::vector<progress::LevelBestScore>& levelScores,
                                           int n) {
    if (verticalLayout == nullptr || horizontalContainerTemplate == nullptr ||
        episodePartButtonContainerTemplate == nullptr || partButtonTemplate == nullptr) {
        return;
    }
    boardButtons_.clear();
    boardSize_ = n;
    const auto sizeOf = [](const engine::GameObject* object) {
        const auto* rect = object->getComponent<engine::RectTransform>();
        return rect != nullptr ? rect->sizeDelta() : engine::Vector2{0.0f};
    };
    const engine::Vector2 cellSize = sizeOf(episodePartButtonContainerTemplate);
    // Half the span in cells: for n = 3 it is 1, so rows sit at +1, 0 and -1 cell heights, the
    // first on top; for n = 4 it is 1.5, giving 1.5, 0.5, -0.5 and -1.5.
    const float middle = static_cast<float>(n - 1) / 2.0f;
    for (int r = 0; r < n; ++r) {
        engine::GameObject* row = world().instantiate(*horizontalContainerTemplate, verticalLayout);
        if (auto* rect = row->getComponent<engine::RectTransform>()) {
            rect->setSizeDelta({cellSize.x * static_cast<float>(n), cellSize.y});
            rect->setAnchoredPosition({0.0f, (middle - static_cast<float>(r)) * cellSize.y});
        }
        for (int c = 0; c < n; ++c) {
            const progress::LevelBestScore& s = levelScores[static_cast<size_t>(r * n + c)];
            engine::GameObject* cell = world().instantiate(*episodePartButtonContainerTemplate, row);
            if (auto* rect = cell->getComponent<engine::RectTransform>())
                rect->setAnchoredPosition({(static_cast<float>(c) - middle) * cellSize.x, 0.0f});
            engine::GameObject* buttonObject = world().instantiate(*partButtonTemplate, cell);
            if (auto* rect = buttonObject->getComponent<engine::RectTransform>())
                rect->setAnchoredPosition({0.0f, 0.0f});  // centred in its cell
            auto* controller = buttonObject->getComponent<EpisodePartButtonController>();
            if (controller == nullptr) continue;
            // References already set in the template are kept; only missing ones are looked up.
            if (controller->button == nullptr)
                controller->button = buttonObject->getComponentInChildren<engine::Button>(true);
            if (controller->buttonText == nullptr)
                controller->buttonText = buttonObject->getComponentInChildren<engine::Text>(true);
            controller->initialize(s);
            if (controller->button != nullptr) {
                // Copied out because s refers into the caller's vector, which may be gone when the
                // button is clicked.
                const progress::GameLevel level = s.level;
                const int part = s.levelPart;
                controller->button->onClick.addListener(
                    [this, level, part] { onEpisodePartClicked(level, part); });
                // moveFocus reads a position in this list as row * n + column, which holds only
                // while every cell adds its button.
                boardButtons_.push_back(controller->button);
            }
        }
    }
    // The keyboard starts on the mission to play next, or the first one that can be pressed.
    const auto& achievements = *progress::GameData::loadedGame->achievements;
    int first = -1;
    for (int i = 0; i < static_cast<int>(boardButtons_.size()); ++i) {
        if (!boardButtons_[static_cast<size_t>(i)]->interactable) continue;
        const auto* b = boardButtons_[static_cast<size_t>(i)]
                            ->gameObject()
                            .getComponentInParent<EpisodePartButtonController>();
        // The first enabled button is taken as a fallback and replaced if the mission to play next
        // turns up later; with none enabled, first stays -1 and the highlight is hidden.
        if (first < 0 || (b->level == achievements.level && b->levelPart == achievements.levelPart))
            first = i;
    }
    setFocus(first);
}

// Both arguments are copies, so they stay valid although the close discards the board whose button
// was just clicked.
void EpisodeMenuController::onEpisodePartClicked(progress::GameLevel level, int part) {
    onEpisodeCloseClicked();
    if (startEpisodeGame) startEpisodeGame(level, part);
}

void EpisodeMenuController::onEpisodeCloseClicked() {
    hide(episodePartsView);
    hide(episodesView);
    destroyMenuComponents();
}

void EpisodeMenuController::closeEpisodePartsMenu() {
    hide(episodePartsView);
    destroyMenuComponents();
}

void EpisodeMenuController::destroyMenuComponents() {
    // The highlight may be a child of a mission button; this moves it back under this object
    // before the rows go, or it would be destroyed with them.
    setFocus(-1);
    boardButtons_.clear();
    boardSize_ = 0;
    if (verticalLayout == nullptr) return;
    // Detached at once, so that a board built in the same frame does not meet the old rows.
    std::vector<engine::GameObject*> rows;
    // The pointers are collected first because detaching a row changes the list of children being
    // walked.
    for (const auto& child : verticalLayout->children())
        rows.push_back(child.get());
    for (engine::GameObject* row : rows) {
        row->setActive(false);
        row->setParent(nullptr);
        world().destroy(row);
    }
}

// The index is kept even without a focusFrame, so the keyboard still works when no highlight is
// set.
void EpisodeMenuController::setFocus(int index) {
    focus_ = index;
    if (focusFrame == nullptr) return;
    if (index < 0 || index >= static_cast<int>(boardButtons_.size())) {
        focusFrame->setParent(&gameObject(), false);
        focusFrame->setActive(false);
        return;
    }
    focusFrame->setParent(&boardButtons_[static_cast<size_t>(index)]->gameObject(), false);
    if (auto* rect = focusFrame->getComponent<engine::RectTransform>())
        rect->setAnchoredPosition({0.0f, 0.0f});
    focusFrame->setActive(true);
}

// On a 3 by 3 board focus 4 is column 1, row 1; a step right tries 5, and if that is disabled the
// next column lies outside, so the focus stays. At least one step must be non-zero, as the loop
// ends only at an enabled button or past the edge.
void EpisodeMenuController::moveFocus(int columns, int rows) {
    if (focus_ < 0 || boardSize_ <= 0) return;
    int column = focus_ % boardSize_, row = focus_ / boardSize_;
    while (true) {
        column += columns;
        row += rows;
        if (column < 0 || row < 0 || column >= boardSize_ || row >= boardSize_) return;
        const int index = row * boardSize_ + column;
        if (index >= static_cast<int>(boardButtons_.size())) return;
        if (boardButtons_[static_cast<size_t>(index)]->interactable) {
            setFocus(index);
            return;
        }
    }
}

void EpisodeMenuController::update() {
    if (episodePartsView == nullptr || !episodePartsView->activeInHierarchy()) return;
    const auto& input = world().system<engine::Input>();
    if (input.keyPressed(engine::Key::LEFT)) moveFocus(-1, 0);
    if (input.keyPressed(engine::Key::RIGHT)) moveFocus(1, 0);
    if (input.keyPressed(engine::Key::UP)) moveFocus(0, -1);
    if (input.keyPressed(engine::Key::DOWN)) moveFocus(0, 1);
    if ((input.keyPressed(engine::Key::RETURN) || input.keyPressed(engine::Key::SPACE)) &&
        focus_ >= 0) {
        // Kept as the last action: a click can close the board and empty boardButtons_. Arrows
        // were handled before it, so it presses the newly focused button.
        boardButtons_[static_cast<size_t>(focus_)]->click();
    }
}
