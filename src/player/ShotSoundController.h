#pragma once
// The sounds of a bullet: the firing sound of its sources, and the hit sound of `audioSrc`,
// each at its own share of the profile's effects volume.

#include "engine/World.h"

namespace engine {
class AudioSource;
}

class ShotSoundController : public engine::ComponentT<ShotSoundController> {
  public:
    // The name of the shot's child whose source plays the hit sound.
    static constexpr const char* HIT_SOUND_CHILD = "HitSound";

    engine::AudioSource* audioSrc = nullptr;  // the hit sound; found at creation
    float shotSoundPower = 1.0f;              // share of the effects volume, firing sound
    float hitSoundPower = 0.2f;               // share of the effects volume, hit sound

    // Sets the volumes: every source of the shot at shotSoundPower, then audioSrc at
    // hitSoundPower.
    void awake() override;
    void playHitSound();
};
