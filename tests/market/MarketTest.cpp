// The weapons market played through the real scene: the main menu's button opens it, an
// item's click opens the purchase dialog, its buttons pay, and every purchase is in the saved
// file as the save inspector shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppController.h"
#include "app/GameController.h"
#include "app/PopupMessageManager.h"
#include "app/ScreenStack.h"
#include "engine/NumberFormat.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "market/MarketButton.h"
#include "market/MarketPurchase.h"
#include "market/UpPanelController.h"
#include "player/PlayerShoot.h"
#include "player/WeaponDefinition.h"
#include "progress/GameData.h"
#include "progress/OnlineManager.h"
#include "progress/TestSupport.h"
#include "progress/TestSupport.h"
#include "support/GameWorld.h"

using progress::WeaponType;
using testing_support::GameWorld;

namespace {

// The dialog lies under the market, so it counts as shown only while the market is open too. The
// popup hangs elsewhere in the scene and can show over either.
constexpr const char* MARKET = "MenuScene/Market";
constexpr const char* DIALOG = "MenuScene/Market/Purchase";
constexpr const char* PAY_GOLD = "MenuScene/Market/Purchase/Box/Gold/Pay";
constexpr const char* PAY_CRYSTAL = "MenuScene/Market/Purchase/Box/Crystal/Pay";
constexpr const char* POPUP = "Popups/PopupMessageManager/PopupMessagePanel";

// The item objects are named after their weapon types, so the path is built from the type's name.
// A type without a name has no item.
std::string item(WeaponType type) {
    return std::string(MARKET) + "/WeaponsTab/Items/" +
           std::string(progress::weaponTypeName(type).value());
}

class Market : public ::testing::Test {
  protected:
    void SetUp() override {
        // The number format is shared by the whole process. It is fixed here so that prices are
        // grouped with commas whatever the machine's locale, and TearDown() puts the invariant one
        // back for the tests that follow.
        engine::NumberFormat::setCurrent(engine::NumberFormat::forLocale("en-US"));
        g.click("MenuScene/MainMenu/Market");
        g.frames(1);
        // A fatal failure in SetUp() makes GoogleTest skip the test's body, so no test goes on
        // with a market that did not open.
        ASSERT_TRUE(shown(MARKET));
    }
    void TearDown() override {
        engine::NumberFormat::setCurrent(engine::NumberFormat::invariant());
    }

    bool shown(const std::string& path) const { return g.object(path)->activeInHierarchy(); }
    MarketButton& button(WeaponType type) const {
        return *g.object(item(type))->getComponent<MarketButton>();
    }
    MarketPurchase& dialog() const { return *g.object(DIALOG)->getComponent<MarketPurchase>(); }
    engine::Button& pay(const char* path) const {
        return *g.object(path)->getComponent<engine::Button>();
    }
    // Reads the loaded profile anew at each call. Changes made through it are in memory only until
    // the game saves.
    static progress::GameData& profile() { return *progress::GameData::loadedGame; }
    void openItem(WeaponType type) {
        g.click(item(type));
        g.frames(1);
    }
    // The saved file as the save inspector prints it.
    std::string savedFile() const {
        // The inspector is given the path of the save and reads the file itself, so the result
        // shows what was written and not what the profile in memory holds. If the tool fails, its
        // own error text is reported.
        const profile_test::RunResult shown =
            profile_test::run({ZERATHON_SAVE_TOOL, "show", g.profilePath().string()});
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        return shown.out;
    }

    GameWorld g;
};

// Has to match the inspector's output character for character, with its order of fields and its
// spaces. savedWeapon(1, "AK47") gives {"ammoLevel": 1, "hitPointLevel": 0, "weaponType": "AK47"}.
std::string savedWeapon(int ammoLevel, const char* type) {
    return "{\"ammoLevel\": " + std::to_string(ammoLevel) +
           ", \"hitPointLevel\": 0, \"weaponType\": \"" + type + "\"}";
}

}  // namespace

TEST_F(Market, ItemsShowTheRegistryWeaponAndTheLockedLookOrTheLevelGauge) {
    profile().weapons->addWeapon(WeaponType::AK47);
    profile().weapons->getWeapon(WeaponType::AK47)->ammoLevel = 2;
    // The buttons take their look from the profile as frames pass, so the change made above needs
    // one to show.
    g.frames(1);
    const auto registered = WeaponDefinition::Instance->getWeapon(WeaponType::AK47);
    EXPECT_EQ(button(WeaponType::AK47).itemName->text, registered->weaponName);
    EXPECT_EQ(button(WeaponType::AK47).itemImage->sprite, registered->weaponImage);
    EXPECT_FALSE(button(WeaponType::AK47).lockedItem->activeSelf());
    EXPECT_TRUE(button(WeaponType::AK47).progressItem->activeSelf());
    // The gauge is the level over the top level of 5: 2 / 5 = 0.4.
    EXPECT_FLOAT_EQ(button(WeaponType::AK47).progressImage->fillAmount(), 0.4f);
    EXPECT_TRUE(button(WeaponType::UZI).lockedItem->activeSelf());
    EXPECT_FALSE(button(WeaponType::UZI).progressItem->activeSelf());
}

