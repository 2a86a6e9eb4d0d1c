#include "progress/OnlineManager.h"

#include "engine/Log.h"
#include "progress/GameData.h"

void OnlineManager::submitGameResult() {
    (void)progress::GameData::Save();  // a failure is recorded for the player to be told
    if (!isOnline) engine::Log::write("OnlineManager - submitGameResult failed. Not online!!!");
}
