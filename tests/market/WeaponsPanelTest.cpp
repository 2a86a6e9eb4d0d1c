// The weapons panel in the real scene: opening it for an owned weapon only shows it; for a new
// one it unlocks and saves at once, then flashes, swaps the look, announces and opens the card
// on their timings; every owned weapon's button opens its card.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppController.h"
#include "app/PopupMessageManager.h"
#include "app/ScreenStack.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "market/WeaponDetailPanelController.h"
#include "market/WeaponsPanelButtonController.h"
#include "market/WeaponsPanelController.h"
#include "player/WeaponDefinition.h"
#include "progress/GameData.h"
#include "progress/ProfileFile.h"
#include "progress/ProfileFormat.h"
#include "support/GameWorld.h"

using progress::WeaponType;
using testing_support::GameWorld;

namespace {

// Doubles as the prefix from which clickWeapon builds a button's path, so the weapon buttons must
// stay direct children of this object.
constexpr const char* PANEL = "WeaponsPanel/WeaponsPanel";
constexpr const char* CARD = "WeaponsPanel/WeaponsPanel/WeaponDetailPanel";
constexpr const char* FADING_TEXT = "Popups/PopupMessageManager/PopupTextMessage";

// GoogleTest constructs the fixture anew for each TEST_F, so each test starts from its own
// GameWorld and has to unlock the weapons it needs itself.
class WeaponsPanel : public ::testing::Test {
  protected:
    bool shown(const std::string& path) const { return g.object(path)->activeInHierarchy(); }
    WeaponsPanelController& panel() const { return *g.game.weaponsPanel; }
    WeaponsPanelButtonController& button(WeaponType type) const { return *panel().getWeapon(type); }
    WeaponDetailPanelController& card() const { return *panel().weaponDetailPanelController; }
    void clickWeapon(WeaponType type) {
        // The button's object name has to equal the name weaponTypeName gives for the type. One
        // frame runs after the click, before the caller checks the outcome.
        g.click(std::string(PANEL) + "/" + std::string(progress::weaponTypeName(type).value()));
        g.frames(1);
    }
    // Whether the saved file owns the weapon.
    bool savedOwns(WeaponType type) const {
        // Reads the file from disk rather than asking profile(), so a true result shows that the
        // unlock was written out and not just made in memory. A file that can't be read or parsed
        // counts as not owning the weapon.
        const auto bytes = progress::ProfileFile::read(g.profilePath());
        if (!bytes) return false;
        const auto stored = progress::ProfileFormat::readGameData(bytes.value());
        return stored.ok() && stored.value().weapons->hasWeapon(type);
    }
    static progress::GameData& profile() { return *progress::GameData::loadedGame; }

    GameWorld g;
};

}  // namespace

TEST_F(WeaponsPanel, AnOwnedWeaponOrNoneOnlyShowsThePanel) {
    for (const WeaponType type : {WeaponType::PISTOL, WeaponType::NONE}) {
        // Clears any earlier save, so the file check at the end of the pass can only see one
        // written during this pass. Removing a file that is not there is no error.
        std::filesystem::remove(g.profilePath());
        const engine::Color background = button(WeaponType::PISTOL).backgroundImage()->color;
        g.game.app->openWeaponPanel(type);
        // Four seconds is longer than the roughly 3.75 that a new weapon's card needs in the next
        // test, so a card opened late would be caught as well.
        g.seconds(4.0);
        EXPECT_TRUE(shown(PANEL));
        EXPECT_FALSE(shown(CARD));
        EXPECT_FALSE(shown(FADING_TEXT)) << "no announcement";
        EXPECT_EQ(button(WeaponType::PISTOL).backgroundImage()->color, background) << "no flash";
        EXPECT_FALSE(std::filesystem::exists(g.profilePath())) << "no save";
        // The list still holds its single entry after both passes, so neither the owned pistol nor
        // NONE adds one.
        EXPECT_EQ(profile().weapons->weaponAchievementList.size(), 1u);
        panel().closeWeaponPanel();
    }
    EXPECT_EQ(button(WeaponType::PISTOL).weaponText->text, "Pistol");
    EXPECT_EQ(button(WeaponType::UZI).weaponText->text, "") << "a locked weapon has no name";
}

