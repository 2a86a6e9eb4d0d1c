#pragma once
// UTF-8 checks and conversions for the format's strings and Char values.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::nrbf {

// Whether `text` is well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);
// The length of the sequence a lead byte starts (1 to 4), or 0 for a byte that starts none.
std::size_t utf8SequenceLength(std::uint8_t lead);
// The code point of one well-formed sequence.
std::uint32_t decodeUtf8(std::string_view sequence);
// Appends the UTF-8 form of a code point (at most U+10FFFF, no surrogates).
void appendUtf8(std::string& out, std::uint32_t codePoint);

}  // namespace platform::nrbf
