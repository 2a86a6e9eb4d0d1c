#pragma once
// The options panel of the overlay: the music and effect volumes, the in-game radar, the
// player's sign-in area, the version line and the privacy link. Changes go into the profile at
// once and volumes reach the audio sources they drive at once; the profile file is written when
// the panel is closed.
//
// The sign-in area has three looks: nothing of the player until the platform names them, the
// name with the sign-in control (not signed in), and the name with the picture (signed in). Each
// step happens once for the life of the panel.

#include <string_view>
#include <vector>

#include "engine/World.h"

namespace engine {
class AudioSource;
class Slider;
class Text;
class Toggle;
}  // namespace engine

class MiniGamePanelController;
class OnlineManager;

class OptionsManager : public engine::ComponentT<OptionsManager> {
  public:
    // The privacy policy's web page, a value of the build.
    static constexpr std::string_view PRIVACY_POLICY_ADDRESS = "https://zerathon.org/privacy";
    // The name under which the player's picture is kept among the interface's textures.
    static constexpr std::string_view USER_PICTURE_TEXTURE = "user_picture";

    // --- Scene references ---
    engine::Slider* audioSlider = nullptr;          // music volume, 0 to 1
    engine::Slider* sfxSlider = nullptr;            // sound-effect volume, 0 to 1
    engine::Toggle* inGameRadarToggle = nullptr;    // radar shown in games
    engine::GameObject* audioSceneObject = nullptr;  // the music sources are on and under it
    engine::GameObject* sfxSceneObject = nullptr;    // the effect sources are on and under it
    engine::GameObject* loginField = nullptr;        // the signed-in area: name and picture
    engine::Text* usernameText = nullptr;
    engine::GameObject* userImage = nullptr;     // carries the RawImage of the player's picture
    engine::GameObject* signInButton = nullptr;  // shown while not signed in
    engine::Text* applicationVersion = nullptr;
    MiniGamePanelController* miniGamePanelController = nullptr;
    OnlineManager* online = nullptr;  // found at start on the object tagged "AppController"

    // --- State ---
    bool imageLoaded = false;     // the picture is in userImage
    bool userDataLoaded = false;  // the name and the sign-in state are shown

    // --- Hooks ---
    void start() override;
    void update() override;

    // --- Handlers ---
    void onAudioChange();
    void onSFXChange();
    void onInGameRadarToggleChange();
    void saveCloseOptions();  // the close button: saves the profile, closes the overlay
    void onPrivacyLinkClicked();

    // --- Volumes ---
    static void setVolumesInSceneObject(engine::GameObject* gameObj, float value);
    static void setAllAudio(const std::vector<engine::AudioSource*>& audios, float value);

  private:
    void showUserData();
    void showUserImage();
};
