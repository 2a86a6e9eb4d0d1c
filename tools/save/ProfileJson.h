#pragma once
// The profile as JSON for the save inspector. Showing prints the stored record graph as it is
// (no migration): member names in stream order, enumerations by name (a number when it has
// none), floats in their shortest exact form ("NaN", "Infinity" and "-Infinity" as strings),
// lists as their "_items", "_size" and "_version". An object the graph refers to more than
// once is printed once, where it is first met, as {"$id": N, "$value": ...}, and as
// {"$ref": N} everywhere after, so the output grows with the file and never with the number
// of references; enumerations and strings of at most SHORT_STRING bytes are printed at each
// use. Making reads the same form back into a profile or cloud payload; a list may also be
// given as a plain array of its entries.

#include <optional>
#include <string>

#include "platform/nrbf/Records.h"
#include "progress/GameData.h"
#include "save/Json.h"

namespace save {

// Shared strings up to this many bytes are printed at each use (two equal reward dates).
inline constexpr std::size_t SHORT_STRING = 64;

// The stream as one JSON document, or none (with `error`) when it nests deeper than
// Json::MAX_DEPTH.
std::optional<std::string> showJson(const platform::nrbf::Stream& stream, std::string& error);

// What JSON states of a list beyond its entries.
struct ListShape {
    std::int32_t capacity = 0;  // the length of "_items"
    std::int32_t version = 0;   // "_version"
};
struct ProfileShapes {
    std::optional<ListShape> levelScores;  // none: the writer's own choice
    std::optional<ListShape> weapons;
};

// A profile, or a cloud payload, from a JSON object, and the shapes of its lists; none (with
// `error` naming the offset) when a member is missing, unknown or of the wrong type.
std::optional<progress::GameData> gameDataFromJson(const Json& json, ProfileShapes& shapes,
                                                   std::string& error);
std::optional<progress::GameData::OnlineGameData> onlineGameDataFromJson(const Json& json,
                                                                         ProfileShapes& shapes,
                                                                         std::string& error);

// Gives the lists of a profile's record graph the shapes JSON stated.
void applyShapes(platform::nrbf::Stream& stream, const ProfileShapes& shapes);

}  // namespace save
