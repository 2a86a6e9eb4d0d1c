#pragma once
// The survivor's sounds, synthesised once on first use and shared by every world.

#include <memory>

#include "app/GameTypes.h"
#include "engine/audio/AudioClip.h"

struct SurvivorSounds {
    std::shared_ptr<const engine::AudioClip> footsteps;  // "survivorFootsteps": a loop
    std::shared_ptr<const engine::AudioClip> death;      // "survivorDeath"
    std::shared_ptr<const engine::AudioClip> emptyShot;  // "emptyShot": one click
    // "reloadAmmo": 2 s, so that a reload lasts the weapon's reloadTime.
    std::shared_ptr<const engine::AudioClip> reload;
    std::shared_ptr<const engine::AudioClip> hit;         // "shotHit"
    std::shared_ptr<const engine::AudioClip> pistolShot;  // "pistolShot"
    std::shared_ptr<const engine::AudioClip> ak47Shot;    // "ak47Shot"
    std::shared_ptr<const engine::AudioClip> uziShot;     // "uziShot"

    // The firing sound of a weapon kind (the pistol's for NONE).
    const std::shared_ptr<const engine::AudioClip>& shotOf(WeaponType type) const;
};

const SurvivorSounds& survivorSounds();