TEST_F(WeaponsPanel, ANewWeaponIsSavedAtOnceThenAnnouncedAndItsCardOpensAfterThreeSeconds) {
    g.game.app->openWeaponPanel(WeaponType::AK47);
    // No frame has run since the call, so the unlock and the save must both have happened inside
    // openWeaponPanel, without waiting for the animation.
    EXPECT_TRUE(profile().weapons->hasWeapon(WeaponType::AK47));
    EXPECT_EQ(profile().weapons->getWeapon(WeaponType::AK47)->ammoLevel, 0);
    EXPECT_TRUE(savedOwns(WeaponType::AK47)) << "saved at the unlock";

    g.frames(1);
    ASSERT_TRUE(shown(FADING_TEXT));
    EXPECT_EQ(g.game.popups->popupMessageText->text, "Weapon Unlocked\nAK47");
    auto* fanfare = g.object(PANEL)->getComponent<engine::AudioSource>();
    EXPECT_EQ(fanfare->clip(), panel().weaponOpenedClip);
    // The counter is sampled after the first frame, when the first play has already been counted.
    // Six more by 0.75 seconds therefore make seven, whatever number the counter started from.
    const uint32_t firstPlay = fanfare->playSerial();
    g.seconds(0.75);
    EXPECT_EQ(fanfare->playSerial() - firstPlay, 6u) << "seven plays in all";

    // The look swaps after the second of fading out.
    WeaponsPanelButtonController& ak47 = button(WeaponType::AK47);
    EXPECT_EQ(ak47.weaponText->text, "");
    // Brings the clock to about 1.1 seconds: the fade-out is over, the sprite and name are
    // swapped, and the fade-in is about a tenth of a second old, hence an alpha still below a
    // half.
    g.seconds(0.35);
    EXPECT_EQ(ak47.weaponText->text, "AK47");
    EXPECT_EQ(ak47.weaponImage->sprite,
              WeaponDefinition::Instance->getWeapon(WeaponType::AK47)->weaponImage);
    EXPECT_LT(ak47.weaponImage->color.a, 0.5f) << "and fades back in";

    // The subtraction takes off the 1.1 seconds already run, which stops the clock near 3.6, just
    // before the card is due. The next 0.15 seconds carry it past that moment, so the two checks
    // bracket the opening.
    g.seconds(3.6 - 1.1);
    EXPECT_FALSE(shown(CARD));
    g.seconds(0.15);
    ASSERT_TRUE(shown(CARD));
    EXPECT_EQ(card().nameText->text, "AK47");
    EXPECT_FLOAT_EQ(ak47.weaponImage->color.a, 1.0f);
    EXPECT_EQ(g.game.screens->top(), g.object(CARD));
}

TEST_F(WeaponsPanel, TheUnlockedButtonFlashesThirtyPulsesOfASecond) {
    g.game.app->openWeaponPanel(WeaponType::UZI);
    engine::Image* background = button(WeaponType::UZI).backgroundImage();
    // Taken after the flash has begun, so its alpha is already the lowered one. Just the red
    // channel is compared later, to show that the colour itself is kept.
    const engine::Color scene = background->color;
    EXPECT_NEAR(background->color.a, 0.9f, 1e-5f) << "the first step at once";
    // The checks fit alpha moving by 0.1 every tenth of a second: 0.9 at the start, 0.5 from 0.4
    // seconds, then up to 1.0 from 0.9. Sampling at 0.45 and 0.95 stays midway between steps,
    // clear of frame rounding.
    g.seconds(0.45);
    EXPECT_NEAR(background->color.a, 0.5f, 1e-5f);
    g.seconds(0.5);
    EXPECT_NEAR(background->color.a, 1.0f, 1e-5f);
    // The clock is now at 29.85 seconds, inside the thirtieth pulse with one step to go. At 30.05
    // a thirty-first pulse would already have lowered alpha again, so 1.0 there means the flashing
    // has ended.
    g.seconds(28.9);
    EXPECT_LT(background->color.a, 1.0f) << "the last pulse";
    g.seconds(0.2);
    EXPECT_NEAR(background->color.a, 1.0f, 1e-5f);
    g.seconds(1.0);
    EXPECT_NEAR(background->color.a, 1.0f, 1e-5f) << "and nothing after it";
    EXPECT_FLOAT_EQ(background->color.r, scene.r);
}

