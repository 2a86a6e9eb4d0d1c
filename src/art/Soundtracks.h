#pragma once
// The game's music: four synthesized battle tracks for a fight on a strange planet, each one to
// three minutes long, made on first use and shared read-only after. The menu and the games play
// them in random order. Synthesis takes a while (about 0.2 s a track), so the scene holds the
// tracks' silent timings and the window has them synthesized once the menu is up.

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

// Every track as a clip without samples, of exactly the length of the heard one, in the order
// of names(): nothing is synthesized, so a run that plays no sound (headless, the tests) pays
// nothing for the music and still times its tracks as the window does. clip() of its name gives
// the heard track.
std::vector<std::shared_ptr<const engine::AudioClip>> all();

}  // namespace art::music
