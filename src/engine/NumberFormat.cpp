/*
 * Turns numbers into text using the separators and percent pattern of one locale. forLocale copies
 * a table row into a NumberFormat, and current keeps one such format for the whole program, chosen
 * from the environment unless setCurrent came first. Both grouped and percent work on an unsigned
 * magnitude, group its digits, and add the sign last.
 */
#include "engine/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {

struct LocaleEntry {
    std::string_view language;
    const char* group;
    const char* decimal;
    const char* percent;
};

// Group separators and percent patterns of the common languages.
constexpr LocaleEntry LOCALES[] = {
    {"en", ",", ".", "n%"},           {"de", ".", ",", "n\u00a0%"},
    {"fr", "\u202f", ",", "n\u00a0%"},     {"es", ".", ",", "n\u00a0%"},
    {"it", ".", ",", "n%"},           {"pt", ".", ",", "n%"},
    {"nl", ".", ",", "n%"},           {"ru", "\u00a0", ",", "n\u00a0%"},
    {"pl", "\u00a0", ",", "n%"},      {"sv", "\u00a0", ",", "n\u00a0%"},
    {"tr", ".", ",", "%n"},           {"ja", ",", ".", "n%"},
    {"zh", ",", ".", "n%"},           {"ko", ",", ".", "n%"},
    {"hi", ",", ".", "n%"},           {"cs", "\u00a0", ",", "n\u00a0%"},
    {"da", ".", ",", "n\u00a0%"},          {"fi", "\u00a0", ",", "n\u00a0%"},
    {"nb", "\u00a0", ",", "n\u00a0%"},     {"uk", "\u00a0", ",", "n%"},
};

std::optional<NumberFormat> currentOverride;

std::string digitsGrouped(uint64_t magnitude, const std::string& separator) {
    const std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 * separator.size());
    // The leading group takes what is left over by threes: 1234567 has 7 digits, so "1", then
    // "234" and "567". A multiple of three starts with a full group, which avoids a leading
    // separator.
    const size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, first);
    for (size_t i = first; i < digits.size(); i += 3) {
        out += separator;
        out.append(digits, i, 3);
    }
    return out;
}

}  // namespace

NumberFormat NumberFormat::forLocale(std::string_view name) {
    // "de_DE.UTF-8" is cut to "de"; a name without these marks is used whole. The match is
    // case-sensitive.
    const std::string_view language = name.substr(0, name.find_first_of("-_.@"));
    for (const LocaleEntry& entry : LOCALES) {
        if (entry.language == language) {
            NumberFormat f;
            f.groupSeparator = entry.group;
            f.decimalSeparator = entry.decimal;
            f.percentPattern = entry.percent;
            return f;
        }
    }
    return invariant();
}

const NumberFormat& NumberFormat::current() {
    if (!currentOverride) {
        std::string_view name;
        for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
            const char* value = std::getenv(variable);
            // The first variable that is not empty decides, even if its language is not in the
            // table.
            if (value != nullptr && value[0] != '\0') {
                name = value;
                break;
            }
        }
        currentOverride = forLocale(name);
    }
    return *currentOverride;
}

void NumberFormat::setCurrent(NumberFormat format) { currentOverride = std::move(format); }

std::string NumberFormat::grouped(int64_t value) const {
    // Adding 1 before negating keeps the smallest int64_t from overflowing: -5 becomes 4, then 5.
    const uint64_t magnitude =
        value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
    std::string text = digitsGrouped(magnitude, groupSeparator);
    return value < 0 ? negativeSign + text : text;
}

std::string NumberFormat::percent(double fraction, int decimals) const {
    decimals = decimals < 0 ? 0 : (decimals > 6 ? 6 : decimals);
    const double scale = std::pow(10.0, decimals);
    // Rounding in units of the last digit shown lets the carry reach the whole part: 0.99999 with
    // 2 decimals is 10000 units, so "100.00".
    const double rounded = std::round(std::abs(fraction) * 100.0 * scale);
    const auto units = static_cast<uint64_t>(rounded);
    const uint64_t whole = units / static_cast<uint64_t>(scale);
    std::string number = digitsGrouped(whole, groupSeparator);
    if (decimals > 0) {
        char buffer[32];
        // Zero padding keeps the digits in place: 505 units at 2 decimals leave 5, printed "05",
        // for 5.05.
        std::snprintf(buffer, sizeof buffer, "%0*llu", decimals,
                      static_cast<unsigned long long>(units % static_cast<uint64_t>(scale)));
        number += decimalSeparator + buffer;
    }
    // A value that rounds to zero loses its sign: -0.001 without decimals gives "0%", not "-0%".
    if (fraction < 0 && units != 0) number = negativeSign + number;
    std::string out;
    for (const char c : percentPattern) {
        if (c == 'n') {
            out += number;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace engine
