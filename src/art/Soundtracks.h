#pragma once
// The game's music: four synthesized battle tracks for a fight on a strange planet, each one to
// three minutes long, made on first use and shared read-only after. The menu and the games play
// them in random order.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace art::music {

// --- Names (AudioClip::name) ---
inline constexpr std::string_view RED_DUST_SIEGE = "redDustSiege";  // driving, 132 bpm
inline constexpr std::string_view HIVE_PULSE = "hivePulse";         // heavy half time, 104 bpm
inline constexpr std::string_view ORBITAL_DROP = "orbitalDrop";     // fast, 150 bpm
inline constexpr std::string_view LAST_LIGHT = "lastLight";         // slow tense build, 92 bpm

// Every track, in a fixed order.
const std::vector<std::string_view>& names();

// The track of a name, made on the first call and the same object after; null when unknown.
// Safe to call from several threads.
std::shared_ptr<const engine::AudioClip> clip(std::string_view name);

// Every track's clip, in the order of names().
std::vector<std::shared_ptr<const engine::AudioClip>> all();

}  // namespace art::music
