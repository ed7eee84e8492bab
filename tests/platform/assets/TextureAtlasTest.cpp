/*
 * Reads atlas descriptions from fixture files, joins them with their page image and checks the
 * regions that come out. Parsing knows only the XML, so syntax and attribute errors show up there,
 * while a region that doesn't fit is found when the atlas is built with its texture. Lookups give
 * one texture by name or a sorted list by prefix. The textures share the page's pixels and stay
 * usable after the atlas is gone.
 */
#include "platform/assets/TextureAtlas.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/AssetError.h"

namespace fw {
namespace {

// Ends with a slash, so file names are appended directly.
const std::string kDir = std::string(ZINDO_FIXTURES_DIR) + "/media/";

// Keeps the order of the list, which the prefix tests compare, and reads through each pointer, so
// the list must hold no null.
std::vector<std::string> namesOf(const std::vector<std::shared_ptr<Texture>>& textures) {
    std::vector<std::string> out;
    for (const auto& t : textures) {
        out.push_back(t->name());
    }
    return out;
}

TEST(TextureAtlasTest, ReadsEveryLegalShapeAtTheTextureScale) {
    auto desc = TextureAtlas::parseFile(kDir + "atlas/sheet.xml");
    EXPECT_EQ(desc.imagePath, "sheet.png");
    // The image at scale 2: 64 x 32 pixels are 32 x 16 points.
    auto page = Texture::fromFile(kDir + "atlas/sheet.png", 2.0);
    // Regions are described in image pixels and come out in points, divided by the page's scale of
    // 2: a width of 4 points below is 8 pixels in the file.
    TextureAtlas atlas(page, desc, "sheet.xml");

    auto plain = atlas.getTexture("plain");
    ASSERT_TRUE(plain);
    EXPECT_DOUBLE_EQ(plain->width(), 4.0);
    EXPECT_FALSE(plain->frame());

    auto reordered = atlas.getTexture("reordered");
    ASSERT_TRUE(reordered);
    EXPECT_DOUBLE_EQ(reordered->region().x, 4.0);
    EXPECT_DOUBLE_EQ(reordered->width(), 8.0);
    EXPECT_DOUBLE_EQ(reordered->height(), 4.0);

    auto trimmed = atlas.getTexture("trimmed");
    // Both halves are needed: the first stops a null texture from being asked for its frame, the
    // second stops an absent frame from being read below.
    ASSERT_TRUE(trimmed && trimmed->frame());
    // Negative offsets mean that the stored part starts 1 point right of and 1.5 points below the
    // corner of the untrimmed picture, which is 2 and 3 pixels at this scale.
    EXPECT_DOUBLE_EQ(trimmed->frame()->x, -1.0);
    EXPECT_DOUBLE_EQ(trimmed->frame()->y, -1.5);
    EXPECT_DOUBLE_EQ(trimmed->width(), 6.0);  // the untrimmed size
    EXPECT_DOUBLE_EQ(trimmed->height(), 7.0);

    auto turned = atlas.getTexture("turned");
    ASSERT_TRUE(turned);
    EXPECT_TRUE(turned->rotated());
    // Rotation swaps the sides: the stored height of 16 pixels becomes the content width, 16 / 2 =
    // 8, and the stored width becomes the height, 8 / 2 = 4.
    EXPECT_DOUBLE_EQ(turned->contentWidth(), 8.0);  // stored 8 x 16 pixels on its side
    EXPECT_DOUBLE_EQ(turned->contentHeight(), 4.0);

    // frameWidth/frameHeight of 0 mean "not trimmed".
    EXPECT_FALSE(atlas.getTexture("edge")->frame());
    // An unknown name gives null and doesn't throw, so callers have to check the result.
    EXPECT_EQ(atlas.getTexture("missing"), nullptr);
}

TEST(TextureAtlasTest, PrefixListsAreFramesInNaturalOrder) {
    TextureAtlas atlas(Texture::fromFile(kDir + "atlas/sheet.png"),
                       TextureAtlas::parseFile(kDir + "atlas/sheet.xml"));
    EXPECT_EQ(
        namesOf(atlas.getTextures("coin_explode")),
        (std::vector<std::string>{"coin_explode1", "coin_explode2", "coin_explode3", "coin_explode10"}));
    // "character_010001" is the prefix followed directly by digits, so it belongs here. It sorts
    // last because its number reads as 10001 against 1 in the other two names.
    EXPECT_EQ(namesOf(atlas.getTextures("character_01")),
              (std::vector<std::string>{"character_01_0001", "character_01_0002", "character_010001"}));
    EXPECT_EQ(namesOf(atlas.getTextures("character_01_cry")),
              (std::vector<std::string>{"character_01_cry_0001", "character_01_cry_0002"}));
    EXPECT_TRUE(atlas.getTextures("nothing").empty());
}

TEST(TextureAtlasTest, RegionsOutliveTheirAtlasAndCanBeEdited) {
    std::shared_ptr<Texture> kept;
    {
        TextureAtlas atlas(Texture::fromFile(kDir + "atlas/sheet.png"),
                           TextureAtlas::parseFile(kDir + "atlas/sheet.xml"));
        atlas.addRegion("extra", Rectangle(0, 0, 2, 2));
        EXPECT_TRUE(atlas.hasRegion("extra"));
        atlas.removeRegion("extra");
        EXPECT_FALSE(atlas.hasRegion("extra"));
        kept = atlas.getTexture("plain");
    }
    ASSERT_TRUE(kept);
    // data() is the whole page and its width is in pixels: 64, not the width of the region that
    // was kept.
    EXPECT_EQ(kept->data()->width(), 64);  // the page's pixels are still there
}

// Each case gives the line the error must report and a piece of its message, so a reader that
// fails for another reason or at another place doesn't pass.
TEST(TextureAtlasTest, MalformedFilesNameFileAndLine) {
    struct Case {
        const char* file;
        int line;
        const char* words;
    };
    const Case cases[] = {
        {"notxml.xml", 3, "not well-formed"}, {"root.xml", 2, "<Atlas>"},
        {"nowidth.xml", 3, "\"width\""},      {"number.xml", 4, "\"eight\""},
        {"noname.xml", 2, "without a name"},
    };
    for (const auto& c : cases) {
        std::string path = kDir + "atlas_bad/" + c.file;
        try {
            TextureAtlas::parseFile(path);
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file(), path);
            EXPECT_EQ(e.line(), c.line) << e.what();
            // The message must hold file and line joined, such as "root.xml:2". The std::string
            // around the colon is needed because two C strings can't be added.
            EXPECT_NE(std::string(e.what()).find(c.file + std::string(":") + std::to_string(c.line)),
                      std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
}

TEST(TextureAtlasTest, RegionOutsideTheImageIsAnError) {
    std::string path = kDir + "atlas_bad/outside.xml";
    // Parsing stays outside the try block: this file is well formed, and an error thrown here must
    // fail the test and not pass for the one expected below.
    auto desc = TextureAtlas::parseFile(path);
    try {
        TextureAtlas atlas(Texture::fromFile(kDir + "atlas/sheet.png"), desc, path);
        ADD_FAILURE() << "accepted a region outside its image";
    } catch (const AssetError& e) {
        // The description has to carry each region's line, since the XML is no longer at hand when
        // the atlas compares the region with the image.
        EXPECT_EQ(e.line(), 3);
        EXPECT_NE(std::string(e.what()).find("\"far\""), std::string::npos);
    }
}

}  // namespace
}  // namespace fw
