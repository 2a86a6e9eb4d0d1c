#pragma once
// The weapons a survivor can hold. The game knows it as `Weapon::WeaponType` (the weapons
// include it under that name); the profile stores it as a 32-bit signed integer and may hold a
// number that has no name.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace progress {

enum class WeaponType : std::int32_t {
    NONE = 0,
    PISTOL = 1,
    AK47 = 2,
    UZI = 3,
};

inline constexpr std::array<std::string_view, 4> WEAPON_TYPE_NAMES = {"NONE", "PISTOL", "AK47",
                                                                      "UZI"};

// The name of a weapon type ("AK47"), or none for a number without one.
inline std::optional<std::string_view> weaponTypeName(WeaponType type) {
    const auto i = static_cast<std::int32_t>(type);
    if (i < 0 || i >= static_cast<std::int32_t>(WEAPON_TYPE_NAMES.size())) return std::nullopt;
    return WEAPON_TYPE_NAMES[static_cast<std::size_t>(i)];
}

// The weapon type of a name, or none.
inline std::optional<WeaponType> weaponTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < WEAPON_TYPE_NAMES.size(); ++i) {
        if (WEAPON_TYPE_NAMES[i] == name) return static_cast<WeaponType>(i);
    }
    return std::nullopt;
}

}  // namespace progress
