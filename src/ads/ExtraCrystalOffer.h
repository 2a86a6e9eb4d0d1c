#pragma once
// The extra-crystal offer of the menus' top bar: one crystal for a watched video, at most twice
// a calendar day (the device's local date, from engine::Application's clock). The top bar
// calls open() from its plus sign and colours the sign by AdsPanelManager::isAdsReady; the
// offer window pays through reward().

#include <string>

class AdsPanelManager;

namespace ads {

class ExtraCrystalOffer {
  public:
    static constexpr const char* DATE_FORMAT = "yyyyMMdd";

    // Today as yyyyMMdd, in the player's time zone.
    static std::string today();
    // Whether the profile may take another crystal today: the older of its two reward dates
    // is before today (an empty date is before every day).
    static bool allowedToday();
    // The plus sign: the limit popup when both rewards of the day are taken, else the offer
    // window (when a video is loaded).
    static void open(AdsPanelManager& panel);
    // The watched video's reward: closes the window, moves the reward dates on, adds the
    // crystal and saves (uploading when signed in).
    static void reward(AdsPanelManager& panel);
};

}  // namespace ads
