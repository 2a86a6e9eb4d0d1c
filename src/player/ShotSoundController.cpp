/*
 * Sets the volumes of a shot's audio sources from the loaded game and plays the hit sound on
 * request.
 */
#include "player/ShotSoundController.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "progress/GameData.h"

void ShotSoundController::awake() {
    if (engine::GameObject* child = gameObject().findChild(HIT_SOUND_CHILD)) {
        audioSrc = child->getComponent<engine::AudioSource>();
    }
    if (progress::GameData::loadedGame == nullptr) return;
    const float volume = progress::GameData::loadedGame->sfxVolume;
    std::vector<engine::AudioSource*> sources;
    gameObject().getComponentsInChildren(sources, true);
    for (engine::AudioSource* source : sources)
        source->setVolume(volume * shotSoundPower);
    // Must come after the loop, which also reaches the hit source on the child and gives it
    // shotSoundPower.
    if (audioSrc != nullptr) audioSrc->setVolume(volume * hitSoundPower);
}

void ShotSoundController::playHitSound() {
    if (audioSrc != nullptr) audioSrc->play();
}
