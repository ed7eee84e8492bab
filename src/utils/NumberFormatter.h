#pragma once

#include <cstdint>
#include <string>

namespace zindo {

// Text formats of times, countdowns, leading zeros, version labels and grouped digits.
// Every value that the formats take as a whole number goes through fw::toInt32 first (fraction dropped
// toward zero, NaN and infinities give 0).
class NumberFormatter {
public:
    NumberFormatter() = delete;

    // Run time "ss:cc" (seconds, hundredths), with "m:" in front when the minutes are not 0 or when asked.
    static std::string beautifyTime(double ms, bool alwaysShowMin = false);
    // Countdown "mm:ss", with "h:" in front when the hours are not 0 (hours are not wrapped).
    static std::string beautifyTime2(double ms);
    // The number's text with a "0" in front when it lies in (-1, 10).
    static std::string addLeadingZero(double n);
    // "1.2.3" -> 10203: two digits per part, three parts.
    static std::int32_t convertVersionToInt(const std::string& version);
    // Digits grouped by three with one ordinary blank between groups: 1234567 -> "1 234 567".
    static std::string addGroupingSeparator(double value);

    // The shortest decimal text that reads back as the same number, as the original runtime writes numbers:
    // whole numbers without a decimal point, exponent form only below 1e-6 and from 1e21 on.
    static std::string numberToString(double n);
    // The whole part's digits, however large (no exponent): 123456789012.9 -> "123456789012"; NaN and
    // infinities give "0". For identifiers kept as numbers (an app id in a link).
    static std::string wholeNumber(double value);
};

}  // namespace zindo
