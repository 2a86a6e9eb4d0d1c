// Fuzz target of loading a profile from the data directory, as the start-up does. Whatever
// "gamedat.sav" holds, loading must leave a profile, and what it saves must load back as the
// same profile; a file that is no profile is kept aside, never lost.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>

#include "engine/Application.h"
#include "engine/Log.h"
#include "progress/GameData.h"
#include "progress/ProfileFormat.h"

using progress::GameData;
using progress::ProfileFormat;

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

const std::filesystem::path& directory() {
    static const std::filesystem::path dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zerathon-fuzz-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr);
        engine::Application::setDataDirectoryOverride(pattern);
        engine::Log::setEnabled(false);
        return std::filesystem::path(pattern);
    }();
    return dir;
}

std::vector<std::uint8_t> contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = directory();
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    const std::filesystem::path file = dir / GameData::FILE_NAME;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    GameData::loadedGame.reset();
    GameData::Load();
    check(GameData::loadedGame != nullptr);
    check(GameData::saveRecord.failures == 0);
    const std::vector<std::uint8_t> kept = contents(dir / "gamedat.sav.damaged");
    const std::vector<std::uint8_t> old = contents(dir / "gamedat.sav.old");
    const std::vector<std::uint8_t> input(data, data + size);
    // The input stays whole somewhere: in place, kept aside as damaged, or copied as old.
    check(contents(file) == input || kept == input || old == input);

    check(GameData::Save().ok());
    const auto stored = ProfileFormat::readGameData(contents(file));
    check(stored.ok());
    check(ProfileFormat::writeGameData(stored.value()).value() ==
          ProfileFormat::writeGameData(*GameData::loadedGame).value());
    return 0;
}