TEST_F(Market, AWeaponAtTheTopLevelIsRefusedAndOneBelowItReachesIt) {
    progress::GameData::WeaponData* pistol = profile().weapons->getWeapon(WeaponType::PISTOL);
    pistol->ammoLevel = 5;
    // Done twice to show that the refusal leaves nothing behind: after OK the item can be clicked
    // again and gives the same answer.
    for (int click = 0; click < 2; ++click) {
        openItem(WeaponType::PISTOL);
        ASSERT_TRUE(shown(POPUP));
        EXPECT_EQ(g.game.popups->message->text, "You reach max ammo level!!!");
        EXPECT_FALSE(shown(DIALOG));
        g.click("Popups/PopupMessageManager/PopupMessagePanel/Box/Ok/OK");
    }

    // The boundary from below: at level 4 the dialog opens and one purchase reaches 5. No gold is
    // set here, so the starting profile has to be able to pay for it.
    pistol->ammoLevel = 4;
    openItem(WeaponType::PISTOL);
    ASSERT_TRUE(shown(DIALOG));
    g.click(PAY_GOLD);
    EXPECT_EQ(profile().weapons->getWeapon(WeaponType::PISTOL)->ammoLevel, 5);
}

// Each price is compared with its own currency. One unit too little locks that side and leaves the
// other open, and having exactly the price is enough.
TEST_F(Market, GoldAndCrystalPricesAreJudgedApart) {
    const MarketButton& ak47 = button(WeaponType::AK47);
    const struct {
        int gold, crystals;
        bool goldOk, crystalOk;
    } cases[] = {
        {ak47.costInGold - 1, ak47.costInCrystal, false, true},
        {ak47.costInGold, ak47.costInCrystal - 1, true, false},
        {0, 0, false, false},
        {ak47.costInGold, ak47.costInCrystal, true, true},
    };
    for (const auto& c : cases) {
        profile().numOfGold = c.gold;
        profile().numOfCrystal = c.crystals;
        openItem(WeaponType::AK47);
        const auto colour = [](bool ok) {
            return ok ? MarketPurchase::unlockedColor : MarketPurchase::lockedColor;
        };
        EXPECT_EQ(dialog().objectCostInGold->color, colour(c.goldOk)) << c.gold;
        EXPECT_EQ(pay(PAY_GOLD).interactable, c.goldOk) << c.gold;
        EXPECT_EQ(dialog().objectCostInCrystal->color, colour(c.crystalOk)) << c.crystals;
        EXPECT_EQ(pay(PAY_CRYSTAL).interactable, c.crystalOk) << c.crystals;
        // The dialog is closed after each case so that the next opening judges the new wallet.
        g.click("MenuScene/Market/Purchase/Box/Cancel");
        EXPECT_FALSE(shown(DIALOG));
    }
}

TEST_F(Market, TheDialogShowsTheWeaponAndItsPricesGroupedByTheLocale) {
    MarketButton& ak47 = button(WeaponType::AK47);
    // The prices belong to the item's button and are set before the click, as the dialog takes
    // them over when it opens.
    ak47.costInGold = 1000;
    ak47.costInCrystal = 12345;
    openItem(WeaponType::AK47);
    const auto registered = WeaponDefinition::Instance->getWeapon(WeaponType::AK47);
    EXPECT_EQ(dialog().objectName->text, registered->weaponName);
    EXPECT_EQ(dialog().objectDescription->text, registered->weaponDescription);
    EXPECT_EQ(dialog().objectImage->sprite, registered->weaponImage);
    EXPECT_EQ(dialog().objectCostInGold->text, "1,000");
    EXPECT_EQ(dialog().objectCostInCrystal->text, "12,345");

    // The text is formatted at opening, so the item is opened again to have 1000 written the
    // German way, with a point.
    engine::NumberFormat::setCurrent(engine::NumberFormat::forLocale("de-DE"));
    openItem(WeaponType::AK47);
    EXPECT_EQ(dialog().objectCostInGold->text, "1.000");
}

