/*
 * Mirrors the state of the local clip on a panel. Each update asks the service of the neighbouring
 * RewardedVideoAds whether a clip is showing, opens or hides the panel when that has changed, and
 * derives the countdown and the shapes' places from the seconds left. The close button only ends
 * the clip; the panel follows in an update that finds it no longer showing.
 */
#include "ads/VideoClipScreen.h"

#include <cmath>
#include <string>

#include "ads/RewardedVideoAds.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/services/LocalRewardedVideos.h"

namespace {
constexpr float ORBIT_RADIUS = 180.0f;  // canvas units
constexpr double TURN_SECONDS = 3.0;    // one turn of the shapes
}  // namespace

platform::services::LocalRewardedVideos* VideoClipScreen::clip() const {
    const RewardedVideoAds* ads = gameObject().getComponent<RewardedVideoAds>();
    if (ads == nullptr) return nullptr;
    // Null for another kind of service and for one not set yet; callers treat both as no clip.
    return dynamic_cast<platform::services::LocalRewardedVideos*>(ads->service.get());
}

void VideoClipScreen::update() {
    if (clipView == nullptr) return;
    platform::services::LocalRewardedVideos* local = clip();
    const bool showing = local != nullptr && local->showing();
    // Acting only on a difference keeps the door from being opened again every frame.
    if (clipView->activeSelf() != showing) setShown(showing);
    if (!showing) return;
    const double remaining = local->remainingSeconds();
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time is used up.
    if (countdownText != nullptr)
        countdownText->text = std::to_string(static_cast<int>(std::ceil(remaining)));
    place(remaining);
}

void VideoClipScreen::place(double remaining) {
    const double elapsed = platform::services::LocalRewardedVideos::CLIP_SECONDS - remaining;
    // Taken from the clip's own time, not added up per frame, so the motion cannot drift from the
    // countdown. After 1.5 seconds the turn is pi, half a circle; four shapes would stand a
    // quarter circle apart.
    const double turn = 2.0 * M_PI * elapsed / TURN_SECONDS;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const double angle = turn + 2.0 * M_PI * static_cast<double>(i) /
                                        static_cast<double>(shapes.size());
        shapes[i]->setAnchoredPosition({ORBIT_RADIUS * static_cast<float>(std::cos(angle)),
                                        ORBIT_RADIUS * static_cast<float>(std::sin(angle))});
    }
}

void VideoClipScreen::setShown(bool shown) {
    if (shown && door.show) {
        door.show(clipView, [this] { closeClicked(); });
    } else if (!shown && door.hide) {
        door.hide(clipView);
    } else {
        clipView->setActive(shown);
    }
}

void VideoClipScreen::closeClicked() {
    if (platform::services::LocalRewardedVideos* local = clip()) local->close();
}
