// The options panel: volumes reach the profile and their sources at once, the radar follows in a
// running game and the next one, the sign-in area's three looks, the version line, the privacy
// link, and the profile written once when the panel closes. The soundtrack: random tracks one
// after the other, each at the profile's music volume, playing on while a game is paused; the
// heard tracks replace their silent timings without moving the music on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/GameController.h"
#include "app/OptionsManager.h"
#include "app/SoundtrackController.h"
#include "engine/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "player/PlayerHealth.h"
#include "progress/GameData.h"
#include "progress/OnlineManager.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;

namespace {

constexpr const char* OPTIONS = "Overlay/MiniGamePanel/OptionsPanel";

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Options : public ::testing::Test {
  protected:
    GameWorld g;
    OptionsManager& options() { return *g.game.options; }
    engine::AudioSource& music() { return *g.game.soundtrack->getComponent<engine::AudioSource>(); }
    progress::GameData& profile() { return *progress::GameData::loadedGame; }
    void open() {
        g.click("MenuScene/MainMenu/Options");
        g.frames(1);
    }
    bool shown(const std::string& path) const { return g.object(path)->activeInHierarchy(); }
};

}  // namespace

TEST_F(Options, OpeningAndClosingUntouchedWritesTheProfileOnceUnchanged) {
    const std::string before = fileBytes(g.profilePath());
    ASSERT_FALSE(before.empty());
    open();
    ASSERT_TRUE(shown(OPTIONS));
    // Showing the stored values writes nothing.
    std::filesystem::remove(g.profilePath());
    g.frames(5);
    EXPECT_FALSE(std::filesystem::exists(g.profilePath()));

    g.click(std::string(OPTIONS) + "/Close");
    EXPECT_FALSE(shown(OPTIONS));
    EXPECT_EQ(fileBytes(g.profilePath()), before);
    std::filesystem::remove(g.profilePath());
    g.frames(5);
    EXPECT_FALSE(std::filesystem::exists(g.profilePath())) << "written more than once";
}

TEST_F(Options, GoingBackFromThePanelSavesAsTheCloseButtonDoes) {
    open();
    g.click(std::string(OPTIONS) + "/Effects/Down");
    g.game.app->goBack();
    EXPECT_FALSE(shown(OPTIONS));
    EXPECT_TRUE(shown("MenuScene/MainMenu"));
    progress::GameData::loadedGame = nullptr;
    progress::GameData::Load();
    EXPECT_FLOAT_EQ(profile().sfxVolume, 0.4f);
}

TEST_F(Options, ThePanelShowsTheStoredOptionsAndTheVersion) {
    profile().audioVolume = 0.25f;
    profile().sfxVolume = 0.75f;
    profile().inGameRadarOn = false;
    open();
    EXPECT_FLOAT_EQ(options().audioSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(options().sfxSlider->value(), 0.75f);
    EXPECT_FALSE(options().inGameRadarToggle->isOn());
    EXPECT_EQ(options().applicationVersion->text,
              "V" + std::string(engine::Application::version()));
    EXPECT_EQ(options().applicationVersion->text.rfind("V0.", 0), 0u);
}

TEST_F(Options, TheMusicSliderSilencesTheMusicAtOnceAndTheNextTrackStartsSilent) {
    g.seconds(0.5);
    ASSERT_TRUE(music().isPlaying()) << "the music starts with the application";
    EXPECT_FLOAT_EQ(music().volume(), profile().audioVolume);
    open();
    for (int i = 0; i < 10; ++i)
        g.click(std::string(OPTIONS) + "/Music/Down");
    EXPECT_FLOAT_EQ(profile().audioVolume, 0.0f);
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);

    // The effects stay where they were, and the effect sources are left alone.
    EXPECT_FLOAT_EQ(profile().sfxVolume, 0.5f);
    music().setVolume(0.9f);  // as if something else had raised it
    music().stop();           // the track ends
    g.seconds(SoundtrackController::CHECK_INTERVAL + 0.1);
    ASSERT_TRUE(music().isPlaying());
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
}

TEST_F(Options, TheEffectsSliderReachesTheGameSceneSourcesButNotTheMusic) {
    open();  // the panel starts once, with its handlers
    g.click(std::string(OPTIONS) + "/Close");
    g.click("MenuScene/MainMenu/Survival");
    g.frames(2);
    std::vector<engine::AudioSource*> effects;
    g.game.gameScene->getComponentsInChildren(effects);
    ASSERT_FALSE(effects.empty());
    options().sfxSlider->setValue(0.2f);
    EXPECT_FLOAT_EQ(profile().sfxVolume, 0.2f);
    for (engine::AudioSource* source : effects) {
        if (source->gameObject().activeInHierarchy()) {
            EXPECT_FLOAT_EQ(source->volume(), 0.2f);
        }
    }
    EXPECT_FLOAT_EQ(music().volume(), profile().audioVolume);
}

