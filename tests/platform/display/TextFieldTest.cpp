#include "platform/display/TextField.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/BitmapFontDescription.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/Sprite.h"
#include "platform/render/RenderBatcher.h"

namespace fw {
namespace {

// The fixture font "mono": size 20, line height 20, every glyph 8 x 16 drawn at offset (1, 2) with an
// advance of 10; the space advances 10 without a quad; kerning A-V and V-A is -2.
class TextFieldTest : public ::testing::Test {
protected:
    TextFieldTest() {
        const std::string dir = std::string(ZINDO_FIXTURES_DIR) + "/media/fonts/";
        auto description = BitmapFontDescription::fromFile(dir + "mono.fnt");
        font = std::make_shared<BitmapFont>(
            description, std::map<int, std::shared_ptr<Texture>>{{0, Texture::fromFile(dir + "mono_0.png")}});
        FontRegistry::clear();
        FontRegistry::add("mono", font);
    }
    ~TextFieldTest() override { FontRegistry::clear(); }

    static std::shared_ptr<TextField> field(double w, double h, const std::string& text, double size = 20.0) {
        return std::make_shared<TextField>(w, h, text, "mono", size);
    }
    static std::u32string ids(const TextField& tf) {
        std::u32string out;
        for (const auto& g : tf.glyphs()) {
            out += g.id;
        }
        return out;
    }
    static const TextField::PlacedGlyph& glyph(const TextField& tf, char32_t id, int nth = 0) {
        for (const auto& g : tf.glyphs()) {
            if (g.id == id && nth-- == 0) {
                return g;
            }
        }
        throw std::runtime_error("glyph not laid out");
    }

