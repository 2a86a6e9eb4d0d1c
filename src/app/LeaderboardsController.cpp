/*
 * Opens the leaderboards screen and fills its columns from online results. showLeaderBoards checks
 * the sign-in, shows the screen and starts one load per board. Each load writes a placeholder, and
 * its callback later replaces that with the page's lines or a note. linesOf turns a page into
 * text, and fill writes it to the column.
 */
#include "app/LeaderboardsController.h"

#include <algorithm>
#include <memory>

#include "app/GameOverManager.h"
#include "app/PopupMessageManager.h"
#include "app/ScreenStack.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "progress/LeaderBoardHandler.h"
#include "progress/OnlineManager.h"

namespace {
OnlineManager* onlineManager(engine::World& world) {
    engine::GameObject* app = world.findWithTag("AppController");
    return app != nullptr ? app->getComponent<OnlineManager>() : nullptr;
}
}  // namespace

void LeaderboardsController::showLeaderBoards() {
    OnlineManager* online = onlineManager(world());
    if (online == nullptr || !online->showLeaderBoards()) {
        PopupMessageManager::Instance->showInformationMessage(
            "You are not logged in. Try again later...");
        return;
    }
    if (screen == nullptr) return;
    ScreenStack::show(screen, [this] { closeLeaderBoards(); });
    for (BoardView& view : boards)
        load(view);
}

void LeaderboardsController::closeLeaderBoards() {
    if (screen != nullptr) ScreenStack::hide(screen);
}

void LeaderboardsController::load(BoardView& view) {
    fill(view, {{"...", "", false}});
    OnlineManager* online = onlineManager(world());
    if (online == nullptr || online->leaderBoard == nullptr) return;
    // The result may arrive after this controller is gone, so the callback holds only a weak
    // reference and gives up if it cannot be locked.
    std::weak_ptr<LeaderboardsController> self = engine::sharedFrom(this);
    // Points into this controller's own boards array, so it may be used only after the lock in the
    // callback has succeeded.
    BoardView* target = &view;
    online->leaderBoard->loadBoard(
        view.board, TOP_COUNT,
        [self, target](engine::Result<platform::services::LeaderboardPage> page) {
            const auto controller = self.lock();
            if (!controller || controller->isDestroyed()) return;
            if (!page.ok()) {
                controller->fill(*target, {{"Not available", "", false}});
                return;
            }
            std::vector<Line> lines = linesOf(target->board, page.value());
            if (lines.empty()) lines.push_back({"No scores yet", "", false});
            controller->fill(*target, lines);
        });
}

void LeaderboardsController::fill(BoardView& view, const std::vector<Line>& lines) {
    const auto write = [&](engine::Text* text, const std::string& value, bool player) {
        if (text == nullptr) return;
        text->text = value;
        text->color = player ? playerColor : lineColor;
    };
    // Runs over the screen's texts, not the given lines: texts without a line are blanked, which
    // clears older rows when a single note is written, and surplus lines are ignored.
    for (std::size_t i = 0; i < view.lines.size(); ++i) {
        const bool used = i < lines.size();
        const bool player = used && lines[i].player;
        write(view.lines[i], used ? lines[i].text : std::string(), player);
        if (i < view.values.size())
            write(view.values[i], used ? lines[i].value : std::string(), player);
    }
}

std::string LeaderboardsController::formatValue(std::string_view board, std::int64_t value) {
    if (board == LeaderBoardHandler::MAX_TIME_BOARD) {
        // Whole seconds only: 125900 milliseconds become 125 seconds, written as 02:05.
        return GameOverManager::getTimeInMinute(static_cast<int>(value / 1000));
    }
    return std::to_string(value);
}

std::vector<LeaderboardsController::Line> LeaderboardsController::linesOf(
    std::string_view board, const platform::services::LeaderboardPage& page) {
    std::vector<Line> lines;
    const auto write = [&](const platform::services::LeaderboardEntry& entry, bool player) {
        lines.push_back({std::to_string(entry.rank) + ". " + entry.playerName,
                         formatValue(board, entry.value), player});
    };
    bool playerListed = false;
    for (const auto& entry : page.top) {
        if (static_cast<int>(lines.size()) == TOP_COUNT) break;
        // Both rank and name must match before an entry is taken as the player's own.
        const bool player = page.player && page.player->rank == entry.rank &&
                            page.player->playerName == entry.playerName;
        playerListed = playerListed || player;
        write(entry, player);
    }
    // A player ranked 25th follows the ten top lines as an eleventh, which is why a column has
    // LINE_COUNT texts. A player already listed is not repeated.
    if (page.player && !playerListed) write(*page.player, true);
    return lines;
}
