/*
 * Builds service clients through replaceable factories held for the whole process, falling back to
 * the unavailable services.
 */
#include "platform/services/ServiceProvider.h"

#include <utility>

#include "platform/services/UnavailableServices.h"

namespace platform::services {

namespace {
// Empty until a setter installs a factory. Replacing one affects later make calls only; clients
// already handed out stay as they are.
ServiceProvider::GameServicesFactory gameServicesFactory;
ServiceProvider::RewardedVideosFactory rewardedVideosFactory;
}  // namespace

std::shared_ptr<GameServices> ServiceProvider::makeGameServices() {
    // Both an empty factory and one that returns null lead to the fallback, so callers always get
    // an object.
    std::shared_ptr<GameServices> made = gameServicesFactory ? gameServicesFactory() : nullptr;
    return made ? made : std::make_shared<UnavailableGameServices>();
}

std::shared_ptr<RewardedVideoService> ServiceProvider::makeRewardedVideos() {
    std::shared_ptr<RewardedVideoService> made =
        rewardedVideosFactory ? rewardedVideosFactory() : nullptr;
    return made ? made : std::make_shared<UnavailableRewardedVideos>();
}

void ServiceProvider::setGameServicesFactory(GameServicesFactory factory) {
    gameServicesFactory = std::move(factory);
}

void ServiceProvider::setRewardedVideosFactory(RewardedVideosFactory factory) {
    rewardedVideosFactory = std::move(factory);
}

}  // namespace platform::services
