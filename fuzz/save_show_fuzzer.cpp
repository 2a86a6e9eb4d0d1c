// Fuzz target of the save inspector's show and make. Whatever stream is read, its JSON must be
// produced (or refused for nesting too deep), must parse as JSON again, and when the stream is
// a current profile or cloud payload, making it from that JSON must give the same one back.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"
#include "progress/ProfileFormat.h"
#include "save/Json.h"
#include "save/ProfileJson.h"

namespace nrbf = platform::nrbf;
using progress::GameData;
using progress::ProfileFormat;

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

// The bytes the game writes for what `stream` maps to, or none when it maps to nothing or to
// an old profile (of which the game takes only the version and the reached level, so that
// make, which wants every member, may refuse what show prints of it).
// NaNs as one NaN: JSON shows every NaN as "NaN", whatever its payload bits.
float canonical(float value) {
    return std::isnan(value) ? std::numeric_limits<float>::quiet_NaN() : value;
}

template <class Profile>
void canonicalNaNs(Profile& profile) {
    if constexpr (std::is_same_v<Profile, GameData>) {
        profile.audioVolume = canonical(profile.audioVolume);
        profile.sfxVolume = canonical(profile.sfxVolume);
    }
    auto achievements = std::make_shared<GameData::AchievementData>(*profile.achievements);
    for (progress::LevelBestScore& entry : achievements->levelScores)
        entry.accuracy = canonical(entry.accuracy);
    profile.achievements = std::move(achievements);
}

template <class Map, class Write>
std::vector<std::uint8_t> normalised(const nrbf::Stream& stream, Map map, Write write) {
    auto mapped = map(stream);
    if (!mapped || mapped.value().gameVersion <= GameData::LAST_OLD_VERSION) return {};
    canonicalNaNs(mapped.value());
    const auto bytes = write(mapped.value());
    check(bytes.ok());
    return bytes.value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto stream =
        nrbf::read(std::span<const std::uint8_t>(data, size), ProfileFormat::limits());
    if (!stream) return 0;
    std::string error;
    const std::optional<std::string> shown = save::showJson(stream.value(), error);
    if (!shown) {
        check(error.find("nests deeper") != std::string::npos);
        return 0;
    }
    const std::optional<save::Json> json = save::Json::parse(*shown, error);
    check(json.has_value());

    const std::vector<std::uint8_t> profile =
        normalised(stream.value(), ProfileFormat::gameDataFromStream, ProfileFormat::writeGameData);
    if (!profile.empty()) {
        save::ProfileShapes shapes;
        const auto made = save::gameDataFromJson(*json, shapes, error);
        // Make refuses members the game does not know, which readers skip.
        if (!made) {
            check(error.find("has no member") != std::string::npos);
            return 0;
        }
        // Read back as the game reads it, so that both sides pass the same checks.
        nrbf::Stream out = ProfileFormat::gameDataToStream(*made);
        save::applyShapes(out, shapes);
        const auto reread = nrbf::read(nrbf::write(out).value(), ProfileFormat::limits());
        check(reread.ok());
        check(normalised(reread.value(), ProfileFormat::gameDataFromStream,
                         ProfileFormat::writeGameData) == profile);
    }
    const std::vector<std::uint8_t> payload =
        normalised(stream.value(), ProfileFormat::onlineGameDataFromStream,
                   ProfileFormat::writeOnlineGameData);
    if (!payload.empty()) {
        save::ProfileShapes shapes;
        const auto made = save::onlineGameDataFromJson(*json, shapes, error);
        // Make refuses members the game does not know, which readers skip.
        if (!made) {
            check(error.find("has no member") != std::string::npos);
            return 0;
        }
        nrbf::Stream out = ProfileFormat::onlineGameDataToStream(*made);
        save::applyShapes(out, shapes);
        const auto reread = nrbf::read(nrbf::write(out).value(), ProfileFormat::limits());
        check(reread.ok());
        check(normalised(reread.value(), ProfileFormat::onlineGameDataFromStream,
                         ProfileFormat::writeOnlineGameData) == payload);
    }
    return 0;
}
