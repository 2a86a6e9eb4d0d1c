#pragma once
// The leaderboards screen: for each of the three boards its top ten and the player's own line,
// even below the top ten, the player's line highlighted, times as mm:ss. Opens only while
// signed in; otherwise the player is told and a new sign-in is asked for.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/World.h"
#include "engine/ui/Color.h"
#include "platform/services/GameServices.h"

namespace engine {
class Text;
}

class LeaderboardsController : public engine::ComponentT<LeaderboardsController> {
  public:
    static constexpr int TOP_COUNT = 10;
    static constexpr int LINE_COUNT = TOP_COUNT + 1;  // the top and the player below it

    // One board's column on the screen.
    struct BoardView {
        std::string_view board;             // the board's identifier
        std::vector<engine::Text*> lines;   // LINE_COUNT texts, top down: rank and name
        std::vector<engine::Text*> values;  // beside each line: its value
    };

    // One written line of a board.
    struct Line {
        std::string text;     // rank and name, or a note in place of the lines
        std::string value;    // as formatValue writes it; empty beside a note
        bool player = false;  // the signed-in player's own line
    };

    // ---- scene references ----
    engine::GameObject* screen = nullptr;
    std::array<BoardView, 3> boards;
    engine::Color lineColor;    // everyone else's lines
    engine::Color playerColor;  // the player's line

    // The main menu's leaderboards button: the screen while signed in, otherwise the
    // not-logged-in popup (and a new sign-in attempt).
    void showLeaderBoards();
    void closeLeaderBoards();  // the screen's close button and way back

    // A board's value as the screen writes it: times (milliseconds) as mm:ss, the rest as
    // plain numbers.
    static std::string formatValue(std::string_view board, std::int64_t value);
    // The lines of a page: the top, then the player's own line when it is not among them.
    static std::vector<Line> linesOf(std::string_view board,
                                     const platform::services::LeaderboardPage& page);

  private:
    void load(BoardView& view);
    void fill(BoardView& view, const std::vector<Line>& lines);
};
