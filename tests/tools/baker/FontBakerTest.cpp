/*
 * Bakes one real font into a temporary folder and reads the result back as plain text and as an
 * image, so the checks don't depend on the engine's own reader. The counts the file declares are
 * compared with the lines that follow, and each glyph rectangle with the page size. A second test
 * covers a source file that can't be opened.
 */
#include "baker/lib/FontBaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "baker/lib/ImageFile.h"

using namespace zindo::tools;
namespace fs = std::filesystem;

namespace {

// Collects the key=integer pairs of one line. Quoted values such as the face are skipped because a
// digit or minus sign must follow the equals sign, and of a comma-separated list only the first
// number is kept.
std::map<std::string, int> fields(const std::string& line) {
    std::map<std::string, int> out;
    static const std::regex kv("([a-zA-Z]+)=(-?[0-9]+)");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), kv); it != std::sregex_iterator(); ++it) {
        out[(*it)[1]] = std::stoi((*it)[2]);
    }
    return out;
}

TEST(FontBaker, WritesAReadableBmFontWithEveryFrenchGlyphInsideThePage) {
    const fs::path dir = fs::temp_directory_path() / ("zindo_font_test_" + std::to_string(::getpid()));
    AssetEntry entry;
    entry.name = "roleName";
    entry.kind = AssetKind::Font;
    // Both typefaces must be installed at these paths for this test to run through.
    entry.source = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    entry.fallback = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    entry.fontSize = 14;
    entry.outline = 1;
    FontBaker::bake(entry, 2, dir);

    std::ifstream in(dir / "roleName.fnt");
    ASSERT_TRUE(in);
    const Raster page = ImageFile::readPng(dir / "roleName.png");
    std::string line;
    std::map<int, std::map<std::string, int>> chars;
    int declared = -1, kernDeclared = -1, kernings = 0;
    std::map<std::string, int> common;
    bool faceOk = false;
    while (std::getline(in, line)) {
        if (line.rfind("info ", 0) == 0) {
            // The size is in pixels of the baked scale: 14 at scale 2 gives 28.
            faceOk = line.find("face=\"roleName\"") != std::string::npos && fields(line)["size"] == 28;
        } else if (line.rfind("common ", 0) == 0) {
            common = fields(line);
        } else if (line.rfind("chars ", 0) == 0) {
            // The trailing space in each prefix tells "char " from "chars " and "kerning " from
            // "kernings ", so a count line is not taken for an entry.
            declared = fields(line)["count"];
        } else if (line.rfind("char ", 0) == 0) {
            auto f = fields(line);
            chars[f["id"]] = f;
        } else if (line.rfind("kernings ", 0) == 0) {
            kernDeclared = fields(line)["count"];
        } else if (line.rfind("kerning ", 0) == 0) {
            ++kernings;
        }
    }
    EXPECT_TRUE(faceOk);
    EXPECT_EQ(common["scaleW"], page.width());
    EXPECT_EQ(common["scaleH"], page.height());
    EXPECT_EQ(common["pages"], 1);
    EXPECT_GT(common["lineHeight"], common["base"]);
    // Glyphs are keyed by id, so a repeated id collapses into one entry and the declared count no
    // longer matches.
    EXPECT_EQ(declared, static_cast<int>(chars.size()));
    EXPECT_EQ(kernDeclared, kernings);
    for (char32_t c : FontBaker::frenchCharset()) {
        ASSERT_TRUE(chars.count(static_cast<int>(c))) << "missing U+" << std::hex << static_cast<unsigned>(c);
        auto& g = chars[static_cast<int>(c)];
        EXPECT_LE(g["x"] + g["width"], page.width());
        EXPECT_LE(g["y"] + g["height"], page.height());
        EXPECT_GT(g["xadvance"], 0);
    }
    // The no-break space advances like the space, without pixels; capitals with accents have pixels
    // above the plain capital.
    EXPECT_EQ(chars[0xA0]["xadvance"], chars[0x20]["xadvance"]);
    EXPECT_EQ(chars[0xA0]["width"], 0);
    // yoffset is measured downwards from the top of the line, so the accented capital, which
    // reaches higher, has the smaller value.
    EXPECT_LT(chars[0xC9]["yoffset"], chars['E']["yoffset"]);
    EXPECT_GT(chars[0x20AC]["width"], 0);  // from the fallback face
    fs::remove_all(dir);
}

TEST(FontBaker, NamesAFontFileItCannotOpen) {
    AssetEntry entry;
    entry.name = "lost";
    entry.source = "/nonexistent/Missing-Font.ttf";
    entry.fontSize = 10;
    try {
        FontBaker::bake(entry, 1, fs::temp_directory_path() / "zindo_font_missing");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The message has to name the file, so that a failed bake shows which source is missing.
        EXPECT_NE(std::string(e.what()).find("Missing-Font.ttf"), std::string::npos) << e.what();
    }
}

}  // namespace
