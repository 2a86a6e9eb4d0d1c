#pragma once
// The top bar of the menu screens: the profile's gold and crystals, written every frame with
// digits grouped in thousands, and the plus sign beside the crystals that offers an extra
// crystal for a rewarded video: in the active colour while a video is ready, grey otherwise.

#include <functional>

#include "engine/World.h"
#include "engine/ui/Color.h"

namespace engine {
class Graphic;
class Text;
}  // namespace engine

class UpPanelController : public engine::ComponentT<UpPanelController> {
  public:
    static constexpr engine::Color activeColor{0.97f, 0.46f, 0.46f, 1.0f};   // a video is ready
    static constexpr engine::Color passiveColor{0.35f, 0.35f, 0.35f, 1.0f};  // none is ready

    // --- Scene references ---
    engine::Text* coinText = nullptr;                    // the profile's gold
    engine::Text* crystalText = nullptr;                 // the profile's crystals
    engine::Graphic* crystalPlusImageGraphic = nullptr;  // the plus sign
    // Whether a rewarded video is ready for the crystal offer; unset while the game has no
    // offer window, and the plus then stays grey.
    std::function<bool()> isAdsReady;

    void update() override;
};
