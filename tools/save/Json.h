#pragma once
// A small JSON reader and writer for the save inspector. Numbers keep their text so that
// floats convert with exact rounding; objects keep their keys in order. Reading is bounded:
// nesting deeper than MAX_DEPTH and text that is not UTF-8 are errors with a byte offset.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace save {

class Json {
  public:
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    static constexpr std::size_t MAX_DEPTH = 64;

    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;               // Number: its literal; String: its UTF-8 value
    std::vector<Json> items;        // Array: its items; Object: its members' values, in order
    std::vector<std::string> keys;  // Object: its members' keys, one per item
    std::size_t offset = 0;         // where it starts in the parsed text

    // The member with this key, or null.
    const Json* find(std::string_view key) const;

    // Parses a whole document; on failure `error` says what and at which byte offset.
    static std::optional<Json> parse(std::string_view document, std::string& error);
};

// Appends `text` as a JSON string literal.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace save
