#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

// The contents of a bitmap font file, in the pixels of its page images: the AngelCode BMFont text format
// ("info", "common", "page", "chars", "char", "kernings" and "kerning" lines of key=value pairs, as
// BMFont, Hiero and most generators write it) or the same data as XML (<font><info/><common/><pages>...).
// Unknown lines and keys are skipped, so files from other tools load; faults throw AssetError naming the
// file and line.
class BitmapFontDescription {
public:
    struct Char {
        char32_t id = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int xOffset = 0;
        int yOffset = 0;
        int xAdvance = 0;
        int page = 0;
        int line = 0;  // in the file, for messages
    };

    std::string face;   // the font's name ("info face"); the file's stem when the file has none
    double size = 0.0;  // native size in pixels ("info size", made positive)
    double lineHeight = 0.0;
    double base = 0.0;                 // from the top of a line to the baseline
    std::map<int, std::string> pages;  // page id -> image file, as written (relative to the font file)
    std::vector<Char> chars;
    std::map<std::pair<char32_t, char32_t>, int> kernings;  // (first, second) -> amount

    // Reads either format (XML when the text starts with '<'). `fileName` is used in messages and for the
    // fallback face name.
    static BitmapFontDescription parse(std::string_view text, const std::string& fileName);
    static BitmapFontDescription parseText(std::string_view text, const std::string& fileName);
    static BitmapFontDescription parseXml(std::string_view text, const std::string& fileName);
    static BitmapFontDescription fromFile(const std::string& path);
};

}  // namespace fw
