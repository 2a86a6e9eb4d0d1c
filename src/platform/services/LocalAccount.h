#pragma once
// The desktop's player: the local account. Its name is the account's full name (the first
// field of GECOS) or else its login name; its picture is the account's face image (~/.face)
// where that can be read, or else the initials of the name on a disc of a colour drawn from
// the name.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/GameServices.h"

namespace platform::services {

struct LocalAccount {
    std::string login;           // the account's login name; the player's key on the boards
    std::string fullName;        // GECOS full name; may be empty
    std::filesystem::path home;  // the home directory; may be empty

    // The account the game runs under (login "player" when the system has no entry for it).
    static LocalAccount current();

    // The full name, or the login name when there is none.
    std::string displayName() const;
    // The face image, or the drawn initials.
    Picture picture() const;
};

// Largest face image decoded, in pixels a side; larger ones are left for the initials.
inline constexpr int MAX_FACE_SIDE = 1024;

// The picture in an image file (PNG, JPEG, ...); none when it cannot be read or is too large.
std::optional<Picture> readFaceImage(const std::filesystem::path& file);
// Up to two initials of `name` (the first letter or digit of its first two words, upper case)
// on a disc of a colour drawn from the name, `size` pixels a side on transparent corners.
Picture initialsPicture(std::string_view name, int size = 128);
// The letters initialsPicture draws: "?" when the name has none it can draw.
std::string initialsOf(std::string_view name);

}  // namespace platform::services
