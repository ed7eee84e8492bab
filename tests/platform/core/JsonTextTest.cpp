/*
 * Checks the guards around JSON text that may come from outside: a nesting limit, repair of broken
 * UTF-8 and lone surrogate escapes, length-limited cleaning, and a dump that does not throw on bad
 * bytes. The ways to parse report a refusal each in its own form: an exception that names the
 * origin, a false result with a reason, or a discarded value.
 */
#include "platform/core/JsonText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds `depth` opening brackets, `inside`, then as many closers: nested(2) is [[1]], whose depth
// is 2.
std::string nested(int depth, const std::string& inside = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inside +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonTextTest, NestingIsCountedOutsideStringsOnly) {
    struct Case {
        std::string text;
        int depth;
    };
    // In the third row the depth grows with {, [, { and [ to 4; closers lower the running count
    // but not the maximum reported. In the last, the four stray closers leave the count at 0 and
    // the final [ makes it 1.
    const std::vector<Case> cases = {
        {"1", 0},
        {"{}", 1},
        {R"({"a": [1, {"b": []}]})", 4},
        {R"(["[[[[", "{{{"])", 1},       // brackets inside strings do not count
        {R"(["\"[[[", "\\", [2]])", 2},  // nor after an escaped quote; an escaped backslash ends
        {nested(100000), 100000},
        {"]]]][", 1},  // stray closers never go below zero
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::JsonText::nestingDepth(c.text), c.depth) << c.text.substr(0, 40);
    }
}

TEST(JsonTextTest, TextsNestedPastTheLimitAreRefusedWithTheirOrigin) {
    // The limit itself is accepted; one level more is refused below. dump() adds no spaces, so the
    // output equals the input.
    EXPECT_EQ(fw::JsonText::parse(nested(fw::JsonText::MAX_DEPTH)).dump(), nested(fw::JsonText::MAX_DEPTH));
    for (const std::string& text :
         {nested(fw::JsonText::MAX_DEPTH + 1), nested(200000), R"({"data": )" + nested(50000) + "}"}) {
        std::string why;
        EXPECT_FALSE(fw::JsonText::tryParse(text, &why));
        EXPECT_NE(why.find("nests deeper than"), std::string::npos) << why;
        EXPECT_TRUE(fw::JsonText::parseOrDiscarded(text).is_discarded());
        try {
            fw::JsonText::parse(text, "save.json");
            ADD_FAILURE() << "accepted";
        } catch (const fw::JsonTextError& e) {
            // rfind with position 0 can match at the start only, so the message must begin with
            // the origin.
            EXPECT_EQ(std::string(e.what()).rfind("save.json nests deeper", 0), 0u) << e.what();
        }
    }
    std::string why;
    EXPECT_FALSE(fw::JsonText::tryParse("{\"a\": ", &why));
    EXPECT_EQ(why, "is not valid JSON");
    std::istringstream in(R"({"x": [1, 2]})");
    EXPECT_EQ(fw::JsonText::parse(in, "stream").at("x").size(), 2u);
}

TEST(JsonTextTest, RepairMakesBadTextReadableAndKeepsGoodTextAsItIs) {
    struct Case {
        const char* what;
        std::string text;
        std::string repaired;
        std::size_t repairs;
    };
    const std::vector<Case> cases = {
        {"valid text", "{\"tag\": \"L\xC3\xA9o \xF0\x9F\x94\xA5\"}",
         "{\"tag\": \"L\xC3\xA9o \xF0\x9F\x94\xA5\"}", 0},
        {"a stray byte",
         "{\"tag\": \"a\xFF"
         "b\"}",
         "{\"tag\": \"a\xEF\xBF\xBD"
         "b\"}",
         1},
        {"a cut sequence", "{\"tag\": \"a\xE2\x82\"}", "{\"tag\": \"a\xEF\xBF\xBD\"}", 1},
        {"an overlong form", "\"\xC0\xAF\"", "\"\xEF\xBF\xBD\"", 1},
        {"an encoded surrogate", "\"\xED\xA0\x80\"", "\"\xEF\xBF\xBD\"", 1},
        {"a lone high surrogate escape", R"({"tag": "a\ud83db"})", R"({"tag": "a\ufffdb"})", 1},
        {"a lone low surrogate escape", R"(["\udc00"])", R"(["\ufffd"])", 1},
        {"a valid pair", R"(["\ud83d\udd25"])", R"(["\ud83d\udd25"])", 0},
        {"an escaped backslash before u", R"(["\\ud800"])", R"(["\\ud800"])", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.text;
        EXPECT_EQ(fw::JsonText::repair(text), c.repairs);
        EXPECT_EQ(text, c.repaired);
        EXPECT_TRUE(fw::JsonText::isValidUtf8(text));
        EXPECT_TRUE(fw::JsonText::tryParse(text)) << "readable after the repair";
    }
}

TEST(JsonTextTest, TextsFromOutsideAreCleanedAndSerialisingNeverFails) {
    // The limit counts bytes: L takes one and é two, so 2 would split é and leaves L, while 3
    // keeps both.
    EXPECT_EQ(fw::JsonText::cleanText("L\xC3\xA9o", 2), "L") << "never cut inside a character";
    EXPECT_EQ(fw::JsonText::cleanText("L\xC3\xA9o", 3), "L\xC3\xA9");
    EXPECT_EQ(fw::JsonText::cleanText(std::string(1 << 20, 'x'), 256).size(), 256u);
    EXPECT_EQ(fw::JsonText::cleanText("a\xFF", 10), "a\xEF\xBF\xBD");

    nlohmann::json value = {{"tag", std::string("bad \xFF\xFE tag")}, {"gold", 150}};
    std::string text;
    // nlohmann's own dump() throws by default on a string that is not UTF-8, so a plain call would
    // fail for this tag.
    EXPECT_NO_THROW(text = fw::JsonText::dump(value));
    const auto back = fw::JsonText::parse(text);
    EXPECT_EQ(back.at("gold"), 150);
    EXPECT_TRUE(fw::JsonText::isValidUtf8(back.at("tag").get<std::string>()));
}

// Every JSON file the game ships is within the limit its readers apply.
TEST(JsonTextTest, EveryShippedJsonFileIsWithinTheDepthLimit) {
    const std::filesystem::path app(ZINDO_APP_DIR);
    // The iterator below throws on a missing folder; this ends the test with the path instead.
    ASSERT_TRUE(std::filesystem::is_directory(app)) << app;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(app)) {
        if (entry.path().extension() != ".json" || !entry.is_regular_file()) {
            continue;
        }
        ++files;
        std::string why;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(fw::JsonText::tryParse(text.str(), &why)) << entry.path() << " " << why;
    }
    // Keeps the test from passing because it found next to nothing to read.
    EXPECT_GT(files, 10);
}

}  // namespace
