/*
 * Builds the in-game display and the overlay that covers the game when it ends or the options
 * open. The builders create objects and hand their pointers to controllers: GameController gets
 * the live texts and the radar, GameOverManager the result lines, and MiniGamePanelController the
 * two panels. Control comes back through the buttons, whose closures hold plain pointers to those
 * controllers. The options panel gets just its background and title here, and buildOptionsPanel
 * fills it afterwards, so buildOverlay has to run first.
 */
#include "app/AppController.h"
#include "app/GameController.h"
#include "app/GameOverManager.h"
#include "app/MiniGamePanelController.h"
#include "app/RadarDisplay.h"
#include "content/app/AppScreens.h"
#include "content/ui/UiBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

namespace {
constexpr int OVERLAY_SORTING_ORDER = 50;  // over the display, under the popups
const engine::Color RECORD_MARK_COLOR{1.0f, 0.78f, 0.22f, 1.0f};

// One line of the results panel: a label on the left, the value on the right and, when asked,
// a record mark beside it.
engine::Text* resultLine(engine::World& world, engine::GameObject* panel, const char* name,
                         const char* label, float y, engine::Image** mark) {
    using namespace ui;
    // The object names derive from `name`: "Score" gives "ScoreLabel" for the label, "Score" for
    // the value and "ScoreHigh" for the record mark.
    text(world, std::string(name) + "Label", panel, at({0.5f, 1.0f}, {-150, y}, {300, 56}), label,
         32, engine::TextAnchor::MIDDLE_LEFT);
    engine::Text* value = text(world, name, panel, at({0.5f, 1.0f}, {170, y}, {260, 56}), "0", 34,
                               engine::TextAnchor::MIDDLE_RIGHT, ACCENT_COLOR);
    // Lines without a record, such as gold, pass null and get no mark. For the others the new
    // image is written straight into the caller's field, for example `results->scoreHigh`.
    if (mark != nullptr) {
        *mark = image(world, std::string(name) + "High", panel,
                      at({0.5f, 1.0f}, {330, y}, {40, 40}), RECORD_MARK_COLOR, "record_mark");
    }
    return value;
}
}  // namespace

// Fills the fields of `controller` as it goes, so the controller can update the texts without
// searching for them by name. The pause control is the one part that calls out, to `app`.
void buildDisplay(engine::World& world, engine::GameObject* hudCanvas, GameController& controller,
                  AppController& app) {
    using namespace ui;
    // Anchored from the top left to the top right corner, so its width follows the canvas while
    // the height stays 70.
    engine::GameObject* top = group(world, "TopBar", hudCanvas,
                                    {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {0, 70}});
    image(world, "Shade", top, fill(), {0.0f, 0.0f, 0.0f, 0.35f});
    text(world, "ScoreLabel", top, at({0.0f, 0.5f}, {90, 0}, {150, 60}), "Score", 26,
         engine::TextAnchor::MIDDLE_LEFT);
    controller.scoreText = text(world, "Score", top, at({0.0f, 0.5f}, {260, 0}, {200, 60}), "0", 32,
                                engine::TextAnchor::MIDDLE_LEFT, ACCENT_COLOR);
    image(world, "CoinIcon", top, at({0.5f, 0.5f}, {-120, 0}, {40, 40}), ACCENT_COLOR, "coin_icon");
    controller.coinText = text(world, "Gold", top, at({0.5f, 0.5f}, {-10, 0}, {160, 60}), "0", 32,
                               engine::TextAnchor::MIDDLE_LEFT);
    image(world, "CrystalIcon", top, at({0.5f, 0.5f}, {150, 0}, {40, 40}),
          {0.55f, 0.85f, 1.0f, 1.0f}, "crystal_icon");
    controller.crystalText = text(world, "Crystals", top, at({0.5f, 0.5f}, {260, 0}, {160, 60}),
                                  "0", 32, engine::TextAnchor::MIDDLE_LEFT);
    controller.timeText = text(world, "Time", top, at({1.0f, 0.5f}, {-200, 0}, {110, 60}), "00:00",
                               32, engine::TextAnchor::MIDDLE_RIGHT);
    // Pointer rays pass through the time text, so a press on it reaches whatever lies beneath.
    controller.timeText->raycastTarget = false;
    // The button's closure stores this pointer, so `app` must outlive the display.
    AppController* appController = &app;
    button(
        world, "Pause", top, at({1.0f, 0.5f}, {-70, 0}, {110, 56}), "II",
        [appController] { appController->pauseGame(); }, 32);
    controller.radar = &image(world, "Radar", hudCanvas, at({1.0f, 1.0f}, {-110, -170}, {180, 180}),
                              {0.1f, 0.3f, 0.2f, 0.45f}, "radar")
                            ->gameObject();
    // The radar covers 180 by 180 units of the playing area; without this it would take the
    // presses made there.
    controller.radar->getComponent<engine::Image>()->raycastTarget = false;
    // The component sits on the small radar square, but its edge layer is a separate group filling
    // the whole canvas, since the arrows run along the display's borders and not the radar's.
    auto* radar = controller.radar->addComponent<RadarDisplay>();
    // The arrows toward the nests out of sight, along the display's edges.
    radar->edgeLayer =
        group(world, "EdgeArrows", hudCanvas, fill())->getComponent<engine::RectTransform>();
}