// The payment and the closing are separate moments. Gold and weapon change within the click, while
// the dialog stays up for the length of the sound and then takes itself off the screen stack,
// leaving the market on top.
TEST_F(Market, PayingTheExactPriceLeavesNothingPlaysTheSoundAndClosesWhenItEnds) {
    const MarketButton& ak47 = button(WeaponType::AK47);
    profile().numOfGold = ak47.costInGold;
    openItem(WeaponType::AK47);
    g.click(PAY_GOLD);
    EXPECT_EQ(profile().numOfGold, 0);
    ASSERT_TRUE(profile().weapons->hasWeapon(WeaponType::AK47));
    ASSERT_NE(dialog().sound, nullptr);
    EXPECT_TRUE(dialog().sound->isPlaying());
    EXPECT_TRUE(shown(DIALOG)) << "it closes when the sound has ended";
    g.seconds(dialog().sound->clip()->length + 0.05);
    EXPECT_FALSE(shown(DIALOG));
    EXPECT_TRUE(shown(MARKET));
    EXPECT_EQ(g.game.screens->top(), g.object(MARKET));
    g.frames(1);
    EXPECT_TRUE(button(WeaponType::AK47).progressItem->activeSelf()) << "the item shows it at once";
}

// Calls the payments directly, past the disabled button, because they have to check the wallet
// themselves. The crystals are taken away only after the dialog has opened, so what it judged at
// opening no longer holds when the payment is made.
TEST_F(Market, AStalePaymentChangesNothingAndLeavesTheDialogOpen) {
    const MarketButton& uzi = button(WeaponType::UZI);
    profile().numOfGold = uzi.costInGold - 1;
    openItem(WeaponType::UZI);
    dialog().buyWithGold();  // as a button left enabled would
    profile().numOfCrystal = 0;
    dialog().buyWithCrystal();
    g.seconds(1.0);
    EXPECT_EQ(profile().numOfGold, uzi.costInGold - 1);
    EXPECT_EQ(profile().numOfCrystal, 0);
    EXPECT_FALSE(profile().weapons->hasWeapon(WeaponType::UZI));
    EXPECT_TRUE(shown(DIALOG));
}

TEST_F(Market, AnOpeningTakesOnePaymentEvenWhenClickedAgainWhileItCloses) {
    profile().weapons->getWeapon(WeaponType::PISTOL)->ammoLevel = 4;
    profile().numOfGold = 10000;
    profile().numOfCrystal = 100;
    openItem(WeaponType::PISTOL);
    const MarketButton& pistol = button(WeaponType::PISTOL);
    // The first payment switches both buttons off at once, for either currency, although the
    // dialog is still visible.
    g.click(PAY_GOLD);
    EXPECT_FALSE(pay(PAY_GOLD).interactable);
    EXPECT_FALSE(pay(PAY_CRYSTAL).interactable);
    // During the sound, as a second click or a stale button would.
    dialog().buyWithGold();
    // The direct calls go past the disabled buttons, right away and again five frames later. A
    // second payment would show as less gold, fewer crystals or a level of 6.
    dialog().buyWithCrystal();
    g.frames(5);
    dialog().buyWithGold();
    EXPECT_EQ(profile().numOfGold, 10000 - pistol.costInGold);
    EXPECT_EQ(profile().numOfCrystal, 100);
    EXPECT_EQ(profile().weapons->getWeapon(WeaponType::PISTOL)->ammoLevel, 5);
}

TEST_F(Market, GoldCrystalsAndAnUpgradeArePlayedThroughAndSaved) {
    const MarketButton& ak47 = button(WeaponType::AK47);
    const MarketButton& uzi = button(WeaponType::UZI);
    // Enough for two AK47 purchases in gold and one UZI in crystals, so both currencies must end
    // at exactly zero.
    profile().numOfGold = 2 * ak47.costInGold;
    profile().numOfCrystal = uzi.costInCrystal;
    const auto buy = [&](WeaponType type, const char* with) {
        openItem(type);
        g.click(with);
        // Outlasts the sound, so the dialog is gone before the next item is clicked. The assertion
        // after it leaves only this lambda when it fails, not the whole test.
        g.seconds(1.0);
        ASSERT_FALSE(shown(DIALOG));
    };
    buy(WeaponType::AK47, PAY_GOLD);
    buy(WeaponType::UZI, PAY_CRYSTAL);
    buy(WeaponType::AK47, PAY_GOLD);

    EXPECT_EQ(profile().numOfGold, 0);
    EXPECT_EQ(profile().numOfCrystal, 0);
    const std::string saved = savedFile();
    EXPECT_NE(saved.find("\"numOfGold\": 0,"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"numOfCrystal\": 0,"), std::string::npos);
    // In the order they were acquired, the AK47 upgraded once.
    const std::size_t pistolAt = saved.find(savedWeapon(0, "PISTOL"));
    const std::size_t ak47At = saved.find(savedWeapon(1, "AK47"));
    const std::size_t uziAt = saved.find(savedWeapon(0, "UZI"));
    ASSERT_NE(ak47At, std::string::npos) << saved;
    ASSERT_NE(uziAt, std::string::npos) << saved;
    EXPECT_LT(pistolAt, ak47At);
    EXPECT_LT(ak47At, uziAt);
}

