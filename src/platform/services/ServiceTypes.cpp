// The small shared pieces of the service interfaces.
#include "platform/services/GameServices.h"
#include "platform/services/RewardedVideos.h"

namespace platform::services {

// Failure "A" with detail "b" gives "A: b"; without a detail the message is exactly the failure
// name, so it can be compared directly.
engine::Error serviceError(std::string_view failure, std::string_view detail) {
    std::string message(failure);
    if (!detail.empty()) {
        message += ": ";
        message += detail;
    }
    return engine::Error{std::move(message)};
}

// For an error this is the whole message, including any detail that serviceError appended.
std::string statusName(const engine::Status& status) {
    return status.ok() ? std::string("Success") : status.error().message;
}

// The first entry with the key wins. A missing key gives an empty string, just like a key stored
// with an empty value.
std::string AdRequest::extra(std::string_view key) const {
    for (const auto& [k, v] : extras) {
        if (k == key) return v;
    }
    return {};
}

AdRequest rewardedVideoRequest(std::vector<std::string> testDevices) {
    AdRequest request;
    request.extras.emplace_back("max_ad_content_rating", "T");
    request.testDevices = std::move(testDevices);
    return request;
}

void RewardedVideo::reportFailedToLoad(const std::string& message) const {
    const auto handler = events_.failedToLoad;  // a copy: the handler may replace the events
    if (handler) handler(message);
}
void RewardedVideo::reportFailedToShow(const std::string& message) const {
    const auto handler = events_.failedToShow;
    if (handler) handler(message);
}
void RewardedVideo::reportRewardEarned(double amount, const std::string& type) const {
    const auto handler = events_.rewardEarned;
    if (handler) handler(amount, type);
}
// Looks up the handler at this moment, so if the reward handler replaced the events, the new
// closed handler is the one called.
void RewardedVideo::reportClosed() const {
    const auto handler = events_.closed;
    if (handler) handler();
}

}  // namespace platform::services