    std::shared_ptr<BitmapFont> font;
};

TEST_F(TextFieldTest, WrapsAtSpacesAndBreaksAtNewlines) {
    auto tf = field(100, 100, "HELLO WORLD AGAIN");
    EXPECT_EQ(tf->numLines(), 3);
    EXPECT_EQ(ids(*tf), U"HELLOWORLDAGAIN");
    EXPECT_DOUBLE_EQ(glyph(*tf, U'W').x, 1.0);
    EXPECT_DOUBLE_EQ(glyph(*tf, U'W').y, 22.0);
    EXPECT_DOUBLE_EQ(glyph(*tf, U'G').y, 42.0);

    auto lines = field(100, 100, "A\nB\r\nC");
    EXPECT_EQ(lines->numLines(), 3);
    EXPECT_DOUBLE_EQ(glyph(*lines, U'C').x, 1.0);
    EXPECT_DOUBLE_EQ(glyph(*lines, U'C').y, 42.0);

    // A word wider than the box is split; lines beyond the box's height are cut.
    auto longWord = field(45, 40, "ABCDEFGHIJ");
    EXPECT_EQ(longWord->numLines(), 2);
    EXPECT_EQ(ids(*longWord), U"ABCDEFGH");
    auto noWrap = field(45, 40, "ABCDEF GH");
    noWrap->setWordWrap(false);
    EXPECT_EQ(noWrap->numLines(), 1);
}

TEST_F(TextFieldTest, AlignsLinesAndTheBlockInTheBox) {
    struct Case {
        TextField::HAlign h;
        TextField::VAlign v;
        double x;  // of the first glyph of "AB"
        double y;
    };
    // "AB" is 20 wide (advances) and 20 high (one line) in a 100 x 100 box.
    const Case cases[] = {
        {TextField::HAlign::Left, TextField::VAlign::Top, 1, 2},
        {TextField::HAlign::Center, TextField::VAlign::Center, 41, 42},
        {TextField::HAlign::Right, TextField::VAlign::Bottom, 81, 82},
    };
    for (const auto& c : cases) {
        auto tf = field(100, 100, "AB");
        tf->setHAlign(c.h);
        tf->setVAlign(c.v);
        EXPECT_DOUBLE_EQ(tf->glyphs().front().x, c.x);
        EXPECT_DOUBLE_EQ(tf->glyphs().front().y, c.y);
    }
    EXPECT_EQ(TextField::hAlignFromName("right"), TextField::HAlign::Right);
    EXPECT_EQ(TextField::vAlignFromName("center"), TextField::VAlign::Center);
    EXPECT_THROW(TextField::hAlignFromName("middle"), std::invalid_argument);
    // Trailing spaces of a wrapped line do not push it off centre.
    auto wrapped = field(60, 100, "AB CDEFG");
    wrapped->setHAlign(TextField::HAlign::Center);
    EXPECT_DOUBLE_EQ(glyph(*wrapped, U'A').x, 21.0);
}

TEST_F(TextFieldTest, AutoScaleShrinksToTheLargestSizeThatFits) {
    // At 11 only one line fits the 20-point height and the words need two; at 10 both lines fit.
    auto tf = field(50, 20, "HELLO WORLD", 40);
    tf->setAutoScale(true);
    EXPECT_DOUBLE_EQ(tf->renderedFontSize(), 10.0);
    EXPECT_EQ(tf->numLines(), 2);
    EXPECT_EQ(ids(*tf), U"HELLOWORLD");
    Rectangle b = tf->textBounds();
    EXPECT_GE(b.x, 0.0);
    EXPECT_GE(b.y, 0.0);
    EXPECT_LE(b.x + b.width, 50.0);
    EXPECT_LE(b.y + b.height, 20.0);
    // From an absurd size the result is the same, at once.
    auto huge = field(50, 20, "HELLO WORLD", 1e12);
    huge->setAutoScale(true);
    EXPECT_DOUBLE_EQ(huge->renderedFontSize(), 10.0);
    // A text that fits keeps its size.
    auto small = field(200, 40, "HI", 30);
    small->setAutoScale(true);
    EXPECT_DOUBLE_EQ(small->renderedFontSize(), 30.0);
    // Without autoScale the same text is cut, not shrunk.
    auto cut = field(50, 20, "HELLO WORLD", 40);
    EXPECT_DOUBLE_EQ(cut->renderedFontSize(), 40.0);
    EXPECT_EQ(cut->numLines(), 0);
}

TEST_F(TextFieldTest, SizeScalesFromTheNativeSizeAndKerningApplies) {
    auto big = field(400, 100, "AV", 40);
    EXPECT_DOUBLE_EQ(glyph(*big, U'A').x, 2.0);
    EXPECT_DOUBLE_EQ(glyph(*big, U'A').width, 16.0);
    EXPECT_DOUBLE_EQ(glyph(*big, U'V').x, (10 - 2 + 1) * 2.0);
    big->setKerning(false);
    EXPECT_DOUBLE_EQ(glyph(*big, U'V').x, 22.0);
    auto native = field(400, 100, "A", 0);
    EXPECT_DOUBLE_EQ(native->renderedFontSize(), 20.0);
}

TEST_F(TextFieldTest, ReadsUtf8WithAccentsAndKeepsNoBreakSpacesTogether) {
    auto tf = field(400, 100, "\xC3\x89t\xC3\xA9 \xC5\x93uf");  // "Été œuf"
    EXPECT_EQ(ids(*tf), U"\u00C9t\u00E9\u0153uf");
    // "A B?" with a no-break space before "?": the line breaks at the ordinary space only.
    auto nbsp = field(45, 100, "A B\xC2\xA0?");
    EXPECT_DOUBLE_EQ(glyph(*nbsp, U'B').y, 22.0);
    EXPECT_DOUBLE_EQ(glyph(*nbsp, U'?').y, 22.0);
    auto plain = field(45, 100, "A B ?");
    EXPECT_DOUBLE_EQ(glyph(*plain, U'B').y, 2.0);
    EXPECT_DOUBLE_EQ(glyph(*plain, U'?').y, 22.0);
}

// A character the font lacks (a friend's name in another script) never vanishes: another registered font
// that has it lends its glyph at this font's size and on its baseline; with none, the font's replacement
// mark stands in its place, as for broken bytes.
TEST_F(TextFieldTest, CharactersTheFontLacksComeFromAnotherFontOrShowAMark) {
    const std::string text =
        "A\xE4\xB8\xAD\xFF"
        "B";  // "A", U+4E2D, a broken byte, "B"
    auto odd = field(400, 100, text);
    EXPECT_EQ(ids(*odd), U"A\u4E2D\uFFFDB");
    const auto* mark = font->glyph(U'?');
    EXPECT_EQ(glyph(*odd, U'\u4E2D').glyph->texture, mark->texture) << "no font has it: the mark";
    EXPECT_EQ(glyph(*odd, U'\uFFFD').glyph->texture, mark->texture);
    EXPECT_DOUBLE_EQ(glyph(*odd, U'B').x, 31.0) << "each mark takes a character's room";

    // A face drawn at twice the size, with its baseline at 32, that has the character.
    const std::string dir = std::string(ZINDO_FIXTURES_DIR) + "/media/fonts/";
    auto description = BitmapFontDescription::fromFile(dir + "mono.fnt");
    description.face = "wide";
    description.size = 40;
    description.lineHeight = 40;
    description.base = 32;
    BitmapFontDescription::Char han;
    han.id = 0x4E2D;
    han.x = 64;
    han.y = 64;
    han.width = 16;
    han.height = 32;
    han.xOffset = 2;
    han.yOffset = 4;
    han.xAdvance = 20;
    description.chars = {han};
    auto wide = std::make_shared<BitmapFont>(
        description, std::map<int, std::shared_ptr<Texture>>{{0, Texture::fromFile(dir + "mono_0.png")}});
    FontRegistry::add("wide", wide);

    const auto& lent = glyph(*odd, U'\u4E2D');  // laid out again: the registry changed
    EXPECT_EQ(lent.glyph->texture, wide->glyph(0x4E2D)->texture);
    // Halved to the field's size and set on its baseline: where a glyph of "mono" would stand.
    EXPECT_DOUBLE_EQ(lent.x, 11.0);
    EXPECT_DOUBLE_EQ(lent.y, 2.0);
    EXPECT_DOUBLE_EQ(lent.width, 8.0);
    EXPECT_DOUBLE_EQ(lent.height, 16.0);
    EXPECT_DOUBLE_EQ(glyph(*odd, U'B').x, 31.0);

    FontRegistry::remove("wide");
    EXPECT_EQ(glyph(*odd, U'\u4E2D').glyph->texture, mark->texture) << "the face went: the mark again";
}

TEST_F(TextFieldTest, ReportsTextBoundsAndBoxBounds) {
    auto tf = field(100, 50, "AB");
    Rectangle t = tf->textBounds();
    EXPECT_DOUBLE_EQ(t.x, 1.0);
    EXPECT_DOUBLE_EQ(t.y, 2.0);
    EXPECT_DOUBLE_EQ(t.width, 18.0);
    EXPECT_DOUBLE_EQ(t.height, 16.0);
    tf->setX(10);
    EXPECT_DOUBLE_EQ(tf->width(), 100.0);
    EXPECT_DOUBLE_EQ(tf->height(), 50.0);
    EXPECT_EQ(tf->hitTest(Point(90, 40)), tf.get());
    tf->setText("");
    EXPECT_DOUBLE_EQ(tf->textBounds().width, 0.0);
    EXPECT_EQ(tf->describe(), "");
}

TEST_F(TextFieldTest, FindsFontsByNameWithFallbackAndFollowsTheRegistry) {
    auto tf = std::make_shared<TextField>(100, 50, "AB", "Verdana", 20);
    EXPECT_EQ(tf->font(), font);  // unknown name: the only registered font
    EXPECT_EQ(tf->glyphs().size(), 2u);
    FontRegistry::clear();
    EXPECT_TRUE(tf->glyphs().empty());  // no font at all: nothing drawn, no crash
    FontRegistry::add("mono", font);
    EXPECT_EQ(tf->glyphs().size(), 2u);
}

TEST_F(TextFieldTest, RendersItsGlyphsAsOneBatch) {
    auto root = std::make_shared<Sprite>();
    auto tf = field(100, 50, "A B");
    tf->setColor(0xFF0000);
    root->addChild(tf);
    RenderBatcher batcher;
    const DrawList& list = batcher.renderObject(*root, Matrix(), 100, 50, 0);
    EXPECT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.vertices.size(), 8u);  // two quads: the space has none
    EXPECT_EQ(list.vertices[0].r, 255);
    EXPECT_EQ(list.vertices[0].g, 0);
    EXPECT_FLOAT_EQ(list.vertices[0].x, 1.0f);
    EXPECT_FLOAT_EQ(list.vertices[0].y, 2.0f);
    // "A" is the 33rd glyph of the 128 x 128 page: the cell at (0, 32), 8 x 16.
    EXPECT_FLOAT_EQ(list.vertices[0].u, 0.0f);
    EXPECT_FLOAT_EQ(list.vertices[0].v, 0.25f);
    EXPECT_FLOAT_EQ(list.vertices[3].x, 9.0f);
    EXPECT_FLOAT_EQ(list.vertices[3].y, 18.0f);
    EXPECT_FLOAT_EQ(list.vertices[3].u, 0.0625f);
    EXPECT_FLOAT_EQ(list.vertices[3].v, 0.375f);
}

}  // namespace
}  // namespace fw
