#pragma once
// The desktop's rewarded video on screen: while the local clip plays, a full-screen panel with
// a few moving shapes, the seconds left and a close button. Closing early ends the clip
// without its reward. Sits on the object of RewardedVideoAds and follows that component's
// service; with any other service it never shows.

#include <memory>
#include <vector>

#include "ads/AdsPanelManager.h"
#include "engine/World.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
namespace platform::services {
class LocalRewardedVideos;
}

class VideoClipScreen : public engine::ComponentT<VideoClipScreen> {
  public:
    // ---- scene references ----
    engine::GameObject* clipView = nullptr;     // the full-screen panel, hidden at first
    engine::Text* countdownText = nullptr;      // whole seconds left
    std::vector<engine::RectTransform*> shapes;  // moved round the panel while the clip plays
    // How the panel is shown and hidden (going back from it closes the clip); plain
    // activation when unset.
    AdsPanelManager::WindowDoor door;

    void update() override;
    // The close button: the clip ends at once, unrewarded.
    void closeClicked();

  private:
    platform::services::LocalRewardedVideos* clip() const;
    void place(double remaining);
    void setShown(bool shown);
};
