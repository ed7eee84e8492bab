/*
 * Turns numbers into display text, and version labels into comparable integers. numberToString is
 * the base: addLeadingZero pads its output, and the time formats and the version conversion build
 * on that padding. Times, versions and grouped numbers are cut to 32 bits through fw::toInt32,
 * while numberToString and wholeNumber work on the full double.
 */
#include "utils/NumberFormatter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/core/Int32.h"

namespace zindo {

std::string NumberFormatter::numberToString(double n) {
    if (std::isnan(n)) {
        return "NaN";
    }
    if (std::isinf(n)) {
        return n > 0 ? "Infinity" : "-Infinity";
    }
    // Catches negative zero as well, which therefore loses its sign.
    if (n == 0) {
        return "0";
    }
    std::string sign;
    if (n < 0) {
        sign = "-";
        n = -n;
    }
    // Shortest round-trip digits in scientific form: d[.ddd]e[+-]x
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos)) {
        if (c != '.') {
            digits += c;
        }
    }
    // The view is not null-terminated, so atoi gets a copy; it accepts the sign and padding zeros
    // of an exponent such as "+03".
    int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
    const int k = static_cast<int>(digits.size());
    const int point = exponent + 1;  // position of the decimal point after the first `point` digits
    std::string out;
    if (k <= point && point <= 21) {
        // 1500 has digits "15" and point 4, so two zeros are appended.
        out = digits + std::string(static_cast<std::size_t>(point - k), '0');
    } else if (0 < point && point <= 21) {
        // 12.5 has digits "125" and point 2, so the split falls after "12".
        out = digits.substr(0, static_cast<std::size_t>(point)) + "." +
              digits.substr(static_cast<std::size_t>(point));
    } else if (-6 < point && point <= 0) {
        // 0.00125 has digits "125" and point -2, so two zeros go between "0." and the digits.
        out = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else {
        // 1.5e21 has point 22 and becomes "1.5e+21"; 1e-7 has point -6 and becomes "1e-7". A
        // single digit gets no decimal point.
        out = digits.substr(0, 1);
        if (k > 1) {
            out += "." + digits.substr(1);
        }
        out += "e";
        out += (point - 1 >= 0) ? "+" : "-";
        out += std::to_string(std::abs(point - 1));
    }
    return sign + out;
}

std::string NumberFormatter::addLeadingZero(double n) {
    std::string text = numberToString(n);
    // NaN fails both comparisons and stays "NaN" without a zero.
    if (n < 10 && n > -1) {
        return "0" + text;
    }
    return text;
}

std::string NumberFormatter::beautifyTime(double msValue, bool alwaysShowMin) {
    const std::int32_t ms = fw::toInt32(msValue);
    // Integer division drops the last millisecond digit rather than rounding: 83456 ms gives 45
    // hundredths, 23 seconds and 1 minute, so "1:23:45".
    const std::int32_t hundredths = (ms % 1000) / 10;
    const std::int32_t seconds = (ms / 1000) % 60;
    // Minutes start again at 0 after 59, and no hours are shown.
    const std::int32_t minutes = (ms / 60000) % 60;
    std::string text = addLeadingZero(seconds) + ":" + addLeadingZero(hundredths);
    if (alwaysShowMin || minutes != 0) {
        text = std::to_string(minutes) + ":" + text;
    }
    return text;
}

std::string NumberFormatter::beautifyTime2(double msValue) {
    const std::int32_t ms = fw::toInt32(msValue);
    const std::int32_t seconds = (ms / 1000) % 60;
    const std::int32_t minutes = (ms / 60000) % 60;
    // 3725000 ms gives 1 hour, 2 minutes and 5 seconds, so "1:02:05".
    const std::int32_t hours = ms / 3600000;
    std::string text = addLeadingZero(minutes) + ":" + addLeadingZero(seconds);
    if (hours != 0) {
        text = std::to_string(hours) + ":" + text;
    }
    return text;
}

namespace {

// A part of a version label read as a number: blanks around it are ignored, an empty part is 0,
// anything that is not a number is NaN.
double readNumber(std::string_view part) {
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) {
        part.remove_prefix(1);
    }
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) {
        part.remove_suffix(1);
    }
    if (part.empty()) {
        return 0;
    }
    // std::from_chars does not accept a leading plus sign, so it is removed first.
    if (part.front() == '+') {
        part.remove_prefix(1);
    }
    double value = 0;
    auto res = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part has to be consumed: "3b" is NaN, not 3.
    if (res.ec != std::errc() || res.ptr != part.data() + part.size()) {
        return std::nan("");
    }
    return value;
}

// The leading decimal integer of a text (optional sign, then digits), NaN when there is none.
double readLeadingInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Summing in a double keeps a long run of digits from overflowing an integer.
    double value = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        any = true;
    }
    if (!any) {
        return std::nan("");
    }
    return negative ? -value : value;
}

}  // namespace

std::int32_t NumberFormatter::convertVersionToInt(const std::string& version) {
    std::vector<std::string_view> parts;
    std::string_view rest(version);
    while (true) {
        std::size_t dot = rest.find('.');
        // Without a dot, find returns npos and substr takes all that is left, so the last part is
        // added before the loop ends. An empty label still yields one empty part.
        parts.push_back(rest.substr(0, dot));
        if (dot == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(dot + 1);
    }
    std::string joined;
    for (auto part : parts) {
        // Padding gives each one-digit part two places, so that "1.10" ranks above "1.9" (11000
        // against 10900).
        joined += addLeadingZero(readNumber(part));
    }
    const int exponent = (3 - static_cast<int>(parts.size())) * 2;
    return fw::toInt32(readLeadingInteger(joined) * std::pow(10.0, exponent));
}

std::string NumberFormatter::addGroupingSeparator(double value) {
    // Held in 64 bits because negating the lowest 32-bit value would overflow 32 bits.
    const std::int64_t v = fw::toInt32(value);
    std::string digits = std::to_string(v < 0 ? -v : v);
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Counts the digits still to come, so groups form from the right: with four digits, the
        // blank falls before the second.
        if (i > 0 && (n - i) % 3 == 0) {
            out += ' ';
        }
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

std::string NumberFormatter::wholeNumber(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    char text[400];  // the largest double has 309 digits
    // Truncated first because "%.0f" rounds: 2.7 has to give "2", not "3".
    std::snprintf(text, sizeof text, "%.0f", std::trunc(value));
    return text;
}

}  // namespace zindo