MiniGamePanelController* buildOverlay(engine::World& world, engine::GameObject* parent,
                                      GameOverManager*& results) {
    using namespace ui;
    engine::Canvas* overlayCanvas = canvas(world, "MiniGamePanel", parent, OVERLAY_SORTING_ORDER);
    engine::GameObject* overlay = &overlayCanvas->gameObject();
    auto* panels = overlay->addComponent<MiniGamePanelController>();
    // The results and the options dim the game behind them and take every pointer, so that no
    // joystick or button of the display shows through or answers under them.
    image(world, "Dim", overlay, fill(), {0.0f, 0.0f, 0.0f, 0.6f});

    // Both panels use the same centred 820 by 640 area, so they are to be shown one at a time.
    // Neither is hidden in this function.
    engine::GameObject* gameOver =
        &image(world, "GameOverPanel", overlay, at({0.5f, 0.5f}, {0, 0}, {820, 640}), PANEL_COLOR)
             ->gameObject();
    results = gameOver->addComponent<GameOverManager>();
    text(world, "Title", gameOver, at({0.5f, 1.0f}, {0, -60}, {700, 80}), "Game Over", 56,
         engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    // The lines go down in steps of 55 from -140 to -415; a further line needs the same step and
    // has to stay clear of the buttons at the bottom.
    results->scoreText = resultLine(world, gameOver, "Score", "Score", -140, &results->scoreHigh);
    results->goldText = resultLine(world, gameOver, "Gold", "Gold", -195, nullptr);
    results->crystalText = resultLine(world, gameOver, "Crystals", "Crystals", -250, nullptr);
    results->timeText = resultLine(world, gameOver, "Time", "Time", -305, &results->timeHigh);
    results->numOfKillsText =
        resultLine(world, gameOver, "Kills", "Kills", -360, &results->killsHigh);
    results->accuracyText = resultLine(world, gameOver, "Accuracy", "Accuracy", -415, nullptr);
    results->rewardAudio = gameOver->addComponent<engine::AudioSource>();
    // The closures copy this pointer. Capturing `results` by reference would tie them to the
    // caller's variable, which may be gone by the time of a click.
    GameOverManager* manager = results;
    button(
        world, "Continue", gameOver, at({0.5f, 0.0f}, {-190, 60}, {340, 84}), "Continue",
        [manager] { manager->openMainMenu(); }, 36);
    button(
        world, "PlayAgain", gameOver, at({0.5f, 0.0f}, {190, 60}, {340, 84}), "Play again",
        [manager] { manager->playAgain(); }, 36);

    engine::GameObject* options =
        &image(world, "OptionsPanel", overlay, at({0.5f, 0.5f}, {0, 0}, {820, 640}), PANEL_COLOR)
             ->gameObject();
    text(world, "Title", options, at({0.5f, 1.0f}, {0, -60}, {700, 80}), "Options", 56,
         engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);

    // The overlay object carries both the canvas and this controller, so switching
    // `miniPanelCanvas` off also switches off the dim and both panels.
    panels->miniPanelCanvas = overlay;
    panels->gameOverPanel = gameOver;
    panels->optionsPanel = options;
    return panels;
}

}  // namespace content
