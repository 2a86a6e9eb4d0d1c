/*
 * Checks, decodes and builds UTF-8 by hand. isValidUtf8 walks a text one sequence at a time with
 * utf8SequenceLength, while decodeUtf8 checks nothing and relies on its input having passed such a
 * check.
 */
#include "platform/nrbf/Text.h"

namespace platform::nrbf {

std::size_t utf8SequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    // 0xc0 and 0xc1 are left out because they could only start overlong forms of values below
    // 0x80.
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 0;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        const std::size_t length = utf8SequenceLength(lead);
        // Since i < text.size(), the subtraction cannot wrap, and a sequence cut off by the end is
        // refused before its bytes are read.
        if (length == 0 || length > text.size() - i) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<std::uint8_t>(text[i + k]) & 0xc0) != 0x80) return false;
        }
        if (length > 1) {
            const auto second = static_cast<std::uint8_t>(text[i + 1]);
            if (lead == 0xe0 && second < 0xa0) return false;  // overlong
            if (lead == 0xed && second > 0x9f) return false;  // surrogate
            if (lead == 0xf0 && second < 0x90) return false;  // overlong
            if (lead == 0xf4 && second > 0x8f) return false;  // above U+10FFFF
        }
        i += length;
    }
    return true;
}

// The sequence must not be empty, since its first byte is read at once.
std::uint32_t decodeUtf8(std::string_view sequence) {
    const auto lead = static_cast<std::uint8_t>(sequence[0]);
    if (sequence.size() == 1) return lead;
    // The mask strips the length bits of the lead: 0x1f for two bytes, 0x0f for three, 0x07 for
    // four.
    std::uint32_t codePoint = lead & (0x7fu >> sequence.size());
    for (std::size_t k = 1; k < sequence.size(); ++k) {
        codePoint = (codePoint << 6) | (static_cast<std::uint8_t>(sequence[k]) & 0x3fu);
    }
    return codePoint;
}

// For example, 0xe9 becomes 0xc3 (0xc0 | 3) and 0xa9 (0x80 | 0x29).
void appendUtf8(std::string& out, std::uint32_t codePoint) {
    auto put = [&](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xc0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
        put(0xe0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3f));
        put(0x80 | (codePoint & 0x3f));
    } else {
        put(0xf0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3f));
        put(0x80 | ((codePoint >> 6) & 0x3f));
        put(0x80 | (codePoint & 0x3f));
    }
}

}  // namespace platform::nrbf