TEST_F(WeaponsPanel, TheCardShowsTheBaseStatisticsOnClampedGauges) {
    const std::shared_ptr<Weapon> ak47 = WeaponDefinition::Instance->getWeapon(WeaponType::AK47);
    const struct {
        int accuracy, damage;
        float fireRate, reloadTime;
        // In the order accuracy, damage, fire rate, reload time. The first row gives 80/100 = 0.8,
        // 30/60 = 0.5, 1 - 0.2 = 0.8 and 1 - 2/5 = 0.6. In the second, 90/60 = 1.5 is cut to 1,
        // while 1 - 1.5 and 1 - 6/5 are raised to 0.
        float gauges[4];
    } cases[] = {
        {80, 30, 0.2f, 2.0f, {0.8f, 0.5f, 0.8f, 0.6f}},
        {100, 90, 1.5f, 6.0f, {1.0f, 1.0f, 0.0f, 0.0f}},
        {0, 0, 0.0f, 0.0f, {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    profile().weapons->addWeapon(WeaponType::AK47);
    profile().weapons->addWeapon(WeaponType::AK47);  // the card shows the base magazine
    for (const auto& c : cases) {
        // Changes the shared definition in place, which is where the card takes its numbers from,
        // so this has to come before the card is opened.
        ak47->accuracy = c.accuracy;
        ak47->damage = c.damage;
        ak47->fireRate = c.fireRate;
        ak47->reloadTime = c.reloadTime;
        card().openWeaponDetailPanel(WeaponType::AK47);
        EXPECT_FLOAT_EQ(card().accuracySlider->value(), c.gauges[0]) << c.accuracy;
        EXPECT_FLOAT_EQ(card().damageSlider->value(), c.gauges[1]) << c.damage;
        EXPECT_FLOAT_EQ(card().fireRateSlider->value(), c.gauges[2]) << c.fireRate;
        EXPECT_FLOAT_EQ(card().reloadTimeSlider->value(), c.gauges[3]) << c.reloadTime;
        EXPECT_EQ(card().nameText->text, ak47->gameObject().name());
        EXPECT_EQ(card().ammoText->text, std::to_string(ak47->ammoSize));
        EXPECT_EQ(card().weaponImage->sprite, ak47->weaponImage);
        card().closeWeaponDetailPanel();
    }
}

TEST_F(WeaponsPanel, EveryOwnedWeaponsButtonOpensItsCardWheneverItWasUnlocked) {
    // The first opening binds the buttons; the AK47 is won at a later one.
    g.game.app->openWeaponPanel(WeaponType::PISTOL);
    panel().closeWeaponPanel();
    g.game.app->openWeaponPanel(WeaponType::AK47);
    // Well short of the one second after which the look is swapped, so closing here interrupts
    // both the fade and the flash.
    g.seconds(0.2);
    panel().closeWeaponPanel();
    g.game.app->openWeaponPanel(WeaponType::NONE);
    EXPECT_EQ(button(WeaponType::AK47).weaponText->text, "AK47")
        << "an unlock cut short shows the owned look at the next opening";
    // The pistol's button has not flashed in this test, so its background serves as the resting
    // colour the interrupted one must have returned to.
    EXPECT_EQ(button(WeaponType::AK47).backgroundImage()->color,
              button(WeaponType::PISTOL).backgroundImage()->color);

    clickWeapon(WeaponType::AK47);
    ASSERT_TRUE(shown(CARD));
    EXPECT_EQ(card().nameText->text, "AK47");
    card().closeWeaponDetailPanel();

    clickWeapon(WeaponType::UZI);
    EXPECT_FALSE(shown(CARD)) << "a locked weapon's button does nothing";
    clickWeapon(WeaponType::PISTOL);
    EXPECT_TRUE(shown(CARD));
}
