#include "progress/OnlineManager.h"

#include "engine/Log.h"
#include "progress/GameData.h"

bool OnlineManager::submitGameResult() {
    const bool saved = progress::GameData::Save();
    if (!isOnline) engine::Log::write("OnlineManager - submitGameResult failed. Not online!!!");
    return saved;
}