TEST_F(Market, AnUpgradedWeaponsAmmoBoxesCarryTheExtraRoundsInAGame) {
    // The first purchase gives the weapon at level 0 and the next two raise it, so three payments
    // end at level 2.
    profile().numOfGold = 3 * button(WeaponType::AK47).costInGold;
    for (int purchase = 0; purchase < 3; ++purchase) {
        openItem(WeaponType::AK47);
        g.click(PAY_GOLD);
        g.seconds(1.0);
    }
    ASSERT_EQ(profile().weapons->getWeapon(WeaponType::AK47)->ammoLevel, 2);
    g.click(MARKET + std::string("/Back"));
    g.click("MenuScene/MainMenu/Survival");
    g.frames(1);

    // The box is created three units away from the player, who is then put on its spot. This way
    // the pickup happens at a known moment.
    const engine::Vector3 at = g.game.player->transform().position() + engine::Vector3{3, 0, 0};
    g.game.gameController->createCoins(1, at, WeaponType::AK47);
    g.frames(2);
    g.game.player->transform().setPosition({at.x, 0.0f, at.z});
    g.seconds(0.5);
    auto* shoot = g.game.player->getComponent<PlayerShoot>();
    // Picking up the box also makes its weapon the active one, so the magazine read below is the
    // AK47's. Its two levels add 10 rounds to the registered size.
    ASSERT_EQ(g.game.gameController->getActiveWeaponType(), WeaponType::AK47);
    const int baseAmmo = WeaponDefinition::Instance->getWeapon(WeaponType::AK47)->ammoSize;
    EXPECT_EQ(shoot->weapon->ammoSize, baseAmmo + 10);
    EXPECT_GE(shoot->numOfBullets, baseAmmo + 10 - 5) << "a full magazine, a few rounds fired";
}

// A purchase whose save fails is the player's all the same: they are told, the profile in memory
// keeps it, and the next save point writes it, so the next start has it.
TEST_F(Market, APurchaseThatCannotBeSavedIsToldAndSavedAtTheNextSavePoint) {
    const MarketButton& ak47 = button(WeaponType::AK47);
    profile().numOfGold = ak47.costInGold + 5;
    openItem(WeaponType::AK47);
    {
        // The disk counts as full only while this object lives. The block ends before the next
        // save point, so that save can succeed.
        const profile_test::FullDisk full;  // the save cannot write a byte
        g.click(PAY_GOLD);
        g.frames(1);
    }
    ASSERT_TRUE(shown(POPUP));
    EXPECT_EQ(g.game.popups->message->text, MarketPurchase::SAVE_FAILED_MESSAGE);
    EXPECT_FALSE(shown(DIALOG));
    EXPECT_FALSE(dialog().sound->isPlaying()) << "no sound of a purchase done";
    EXPECT_TRUE(profile().weapons->hasWeapon(WeaponType::AK47));
    EXPECT_EQ(profile().numOfGold, 5);
    // The failed save has left the earlier file in place: the inspector still reads it, and the
    // new weapon is not in it.
    EXPECT_EQ(savedFile().find("AK47"), std::string::npos);

    // Nothing is bought again here. This save writes the profile as it stands in memory, including
    // the purchase that could not be written before.
    ASSERT_TRUE(OnlineManager::Instance->submitGameResult());  // the next save point
    const std::string saved = savedFile();
    EXPECT_NE(saved.find(savedWeapon(0, "AK47")), std::string::npos) << saved;
    // The comma ends the number, so that a value such as 50 would not match.
    EXPECT_NE(saved.find("\"numOfGold\": 5,"), std::string::npos);
}

TEST_F(Market, TheTopBarShowsTheWalletAndThePlusIsGreyWithoutAReadyVideo) {
    profile().numOfGold = 1234567;
    profile().numOfCrystal = 1200;
    g.frames(1);
    auto* bar = g.object(std::string(MARKET) + "/TopBar")->getComponent<UpPanelController>();
    EXPECT_EQ(bar->coinText->text, "1,234,567");
    EXPECT_EQ(bar->crystalText->text, "1,200");
    // Nothing has set up a video yet, so the plus starts out grey.
    EXPECT_EQ(bar->crystalPlusImageGraphic->color, UpPanelController::passiveColor);
    bool ready = true;
    // The bar asks this function as frames pass, so changing the local variable and running one
    // frame is enough to switch the colour. The function refers to that variable, so it may be
    // called only while the test's body runs.
    bar->isAdsReady = [&ready] { return ready; };
    g.frames(1);
    EXPECT_EQ(bar->crystalPlusImageGraphic->color, UpPanelController::activeColor);
    ready = false;
    g.frames(1);
    EXPECT_EQ(bar->crystalPlusImageGraphic->color, UpPanelController::passiveColor);
}
