/*
 * Ties the settings widgets to the loaded profile and mirrors the platform's player data into the
 * sign-in area. On start the widgets take the stored values and then get their handlers; from
 * there a change is read back from its widget, written to the profile in memory and passed on to
 * the sound sources or the running game. Player data is polled each frame until shown, with one
 * flag for the name and one for the picture. Closing saves the profile before the overlay is
 * hidden.
 */
#include "app/OptionsManager.h"

#include <string>

#include "app/GameController.h"
#include "app/MiniGamePanelController.h"
#include "engine/Application.h"
#include "engine/Wiring.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderResources.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "progress/GameData.h"
#include "progress/OnlineManager.h"

void OptionsManager::start() {
    // A profile must be loaded before this hook runs, because loadedGame is dereferenced here.
    const progress::GameData& profile = *progress::GameData::loadedGame;
    // The values first, the handlers after: showing the stored values changes nothing.
    if (engine::wired(audioSlider, "OptionsManager.audioSlider")) {
        audioSlider->setValue(profile.audioVolume);
        audioSlider->onValueChanged.addListener([this](float) { onAudioChange(); });
    }
    if (engine::wired(sfxSlider, "OptionsManager.sfxSlider")) {
        sfxSlider->setValue(profile.sfxVolume);
        sfxSlider->onValueChanged.addListener([this](float) { onSFXChange(); });
    }
    if (engine::wired(inGameRadarToggle, "OptionsManager.inGameRadarToggle")) {
        inGameRadarToggle->setIsOn(profile.inGameRadarOn);
        inGameRadarToggle->onValueChanged.addListener([this](bool) { onInGameRadarToggleChange(); });
    }
    // Without a tagged object, online keeps its earlier value; if that is null, update() returns
    // at once.
    if (engine::GameObject* app = world().findWithTag("AppController")) {
        online = app->getComponent<OnlineManager>();
    }
    if (engine::wired(loginField, "OptionsManager.loginField")) loginField->setActive(false);
    if (engine::wired(applicationVersion, "OptionsManager.applicationVersion")) {
        applicationVersion->text = "V" + std::string(engine::Application::version());
    }
}

void OptionsManager::update() {
    if (online == nullptr) return;
    // Name and picture may arrive in different frames, so neither waits for the other.
    if (!userDataLoaded && !online->username.empty()) showUserData();
    if (!imageLoaded && online->userImage != nullptr) showUserImage();
}

void OptionsManager::showUserData() {
    if (usernameText != nullptr) usernameText->text = online->username;
    if (signInButton != nullptr) signInButton->setActive(!online->isOnline);
    if (loginField != nullptr) loginField->setActive(online->isOnline);
    userDataLoaded = true;
}

// imageLoaded is set only at the end, so an early return leaves it false and update() tries again
// next frame.
void OptionsManager::showUserImage() {
    if (!engine::wired(userImage, "OptionsManager.userImage")) return;
    auto* picture = userImage->getComponent<engine::RawImage>();
    if (picture == nullptr) return;
    const platform::services::Picture& from = *online->userImage;
    engine::TextureData texture;
    texture.width = from.width;
    texture.height = from.height;
    texture.rgba = from.rgba;
    texture.repeat = false;
    // Registered before the RawImage is given the name, since the widget refers to its texture by
    // name.
    world().system<engine::RenderResources>().setTexture(std::string(USER_PICTURE_TEXTURE),
                                                         std::move(texture));
    picture->texture = std::string(USER_PICTURE_TEXTURE);
    imageLoaded = true;
}

void OptionsManager::onAudioChange() {
    const float value = audioSlider->value();
    progress::GameData::loadedGame->audioVolume = value;
    setVolumesInSceneObject(audioSceneObject, value);
}

void OptionsManager::onSFXChange() {
    const float value = sfxSlider->value();
    progress::GameData::loadedGame->sfxVolume = value;
    setVolumesInSceneObject(sfxSceneObject, value);
}

// Covers sources on the object itself, then those below it. The value is set outright, not scaled,
// so a source found by both passes still ends at it: 0.4 stays 0.4.
void OptionsManager::setVolumesInSceneObject(engine::GameObject* gameObj, float value) {
    if (gameObj == nullptr) return;
    std::vector<engine::AudioSource*> audios;
    gameObj->getComponents(audios);
    setAllAudio(audios, value);
    audios.clear();
    gameObj->getComponentsInChildren(audios);
    setAllAudio(audios, value);
}

void OptionsManager::setAllAudio(const std::vector<engine::AudioSource*>& audios, float value) {
    for (engine::AudioSource* audio : audios)
        audio->setVolume(value);
}

void OptionsManager::onInGameRadarToggleChange() {
    const bool isOn = inGameRadarToggle->isOn();
    progress::GameData::loadedGame->inGameRadarOn = isOn;
    // With no game controller instance, just the profile changes.
    if (GameController::Instance != nullptr) GameController::Instance->setRadar(isOn);
}

// The overlay closes whether or not the save succeeded.
void OptionsManager::saveCloseOptions() {
    (void)progress::GameData::Save();  // a failure is recorded for the player to be told
    if (engine::wired(miniGamePanelController, "OptionsManager.miniGamePanelController")) {
        miniGamePanelController->closeMiniGamePanel();
    }
}

void OptionsManager::onPrivacyLinkClicked() {
    engine::Application::openUrl(std::string(PRIVACY_POLICY_ADDRESS));
}
