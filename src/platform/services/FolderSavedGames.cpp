/*
 * Stores named saved games as files under one folder and reads them back. Reading and writing both
 * check the name before building a path from it, and pass file errors on as service errors. A file
 * that is not there is a valid empty answer for the readers, while one that exists but cannot be
 * read is a failure. Only the folder path is held in memory, so each call goes back to the disk.
 */
#include "platform/services/FolderSavedGames.h"

#include <charconv>
#include <string>

#include "platform/services/AtomicFile.h"
#include "platform/services/GameServices.h"

namespace platform::services {

namespace {

// Looks at the directory entry itself without following links, so a dangling link counts as
// present. Other lookup errors do not give not_found either, so the caller goes on to the read
// instead of answering empty.
bool missing(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::symlink_status(file, ec).type() ==
           std::filesystem::file_type::not_found;
}

}  // namespace

bool FolderSavedGames::isValidName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

// The name must have passed isValidName: with no dot or separator in it, the path stays directly
// inside folder_.
std::filesystem::path FolderSavedGames::file(std::string_view name,
                                             std::string_view extension) const {
    return folder_ / (std::string(name) + std::string(extension));
}

engine::Result<std::int64_t> FolderSavedGames::playedAmount(std::string_view name) const {
    if (!isValidName(name)) return serviceError(ServiceFailure::BAD_REQUEST, "saved game name");
    const std::filesystem::path record = file(name, ".played");
    if (missing(record)) return std::int64_t{0};
    auto bytes = AtomicFile::read(record);
    if (!bytes) return serviceError(ServiceFailure::INTERNAL_ERROR, bytes.error().message);
    const std::string text(bytes.value().begin(), bytes.value().end());
    std::int64_t amount = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), amount);
    const bool rest =
        end == text.data() + text.size() || (*end == '\n' && end + 1 == text.data() + text.size());
    // The text must be one number with at most one newline after it: "120" is accepted, while
    // "120x", "-5", an empty file and a number too big for 64 bits are refused.
    if (ec != std::errc() || !rest || amount < 0)
        return serviceError(ServiceFailure::INTERNAL_ERROR, record.string() + " is damaged");
    return amount;
}

engine::Result<std::vector<std::uint8_t>> FolderSavedGames::read(std::string_view name) const {
    if (!isValidName(name)) return serviceError(ServiceFailure::BAD_REQUEST, "saved game name");
    const std::filesystem::path payload = file(name, ".sav");
    if (missing(payload)) return std::vector<std::uint8_t>{};
    auto bytes = AtomicFile::read(payload);
    if (!bytes) return serviceError(ServiceFailure::INTERNAL_ERROR, bytes.error().message);
    return std::move(bytes.value());
}

engine::Status FolderSavedGames::write(std::string_view name,
                                       const std::vector<std::uint8_t>& bytes,
                                       std::optional<std::int64_t> playedAmount) {
    if (!isValidName(name)) return serviceError(ServiceFailure::BAD_REQUEST, "saved game name");
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec)
        return serviceError(ServiceFailure::INTERNAL_ERROR, folder_.string() + ": " + ec.message());
    if (const engine::Status written = AtomicFile::write(file(name, ".sav"), bytes); !written)
        return serviceError(ServiceFailure::INTERNAL_ERROR, written.error().message);
    // Without an amount the old record stays as it was.
    if (!playedAmount) return {};
    const std::string line = std::to_string(*playedAmount) + "\n";
    const std::vector<std::uint8_t> record(line.begin(), line.end());
    // A failure here is reported although the new bytes are already in place.
    if (const engine::Status written = AtomicFile::write(file(name, ".played"), record); !written)
        return serviceError(ServiceFailure::INTERNAL_ERROR, written.error().message);
    return {};
}

}  // namespace platform::services
