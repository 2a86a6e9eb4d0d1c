// Fuzz target of the save inspector's JSON reader and of making a profile from JSON. Any text
// must parse or be refused with an error, never crash; a profile or cloud payload made from it
// must write, read back, and show as JSON that parses again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"
#include "progress/ProfileFormat.h"
#include "save/Json.h"
#include "save/ProfileJson.h"

namespace nrbf = platform::nrbf;
using progress::ProfileFormat;

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

void writeAndShow(nrbf::Stream stream, const save::ProfileShapes& shapes) {
    save::applyShapes(stream, shapes);
    const auto bytes = nrbf::write(stream);
    check(bytes.ok());
    const auto again = nrbf::read(bytes.value(), ProfileFormat::limits());
    check(again.ok());
    std::string error;
    const auto shown = save::showJson(again.value(), error);
    check(shown.has_value());
    check(save::Json::parse(*shown, error).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto json =
        save::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!json) {
        check(!error.empty());
        return 0;
    }
    save::ProfileShapes shapes;
    if (const auto profile = save::gameDataFromJson(*json, shapes, error)) {
        writeAndShow(ProfileFormat::gameDataToStream(*profile), shapes);
    }
    save::ProfileShapes onlineShapes;
    if (const auto payload = save::onlineGameDataFromJson(*json, onlineShapes, error)) {
        writeAndShow(ProfileFormat::onlineGameDataToStream(*payload), onlineShapes);
    }
    return 0;
}
