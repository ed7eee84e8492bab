/*
 * Pins down the exact text that times, numbers and versions are turned into, mostly at the points
 * where the format changes: a full minute or hour, ten, a thousand, a negative or a NaN. Each
 * table row stands alone, since the formatter is called through static methods only.
 */
#include "utils/NumberFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace zindo {
namespace {

// The last group is hundredths of a second, cut and not rounded: 5430 ms is 5 s and 43 hundredths,
// and 999 ms gives 99. Minutes appear only when they are not zero or are asked for, and full hours
// are dropped, so 3600000 reads "00:00".
TEST(NumberFormatterTest, BeautifyTime) {
    const struct {
        double ms;
        bool alwaysShowMin;
        const char* text;
    } cases[] = {
        {0, false, "00:00"},
        {5430, false, "05:43"},
        {65430, false, "1:05:43"},
        {5430, true, "0:05:43"},
        {3600000, false, "00:00"},
        {999, false, "00:99"},
        {1000, false, "01:00"},
        {59999, false, "59:99"},
        {60000, false, "1:00:00"},
        {5430.9, false, "05:43"},  // a real loses its fraction
        {std::nan(""), false, "00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberFormatter::beautifyTime(c.ms, c.alwaysShowMin), c.text) << c.ms;
    }
}

// Here the last group is whole seconds, and hours appear from the first one on without wrapping at
// a day: 90061 s is 25 h, 1 min and 1 s. A negative time is cut towards zero, so -1500 gives -1,
// which gets no padding.
TEST(NumberFormatterTest, BeautifyTime2) {
    const struct {
        double ms;
        const char* text;
    } cases[] = {
        {0, "00:00"},           {59999, "00:59"}, {3599000, "59:59"}, {3600000, "1:00:00"},
        {90061000, "25:01:01"}, {1500, "00:01"},  {60000, "01:00"},   {-1500, "00:-1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberFormatter::beautifyTime2(c.ms), c.text) << c.ms;
    }
}

// The zero goes in front of values from 0 up to but not including 10, fractions too; negative
// values stay as they are. It is put before the finished number text, so an exponent form such as
// 1.5e-7 gets it as well.
TEST(NumberFormatterTest, LeadingZeroAndNumberText) {
    const struct {
        double n;
        const char* text;
    } cases[] = {
        {7, "07"},
        {0, "00"},
        {10, "10"},
        {-3, "-3"},
        {9.5, "09.5"},
        {-1, "-1"},
        {123456789, "123456789"},
        {100000, "100000"},
        {0.1, "00.1"},
        {1e21, "1e+21"},
        {1.5e-7, "01.5e-7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberFormatter::addLeadingZero(c.n), c.text) << c.n;
    }
    EXPECT_EQ(NumberFormatter::numberToString(0.000001), "0.000001");
    EXPECT_EQ(NumberFormatter::numberToString(-2.25), "-2.25");
    EXPECT_EQ(NumberFormatter::numberToString(std::nan("")), "NaN");
}

// Each part weighs a hundred times the next: 1.10.3 is 1 * 10000 + 10 * 100 + 3 = 11003. Absent
// parts count as 0 and a fourth part is ignored.
TEST(NumberFormatterTest, ConvertVersionToInt) {
    const struct {
        const char* version;
        std::int32_t value;
    } cases[] = {
        {"1.2.3", 10203}, {"1.10.3", 11003}, {"1.2", 10200}, {"2", 20000}, {"1.2.3.4", 10203}, {"0.0.1", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberFormatter::convertVersionToInt(c.version), c.value) << c.version;
    }
}

// The fraction is cut off, digits are grouped by three from the right, and the minus sign is no
// part of a group. The last case is the lowest int32, whose absolute value does not fit that type.
TEST(NumberFormatterTest, AddGroupingSeparator) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1234567, "1 234 567"},
        {999, "999"},
        {0, "0"},
        {1000, "1 000"},
        {-1234, "-1 234"},
        {1250.7, "1 250"},
        {-2147483648.0, "-2 147 483 648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberFormatter::addGroupingSeparator(c.value), c.text) << c.value;
    }
}

// The fraction is cut towards zero, and NaN and infinity become "0". Unlike addLeadingZero(), 1e21
// is written out in full.
TEST(NumberFormatterTest, WholeNumberKeepsEveryDigitOfTheWholePart) {
    const std::pair<double, const char*> cases[] = {
        {1234567890123.0, "1234567890123"},  // past what an int32 holds, no exponent
        {42.99, "42"},
        {-7.5, "-7"},
        {1e21, "1000000000000000000000"},
        {std::nan(""), "0"},
        {INFINITY, "0"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(NumberFormatter::wholeNumber(value), text) << value;
    }
}

}  // namespace
}  // namespace zindo
