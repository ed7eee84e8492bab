/*
 * Tests the reading of bitmap font descriptions, and the font built from one. Files in three
 * styles must give the same kind of description, with sizes still in pixels; malformed files must
 * throw an AssetError that names the file, the line and the cause. The last test joins a
 * description with its page texture and checks that the metrics come out in points, divided by the
 * scale of the page.
 */
#include "platform/assets/BitmapFontDescription.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/AssetError.h"
#include "platform/display/BitmapFont.h"

namespace fw {
namespace {

const std::string kDir = std::string(ZINDO_FIXTURES_DIR) + "/media/";

// Returns a pointer into d.chars, or null when no entry has the id. It is valid only as long as
// the description lives unchanged, so callers keep the description in a variable.
const BitmapFontDescription::Char* findChar(const BitmapFontDescription& d, char32_t id) {
    for (const auto& c : d.chars) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

TEST(BitmapFontDescriptionTest, ReadsTheFilesOfSeveralGenerators) {
    struct Case {
        const char* file;
        const char* face;
        std::size_t chars;
        int kerningAV;
    };
    const Case cases[] = {
        {"mono.fnt", "mono", 103, -2},       // BMFont text, quoted values, spaces as padding
        {"hiero.fnt", "hiero face", 3, -3},  // CRLF, keys reordered, unquoted file, negative size, extra keys
        {"monoxml.fnt", "monoXml", 2, 0},    // the XML variant
    };
    for (const auto& c : cases) {
        auto d = BitmapFontDescription::fromFile(kDir + "fonts/" + c.file);
        EXPECT_EQ(d.face, c.face) << c.file;
        EXPECT_DOUBLE_EQ(d.size, 20.0) << c.file;
        EXPECT_DOUBLE_EQ(d.lineHeight, 20.0) << c.file;
        EXPECT_DOUBLE_EQ(d.base, 16.0) << c.file;
        // at() throws when page 0 is missing, which GoogleTest reports as a failure of the test.
        EXPECT_EQ(d.pages.at(0), "mono_0.png") << c.file;
        EXPECT_EQ(d.chars.size(), c.chars) << c.file;
        auto it = d.kernings.find({U'A', U'V'});
        // A pair that is not listed counts as 0, which is what the XML case expects.
        EXPECT_EQ(it == d.kernings.end() ? 0 : it->second, c.kerningAV) << c.file;
        const auto* space = findChar(d, U' ');
        ASSERT_TRUE(space) << c.file;
        EXPECT_EQ(space->xAdvance, 10) << c.file;
    }
    auto hiero = BitmapFontDescription::fromFile(kDir + "fonts/hiero.fnt");
    const auto* v = findChar(hiero, U'V');
    ASSERT_TRUE(v);
    EXPECT_EQ(v->x, 16);
    EXPECT_EQ(v->xOffset, 1);
    EXPECT_EQ(v->yOffset, 2);
    EXPECT_EQ(v->xAdvance, 10);
    auto mono = BitmapFontDescription::fromFile(kDir + "fonts/mono.fnt");
    EXPECT_TRUE(findChar(mono, 0x153));  // œ
    EXPECT_TRUE(findChar(mono, 0xC9));   // É
}

TEST(BitmapFontDescriptionTest, MalformedFilesNameFileAndLine) {
    struct Case {
        const char* file;
        int line;
        const char* words;
    };
    // The numbers are the lines the errors must name; 0 is expected for the file without a
    // "common" entry, where there is no line to point at.
    const Case cases[] = {
        {"unterminated.fnt", 1, "unterminated quote"},
        {"number.fnt", 5, "\"zero\""},
        {"page.fnt", 5, "page 1"},
        {"nocommon.fnt", 0, "\"common\""},
        {"missingid.fnt", 5, "\"id\""},
        {"noequals.fnt", 2, "\"lineHeight\" without"},
    };
    for (const auto& c : cases) {
        std::string path = kDir + "fonts_bad/" + c.file;
        try {
            BitmapFontDescription::fromFile(path);
            // Reached only when the file was read without an exception. An exception of another
            // type passes the catch below and fails the test as well.
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file(), path);
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
}

TEST(BitmapFontDescriptionTest, FontMeasuresInPointsOfItsPageScale) {
    auto d = BitmapFontDescription::fromFile(kDir + "fonts/mono.fnt");
    // With a page scale of 2, every pixel value is halved: size 20 becomes 10, the advance of 10
    // becomes 5 and the A-V kerning of -2 becomes -1.
    auto page = Texture::fromFile(kDir + "fonts/mono_0.png", 2.0);
    BitmapFont font(d, {{0, page}}, "mono.fnt");
    EXPECT_EQ(font.name(), "mono");
    EXPECT_DOUBLE_EQ(font.size(), 10.0);
    EXPECT_DOUBLE_EQ(font.lineHeight(), 10.0);
    const auto* a = font.glyph(U'A');
    // Both pointers are checked here because the lines below read through them.
    ASSERT_TRUE(a && a->texture);
    EXPECT_DOUBLE_EQ(a->xAdvance, 5.0);
    EXPECT_DOUBLE_EQ(a->texture->width(), 4.0);
    EXPECT_DOUBLE_EQ(font.kerning(U'A', U'V'), -1.0);
    EXPECT_DOUBLE_EQ(font.kerning(U'V', U'V'), 0.0);
    // The no-break space borrows the space's metrics; the space has no quad.
    ASSERT_TRUE(font.glyph(0xA0));
    EXPECT_EQ(font.glyph(0xA0)->texture, nullptr);
    EXPECT_DOUBLE_EQ(font.glyph(0xA0)->xAdvance, 5.0);
    // A character the font lacks gives null, not a substitute glyph, so callers must check the
    // result.
    EXPECT_EQ(font.glyph(0x4E2D), nullptr);
    // The description names page 0, so building the font without a texture for it is refused.
    EXPECT_THROW(BitmapFont(d, {}, "mono.fnt"), AssetError);
}

}  // namespace
}  // namespace fw
