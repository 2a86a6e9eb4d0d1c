#pragma once
// Locale-aware number texts: whole numbers with grouped digits (the "N0" format) and
// percentages with the locale's pattern. A NumberFormat is plain data, so tests pass a locale
// of their choice instead of depending on what the machine has installed.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct NumberFormat {
    std::string groupSeparator = ",";   // between groups of three digits
    std::string decimalSeparator = ".";
    std::string negativeSign = "-";
    std::string percentPattern = "n%";  // "n" stands for the number: "n%", "n %", "%n", "% n"

    // A locale by its name ("en-US", "de_DE.UTF-8", "fr", ...); unknown names give the
    // invariant format, which is English-style.
    static NumberFormat forLocale(std::string_view name);
    static NumberFormat invariant() { return {}; }

    // The player's locale, read once from LC_ALL, LC_NUMERIC or LANG.
    static const NumberFormat& current();
    static void setCurrent(NumberFormat format);  // tests and the command line

    // 1234567 -> "1,234,567" (English), "1.234.567" (German).
    std::string grouped(int64_t value) const;

    // A fraction as a percentage with `decimals` digits after the separator, rounded half away
    // from zero: 0.5 -> "50%" (English), "50 %" (German); decimals 2: 0.12345 -> "12.35%".
    std::string percent(double fraction, int decimals = 0) const;
};

}  // namespace engine
