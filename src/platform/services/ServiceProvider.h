#pragma once
// Where the game gets its services from. The executable installs the backends it runs with
// (the desktop ones for the windowed game); without one every service is "not available",
// which keeps headless runs and tests free of accounts, files and clocks they did not ask for.

#include <functional>
#include <memory>

#include "platform/services/GameServices.h"
#include "platform/services/RewardedVideos.h"

namespace platform::services {

class ServiceProvider {
  public:
    using GameServicesFactory = std::function<std::shared_ptr<GameServices>()>;
    using RewardedVideosFactory = std::function<std::shared_ptr<RewardedVideoService>()>;

    // A new client of the installed backend (UnavailableGameServices when none).
    static std::shared_ptr<GameServices> makeGameServices();
    static std::shared_ptr<RewardedVideoService> makeRewardedVideos();

    // Installs a backend; null restores the "not available" one.
    static void setGameServicesFactory(GameServicesFactory factory);
    static void setRewardedVideosFactory(RewardedVideosFactory factory);
};

}  // namespace platform::services
