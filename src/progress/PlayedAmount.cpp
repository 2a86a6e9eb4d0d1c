/*
 * Stores the count as one text line together with a digest of the profile's cloud payload, and on
 * loading accepts it only if the digest computed afresh is the same. Every failure to load ends in
 * 0.
 */
#include "progress/PlayedAmount.h"

#include <charconv>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "progress/GameData.h"
#include "progress/ProfileFile.h"

namespace progress {

namespace {

// The file's one line: "<count> <digest in hex>".
std::string format(std::int64_t count, std::uint64_t digest) {
    // A 64-bit value takes at most 16 hex digits. to_chars writes no terminator, so the string is
    // built from the returned end.
    char hex[17];
    const auto end = std::to_chars(hex, hex + 16, digest, 16).ptr;
    return std::to_string(count) + " " + std::string(hex, end) + "\n";
}

bool parse(const std::vector<std::uint8_t>& bytes, std::int64_t& count, std::uint64_t& digest) {
    const std::string text(bytes.begin(), bytes.end());
    const char* p = text.data();
    const char* end = p + text.size();
    const auto c = std::from_chars(p, end, count);
    // Exactly one space must follow a count that is not negative: "12 ab" gives 12 and 0xab (171),
    // while "-3 ab" and "12" are refused.
    if (c.ec != std::errc() || c.ptr == end || *c.ptr != ' ' || count < 0) return false;
    const auto d = std::from_chars(c.ptr + 1, end, digest, 16);
    return d.ec == std::errc() && (d.ptr == end || *d.ptr == '\n');
}

}  // namespace

std::filesystem::path PlayedAmount::filePath() {
    const std::filesystem::path directory = engine::Application::dataDirectory();
    // An empty directory is returned as it is, since appending the name would give a path relative
    // to the working directory.
    return directory.empty() ? directory : directory / FILE_NAME;
}

std::uint64_t PlayedAmount::digest(std::span<const std::uint8_t> payload) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t b : payload) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::int64_t PlayedAmount::load(const GameData& profile) {
    const std::filesystem::path file = filePath();
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return 0;
    std::vector<std::uint8_t> bytes;
    std::string error;
    std::int64_t count = 0;
    std::uint64_t kept = 0;
    if (ProfileFile::read(file, bytes, error) != ProfileFile::ReadStatus::Ok ||
        !parse(bytes, count, kept)) {
        engine::Log::write("PlayedAmount - " + file.filename().string() +
                           " cannot be read; counting from 0");
        return 0;
    }
    // Any change to the cloud payload that is not followed by store makes the digests differ, and
    // the count starts again from 0.
    if (kept != digest(profile.getGameDataForOnline())) return 0;
    return count;
}

bool PlayedAmount::store(std::int64_t count, const GameData& profile) {
    const std::filesystem::path file = filePath();
    if (file.empty()) return false;
    const std::string line = format(count, digest(profile.getGameDataForOnline()));
    const std::vector<std::uint8_t> bytes(line.begin(), line.end());
    std::string error;
    if (!ProfileFile::write(file, bytes, error)) {
        engine::Log::write("PlayedAmount - " + file.filename().string() + " could not be saved (" +
                           error + ")");
        return false;
    }
    return true;
}

}  // namespace progress
