#pragma once
// The episode map as a scene would hold it: the map's canvas with its pages, planets, routes,
// ship, finger and to-be-continued text, and the mission board's canvas with its templates.

#include "engine/World.h"

class EpisodeMenuController;

namespace content {

// The pages of the map: the lowest episode of each, from the first page up.
inline constexpr int MAP_PAGE_FIRST_EPISODES[] = {1, 4, 7, 10};

// Builds the map and the board inside `menuScene`, both closed, and the controller that opens
// them; the controller's ways into the application are wired here.
EpisodeMenuController* buildEpisodeMap(engine::World& world, engine::GameObject* menuScene);

}  // namespace content
