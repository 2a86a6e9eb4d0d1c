// zerathon-save: the save inspector, for players and for tests.
//
//   zerathon-save show FILE [--online]       prints the stored graph as one JSON object
//   zerathon-save make JSON FILE [--online]  writes a profile (or cloud payload) from JSON
//
// Exit status: 0 done; 1 wrong usage; 2 the input cannot be read (one line on standard error
// says what is wrong and at which offset); 3 the output cannot be written.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"
#include "progress/ProfileFile.h"
#include "progress/ProfileFormat.h"
#include "save/Json.h"
#include "save/ProfileJson.h"

namespace {

using progress::ProfileFile;
using progress::ProfileFormat;

// The commands hand these values back through main as the process exit status, and the numbers are
// also stated in HELP, so the two must change together. A command stops at its first failure:
// anything up to having a record graph is UNREADABLE, while encoding and writing that graph is
// UNWRITABLE.
constexpr int USAGE = 1;
constexpr int UNREADABLE = 2;
constexpr int UNWRITABLE = 3;

// Returns the status it was given, so a caller can report and leave in one statement.
int complain(int status, const std::string& where, const std::string& what) {
    std::fprintf(stderr, "zerathon-save: %s: %s\n", where.c_str(), what.c_str());
    return status;
}

// Serves the JSON text of make as well as the profile of show. On failure only error is set and
// bytes stays as it was.
bool readInput(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    auto read = ProfileFile::read(path);
    if (!read) {
        error = read.error().message;
        return false;
    }
    bytes = std::move(read.value());
    return true;
}

int show(const std::string& path, bool online) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!readInput(path, bytes, error)) return complain(UNREADABLE, path, error);
    const platform::nrbf::Result<platform::nrbf::Stream> stream =
        platform::nrbf::read(bytes, ProfileFormat::limits());
    if (!stream) return complain(UNREADABLE, path, stream.error().message());
    // The decoded value is used only as a check that the graph really is the kind of file asked
    // for; what gets printed is the stream itself, so the output keeps what the file stores.
    if (online) {
        const auto payload = ProfileFormat::onlineGameDataFromStream(stream.value());
        if (!payload) return complain(UNREADABLE, path, payload.error().message());
    } else {
        const auto profile = ProfileFormat::gameDataFromStream(stream.value());
        if (!profile) return complain(UNREADABLE, path, profile.error().message());
    }
    // Nesting can still be too deep for JSON here, after decoding has succeeded. The whole
    // document is built before anything is printed, so a failure leaves standard output empty.
    const std::optional<std::string> json = save::showJson(stream.value(), error);
    if (!json) return complain(UNREADABLE, path, error);
    std::fwrite(json->data(), 1, json->size(), stdout);
    return 0;
}

int make(const std::string& jsonPath, const std::string& path, bool online) {
    std::vector<std::uint8_t> text;
    std::string error;
    if (!readInput(jsonPath, text, error)) return complain(UNREADABLE, jsonPath, error);
    // The bytes carry no terminator, so the view passes their length along.
    const std::optional<save::Json> json = save::Json::parse(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), error);
    if (!json) return complain(UNREADABLE, jsonPath, error);
    // Filled while the JSON is read and used only once the stream exists. A list with 3 entries in
    // an "_items" of length 8, for example, leaves a capacity of 8 here.
    save::ProfileShapes shapes;
    platform::nrbf::Stream stream;
    if (online) {
        const auto payload = save::onlineGameDataFromJson(*json, shapes, error);
        if (!payload) return complain(UNREADABLE, jsonPath, error);
        stream = ProfileFormat::onlineGameDataToStream(*payload);
    } else {
        const auto profile = save::gameDataFromJson(*json, shapes, error);
        if (!profile) return complain(UNREADABLE, jsonPath, error);
        stream = ProfileFormat::gameDataToStream(*profile);
    }
    // Has to come after the stream is built, since it alters the lists in it, and before it is
    // encoded, or the stated shapes would not reach the file.
    save::applyShapes(stream, shapes);
    // Encoding finishes in memory before FILE is touched, so a graph that cannot be encoded leaves
    // an existing file as it was.
    const platform::nrbf::Result<std::vector<std::uint8_t>> bytes = platform::nrbf::write(stream);
    if (!bytes) return complain(UNWRITABLE, path, bytes.error().message());
    if (const engine::Status written = ProfileFile::write(path, bytes.value()); !written) {
        return complain(UNWRITABLE, path, written.error().message);
    }
    return 0;
}

// The help, laid out as the game's own (the build turns it into the manual page).
constexpr const char* HELP =
    "Usage: zerathon-save show FILE [--online]\n"
    "       zerathon-save make JSON FILE [--online]\n"
    "\n"
    "zerathon-save shows a Zerathon profile (\"gamedat.sav\") or cloud payload as JSON, and\n"
    "makes one from such JSON.\n"
    "\n"
    "Commands:\n"
    "  show FILE              print the profile FILE as one JSON object\n"
    "  make JSON FILE         write the profile in the JSON file JSON to FILE, replacing FILE\n"
    "                         atomically\n"
    "\n"
    "Options:\n"
    "  --online               the file is a cloud payload rather than a profile\n"
    "  --help                 print this text and exit\n"
    "  --version              print the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0                      done\n"
    "  1                      wrong usage\n"
    "  2                      the input cannot be read (one line on standard error says what\n"
    "                         is wrong and at which offset)\n"
    "  3                      the output cannot be written\n";

// Goes to standard error, unlike --help, so that standard output carries no help text when the
// arguments are wrong.
int usage() {
    std::fputs(HELP, stderr);
    return USAGE;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    bool online = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Acts as soon as it is met, whatever else was given: "show --version --help" prints the
        // version, because that comes first.
        if (arg == "--help") {
            std::fputs(HELP, stdout);
            return 0;
        }
        if (arg == "--version") {
            // The precision bounds the output, so the version text needs no terminator; printf
            // takes it as an int, hence the cast.
            std::printf("zerathon-save %.*s\n",
                        static_cast<int>(engine::Application::version().size()),
                        engine::Application::version().data());
            return 0;
        }
        if (arg == "--online") {
            online = true;
        } else {
            // An unknown option lands here too and counts as an argument: "show a.sav --foo" makes
            // three, which matches neither command and ends in usage.
            args.emplace_back(arg);
        }
    }
    // Options are already taken out, so --online may stand anywhere, even before the command word.
    if (args.size() == 2 && args[0] == "show") return show(args[1], online);
    if (args.size() == 3 && args[0] == "make") return make(args[1], args[2], online);
    return usage();
}
