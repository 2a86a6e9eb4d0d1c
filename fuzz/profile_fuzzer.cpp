// Fuzz target of the profile's reader. Any input must be read or refused with an error value,
// never crash; whatever is read must write out again and read back as the same stream (the
// writer's output is a fixed point); and a profile or cloud payload mapped from it must write
// and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"
#include "progress/ProfileFormat.h"

namespace nrbf = platform::nrbf;
using progress::GameData;
using progress::ProfileFormat;

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

void recordsRoundTrip(std::span<const std::uint8_t> bytes) {
    const nrbf::Result<nrbf::Stream> stream = nrbf::read(bytes);
    if (!stream) return;
    const nrbf::Result<std::vector<std::uint8_t>> written = nrbf::write(stream.value());
    if (!written) {
        // Only in-place objects chained by references beyond the writer's nesting limit.
        check(written.error().code == nrbf::ErrorCode::LimitExceeded);
        return;
    }
    const nrbf::Result<nrbf::Stream> again = nrbf::read(written.value());
    check(again.ok());
    const nrbf::Result<std::vector<std::uint8_t>> rewritten = nrbf::write(again.value());
    check(rewritten.ok() && rewritten.value() == written.value());
}

template <class Profile, class Read, class Write>
void profileRoundTrip(std::span<const std::uint8_t> bytes, Read read, Write write) {
    const progress::Result<Profile> profile = read(bytes);
    if (!profile) return;
    const progress::Result<std::vector<std::uint8_t>> written = write(profile.value());
    check(written.ok());
    const progress::Result<Profile> again = read(written.value());
    check(again.ok());
    const progress::Result<std::vector<std::uint8_t>> rewritten = write(again.value());
    check(rewritten.ok() && rewritten.value() == written.value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    recordsRoundTrip(bytes);
    profileRoundTrip<GameData>(bytes, ProfileFormat::readGameData, ProfileFormat::writeGameData);
    profileRoundTrip<GameData::OnlineGameData>(bytes, ProfileFormat::readOnlineGameData,
                                               ProfileFormat::writeOnlineGameData);
    return 0;
}
