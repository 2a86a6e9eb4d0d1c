#pragma once
// The names of the procedural art, for content to put into mesh renderers, materials and
// images (sounds are named in ProceduralSounds.h). The models, textures and pictures behind them
// are built at start-up (see models/ModelLibrary.h, ProceduralTextures.h, Pictures.h); animated
// models are posed from the motion their object's animation state declares.

#include <string_view>

namespace art {

// --- Animated models (MeshRenderer::mesh) ---
inline constexpr std::string_view SURVIVOR = "survivor";  // holds its held model forward (+z)
inline constexpr std::string_view SPIDER_SMALL = "spiderSmall";
inline constexpr std::string_view SPIDER_MEDIUM = "spiderMedium";
inline constexpr std::string_view SPIDER_LARGE = "spiderLarge";
inline constexpr std::string_view SPIDER_XLARGE = "spiderXLarge";
inline constexpr std::string_view SPIDER_SHOT_BIRTH_MUTANT = "spiderShotBirthMutant";
inline constexpr std::string_view SPIDER_DIVIDED_MUTANT = "spiderDividedMutant";
inline constexpr std::string_view MONSTER_SMALL = "monsterSmall";
inline constexpr std::string_view MONSTER_MEDIUM = "monsterMedium";
inline constexpr std::string_view MONSTER_LARGE = "monsterLarge";
inline constexpr std::string_view MONSTER_XLARGE = "monsterXLarge";
inline constexpr std::string_view NEST = "nest";  // breathes while idle; sink it by moving it down

// --- Held models (MeshRenderer::heldMesh; drawn in the survivor's hands) ---
inline constexpr std::string_view HELD_PISTOL = "heldPistol";
inline constexpr std::string_view HELD_AK47 = "heldAk47";
inline constexpr std::string_view HELD_UZI = "heldUzi";

// --- Still models ---
inline constexpr std::string_view SHOT = "shot";         // glowing bolt flying along +z
inline constexpr std::string_view COIN = "coin";         // upright gold coin, face along z
inline constexpr std::string_view CRYSTAL = "crystal";   // glowing blue crystal
inline constexpr std::string_view AMMO_BOX = "ammoBox";  // 1 x 0.6 x 0.7 box; the material tints it
inline constexpr std::string_view GROUND = "ground";  // 1 x 1 quad on x-z, texture in world space
inline constexpr std::string_view CUBE = "cube";      // unit cube around the origin

// --- Textures ---
inline constexpr std::string_view GROUND_DESERT = "groundDesert";
inline constexpr std::string_view GROUND_ROCK = "groundRock";
inline constexpr std::string_view GROUND_MOSS = "groundMoss";
inline constexpr std::string_view GROUND_ASH = "groundAsh";

// --- Interface pictures (Image::sprite; rows from the top, alpha for the shape) ---
inline constexpr std::string_view JOYSTICK_BASE = "joystick_base";  // round frame, 192 px
inline constexpr std::string_view JOYSTICK_KNOB = "joystick_knob";  // round knob, 128 px
inline constexpr std::string_view DAMAGE_OVERLAY =
    "damage_overlay";  // red at the edges, clear inside
inline constexpr std::string_view ICON_COIN = "coin_icon";
inline constexpr std::string_view ICON_CRYSTAL = "crystal_icon";
inline constexpr std::string_view ICON_PAUSE = "pause_icon";
inline constexpr std::string_view ICON_RELOAD = "reload_icon";
inline constexpr std::string_view RECORD_MARK = "record_mark";  // a star beside a new best
inline constexpr std::string_view RADAR = "radar";              // a round radar screen
// Deep space with a nebula and stars, 512 x 288 px; also behind screens without a scene camera.
inline constexpr std::string_view SPACE_BACKDROP = "space_backdrop";
inline constexpr std::string_view WEAPON_PISTOL = "weapon_pistol";  // drawings, 256 x 128 px
inline constexpr std::string_view WEAPON_AK47 = "weapon_ak47";
inline constexpr std::string_view WEAPON_UZI = "weapon_uzi";
// A padlock in a 128 x 64 px picture: a locked item, in the place of a weapon's drawing.
inline constexpr std::string_view ICON_LOCK = "lock_icon";
inline constexpr std::string_view ICON_PLUS = "plus_icon";  // a round plus sign, white to tint
// Buttons of the market's tabs, 256 x 96 px: the selected tab lit, the others dim.
inline constexpr std::string_view MARKET_TAB_ACTIVE = "market_tab_active";
inline constexpr std::string_view MARKET_TAB_PASSIVE = "market_tab_passive";

// --- The episode map's pictures (MapPictures.h; planets are named by planetPicture) ---
inline constexpr std::string_view MAP_SHIP = "map_ship";      // nose up, 128 x 128 px
inline constexpr std::string_view MAP_FLAME = "map_flame";    // exhaust, points down, 64 x 128
inline constexpr std::string_view MAP_FLAG = "map_flag";      // pole on the left, 96 x 128
inline constexpr std::string_view MAP_FINGER = "map_finger";  // a hand pointing up-left, 128 px
inline constexpr std::string_view MAP_STAR = "map_star";      // a soft five-pointed star, 128 px
inline constexpr std::string_view MAP_ROUTE_DOT = "map_route_dot";  // faint dot of a route, 32 px

}  // namespace art
