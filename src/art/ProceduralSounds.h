#pragma once
// The game's sounds, synthesized on first use (so the build needs no recordings) and shared
// read-only after: weapon shots, the empty click, the reload, hits, the survivor's footsteps,
// hurt and death, the enemies' run, bite and death, pickups, interface clicks and two music tracks.
// Clips are mono at SAMPLE_RATE; their lengths are real, so headless playback lasts as long
// as the sound would.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace art::sounds {

inline constexpr int SAMPLE_RATE = 22050;  // samples per second of every clip

// --- Names (AudioClip::name) ---
inline constexpr std::string_view FOOTSTEPS = "footsteps";  // loop, two steps in 0.5 s
inline constexpr std::string_view PLAYER_DEATH = "playerDeath";
inline constexpr std::string_view PLAYER_HURT = "playerHurt";  // a thud and a pained grunt
inline constexpr std::string_view PISTOL_SHOT = "pistolShot";
inline constexpr std::string_view AK47_SHOT = "ak47Shot";
inline constexpr std::string_view UZI_SHOT = "uziShot";
inline constexpr std::string_view EMPTY_CLICK = "emptyClick";
inline constexpr std::string_view RELOAD = "reload";  // exactly 2 s: magazine out, in, bolt
inline constexpr std::string_view SHOT_HIT = "shotHit";
inline constexpr std::string_view SPIDER_RUN = "spiderRun";  // loop
inline constexpr std::string_view SPIDER_BITE = "spiderBite";
inline constexpr std::string_view SPIDER_DEATH = "spiderDeath";
inline constexpr std::string_view MONSTER_RUN = "monsterRun";  // loop
inline constexpr std::string_view MONSTER_BITE = "monsterBite";
inline constexpr std::string_view MONSTER_DEATH = "monsterDeath";
inline constexpr std::string_view NEST_DEATH = "nestDeath";
inline constexpr std::string_view COIN_PICKUP = "coinPickup";
inline constexpr std::string_view CRYSTAL_PICKUP = "crystalPickup";
inline constexpr std::string_view AMMO_PICKUP = "ammoPickup";
inline constexpr std::string_view BUTTON_CLICK = "buttonClick";
inline constexpr std::string_view PURCHASE = "purchase";              // a till's ring, 0.8 s
inline constexpr std::string_view WEAPON_UNLOCKED = "weaponUnlocked";  // a short fanfare
inline constexpr std::string_view MENU_MUSIC = "menuMusic";  // loop, calm
inline constexpr std::string_view GAME_MUSIC = "gameMusic";  // loop, driving

// Every name above.
const std::vector<std::string_view>& names();

// The clip of a name, made on the first call and the same object after; null when unknown.
// Safe to call from several threads.
std::shared_ptr<const engine::AudioClip> clip(std::string_view name);

}  // namespace art::sounds
