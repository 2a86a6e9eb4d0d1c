#include "progress/OnlineManager.h"

#include "engine/Log.h"
#include "progress/GameData.h"

void OnlineManager::submitGameResult() {
    progress::GameData::Save();
    if (!isOnline) engine::Log::write("OnlineManager - submitGameResult failed. Not online!!!");
}
