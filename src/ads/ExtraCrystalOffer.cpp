/*
 * Grants one crystal for a watched video, at most two a day by the dates kept in the profile.
 * Opening checks the limit and hands the panel a callback; the panel runs it after the video, and
 * it moves the dates, adds the crystal and passes the result on.
 */
#include "ads/ExtraCrystalOffer.h"

#include <cstdio>

#include "ads/AdsPanelManager.h"
#include "core/PopupService.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "progress/GameData.h"
#include "progress/OnlineManager.h"

namespace ads {

std::string ExtraCrystalOffer::today() {
    const engine::LocalDate date = engine::Application::localDate();
    char text[16];
    // Zero padding makes text order equal date order: 2 March 2024 gives "20240302", which sorts
    // after "20240229".
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
    return text;
}

bool ExtraCrystalOffer::allowedToday() {
    const auto& profile = progress::GameData::loadedGame;
    // Compares with the older of the last two grants. On 20240302, dates 20240302 and 20240301
    // still allow one; after it both are 20240302 and the next is refused.
    return profile != nullptr && today() > profile->last2FreeCrystalDate;
}

void ExtraCrystalOffer::open(AdsPanelManager& panel) {
    const auto& profile = progress::GameData::loadedGame;
    if (profile == nullptr) return;
    if (!allowedToday()) {
        if (PopupService::Instance != nullptr) {
            PopupService::Instance->showInformationMessage(
                "You reach the daily crystal reward limit. Try again later...", nullptr);
        }
        return;
    }
    AdsPanelManager* window = &panel;
    panel.openAdsWindow("Gain Extra Crystal",
                        "(" + std::to_string(profile->numOfCrystal) + " Crystals + 1)",
                        [window] { reward(*window); });
}

void ExtraCrystalOffer::reward(AdsPanelManager& panel) {
    panel.adsVideoWindowClosed();
    const auto& profile = progress::GameData::loadedGame;
    if (profile == nullptr) return;
    // The newer date must move down before it is overwritten, or both would become today after a
    // single grant.
    profile->last2FreeCrystalDate = profile->last1FreeCrystalDate;
    profile->last1FreeCrystalDate = today();
    profile->numOfCrystal += 1;
    engine::GameObject* app = panel.world().findWithTag("AppController");
    OnlineManager* online = app != nullptr ? app->getComponent<OnlineManager>() : nullptr;
    if (online != nullptr) {
        online->submitGameResult();
    } else {
        (void)progress::GameData::Save();  // a failure is recorded for the player to be told
    }
}

}  // namespace ads
