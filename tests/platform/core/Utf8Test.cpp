#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Test, UpperCasesLatinGreekAndCyrillic) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"téléchargez", "TÉLÉCHARGEZ"},
        {"reçois ", "REÇOIS "},
        {"cœur œuvre", "CŒUR ŒUVRE"},
        {"àâäçèêëîïôöùûüÿ", "ÀÂÄÇÈÊËÎÏÔÖÙÛÜŸ"},
        {"ñø÷ß", "ÑØ÷ß"},          // the division sign and sharp s have no capital here
        {"łódź ščř", "ŁÓDŹ ŠČŘ"},  // Latin Extended-A pairs in both parities
        {"αβγ ς ά ώ", "ΑΒΓ Σ Ά Ώ"},
        {"привет ёж", "ПРИВЕТ ЁЖ"},
        {"ALREADY UP 123", "ALREADY UP 123"},
        {"a\u00A0?", "A\u00A0?"},  // the no-break space is kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::utf8ToUpper(c.in), c.out) << c.in;
    }
}

TEST(Utf8Test, InvalidBytesAreCopiedUnchanged) {
    const std::string broken = std::string("a\xC3") + "b\xFF" + "\xE2\x82" + "\xC0\xAF" + "\xED\xA0\x80";
    const std::string expected = std::string("A\xC3") + "B\xFF" + "\xE2\x82" + "\xC0\xAF" + "\xED\xA0\x80";
    EXPECT_EQ(fw::utf8ToUpper(broken), expected);
    EXPECT_EQ(fw::utf8ToUpper(""), "");
}

}  // namespace
