/*
 * Finds the reports by tag; null when the object or its component is missing.
 */
#include "core/GameReports.h"

#include "engine/World.h"

GameReports* GameReports::find(engine::World& world) {
    engine::GameObject* found = world.findWithTag("GameController");
    return found != nullptr ? found->getComponent<GameReports>() : nullptr;
}
