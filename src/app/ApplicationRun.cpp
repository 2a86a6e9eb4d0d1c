#include "app/ApplicationRun.h"

#include "app/AppController.h"
#include "app/GameController.h"
#include "app/PopupMessageManager.h"
#include "app/ScreenStack.h"
#include "collectables/CollectableDecider.h"
#include "core/GameReports.h"
#include "core/PopupService.h"
#include "engine/Application.h"
#include "player/WeaponDefinition.h"
#include "progress/GameData.h"
#include "progress/OnlineManager.h"
#include "scenarios/LevelResourceManager.h"

void startNewApplicationRun(const std::filesystem::path& dataDirectory) {
    engine::Application::setDataDirectoryOverride(dataDirectory);
    engine::Application::resetQuit();
    progress::GameData::loadedGame.reset();
    CollectableDecider::startNewRun();
    // Each is cleared when its object goes; a run that ended without its scene torn down (a
    // failed test) must not leak them into the next one.
    AppController::Instance = nullptr;
    GameController::Instance = nullptr;
    PopupMessageManager::Instance = nullptr;
    ScreenStack::Instance = nullptr;
    OnlineManager::Instance = nullptr;
    LevelResourceManager::Instance = nullptr;
    WeaponDefinition::Instance = nullptr;
    GameReports::Instance = nullptr;
    PopupService::Instance = nullptr;
}