TEST_F(Options, TheRadarFollowsARunningGameAtOnceAndTheNextGameStartsWithIt) {
    open();  // the panel starts once, with its handlers
    g.click(std::string(OPTIONS) + "/Close");
    g.click("MenuScene/MainMenu/Survival");
    g.frames(2);
    engine::GameObject* radar = g.game.gameController->radar;
    ASSERT_TRUE(radar->activeSelf());

    options().inGameRadarToggle->setIsOn(false);
    EXPECT_FALSE(profile().inGameRadarOn);
    EXPECT_FALSE(radar->activeSelf());

    g.game.app->openMainMenu();
    g.frames(1);
    g.click("MenuScene/MainMenu/Survival");
    g.frames(2);
    EXPECT_FALSE(radar->activeSelf());

    // The whole row is the switch, for keys and gamepads.
    g.game.app->openMainMenu();
    open();
    g.click(std::string(OPTIONS) + "/Radar");
    EXPECT_TRUE(profile().inGameRadarOn);
    g.click(std::string(OPTIONS) + "/Close");
    g.click("MenuScene/MainMenu/Survival");
    g.frames(2);
    EXPECT_TRUE(radar->activeSelf());
}

TEST_F(Options, TheSignInAreaHasThreeLooksEachShownOnce) {
    OnlineManager& online = *OnlineManager::Instance;
    const std::string area = std::string(OPTIONS) + "/Account";
    open();
    // Nothing of the player yet.
    EXPECT_FALSE(shown(area + "/LoginField"));
    EXPECT_FALSE(shown(area + "/SignIn"));
    EXPECT_EQ(options().usernameText->text, "");

    // The name, not signed in: the sign-in control.
    online.username = "Kara";
    online.isOnline = false;
    g.frames(1);
    EXPECT_EQ(options().usernameText->text, "Kara");
    EXPECT_TRUE(shown(area + "/SignIn"));
    EXPECT_FALSE(shown(area + "/LoginField"));
    EXPECT_TRUE(options().userDataLoaded);

    // Shown once for the panel's life: a later change of the state is not followed.
    online.isOnline = true;
    online.username = "Other";
    g.frames(1);
    EXPECT_EQ(options().usernameText->text, "Kara");

    // The picture fills in as soon as it arrives.
    auto picture = std::make_shared<platform::services::Picture>();
    picture->width = 2;
    picture->height = 1;
    picture->rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    online.userImage = picture;
    g.frames(1);
    EXPECT_TRUE(options().imageLoaded);
    EXPECT_EQ(options().userImage->getComponent<engine::RawImage>()->texture,
              OptionsManager::USER_PICTURE_TEXTURE);
}

TEST_F(Options, SignedInShowsTheNameWithThePicture) {
    OnlineManager& online = *OnlineManager::Instance;
    online.username = "Kara";
    online.isOnline = true;
    open();
    const std::string area = std::string(OPTIONS) + "/Account";
    EXPECT_TRUE(shown(area + "/LoginField"));
    EXPECT_FALSE(shown(area + "/SignIn"));
    EXPECT_EQ(options().usernameText->text, "Kara");
}

TEST_F(Options, ThePrivacyLinkOpensThePolicyInTheBrowser) {
    std::vector<std::string> opened;
    engine::Application::setUrlOpener([&opened](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    open();
    g.click(std::string(OPTIONS) + "/Privacy");
    engine::Application::setUrlOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{std::string(OptionsManager::PRIVACY_POLICY_ADDRESS)});
}

TEST_F(Options, TracksFollowEachOtherAtRandomAndPlayOnWhileAGameIsPaused) {
    g.seconds(0.5);
    ASSERT_TRUE(music().isPlaying());
    std::set<std::string> heard;
    for (int i = 0; i < 12; ++i) {
        heard.insert(music().clip()->name);
        music().stop();  // the track ends; the next starts within the check interval
        g.seconds(SoundtrackController::CHECK_INTERVAL + 0.05);
        ASSERT_TRUE(music().isPlaying()) << "after track " << i;
    }
    EXPECT_GE(heard.size(), 3u);

    g.click("MenuScene/MainMenu/Survival");
    g.frames(2);
    g.game.app->pauseGame();
    ASSERT_EQ(g.world.timeScale(), 0.0);
    const double at = music().time();
    g.seconds(1.0);
    EXPECT_GT(music().time(), at + 0.9) << "the music holds while paused";
    music().stop();
    g.seconds(SoundtrackController::CHECK_INTERVAL + 0.05);
    EXPECT_TRUE(music().isPlaying()) << "a new track starts while paused";
}

TEST_F(Options, HeardTracksReplaceTheirTimingsAndThePlayingOneGoesOnFromWhereItIs) {
    g.seconds(0.5);
    ASSERT_TRUE(music().isPlaying());
    auto* soundtrack = g.game.soundtrack->getComponent<SoundtrackController>();
    ASSERT_EQ(SoundtrackController::Instance, soundtrack);
    const auto playing = music().clip();
    ASSERT_TRUE(playing->samples.empty()) << "the scene holds the silent timings";
    const double at = music().time();
    ASSERT_GT(at, 0.0);

    // A heard version of every track: samples of the same length.
    std::vector<std::shared_ptr<const engine::AudioClip>> heard;
    for (const auto& track : soundtrack->soundtracks) {
        heard.push_back(engine::AudioClip::fromSamples(
            track->name, 100, std::vector<float>(static_cast<size_t>(track->length * 100), 0.5f)));
    }
    soundtrack->voice(heard);
    EXPECT_EQ(soundtrack->soundtracks, heard);
    ASSERT_EQ(music().clip()->name, playing->name);
    EXPECT_FALSE(music().clip()->samples.empty());
    EXPECT_TRUE(music().isPlaying());
    EXPECT_DOUBLE_EQ(music().time(), at);
}
