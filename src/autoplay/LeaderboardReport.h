#pragma once
// The desktop's leaderboards as one JSON object, for `zerathon --leaderboards`:
//   {"highScore":[...],"maxKill":[...],"maxTime":[...]}
// each a list of {"player","value","rank"} lines, best first: the top ten, then the local
// player's own line when it is below them. Values are as submitted (the time in
// milliseconds).

#include <filesystem>
#include <string>

namespace autoplay {

// The boards of the score database in `scoresDirectory`, seen by the local account; `error`
// says why they could not be read, if so.
std::string leaderboardsJson(const std::filesystem::path& scoresDirectory, std::string& error);

}  // namespace autoplay
