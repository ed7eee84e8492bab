#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "baker/lib/AssetList.h"

namespace zindo::tools {

// Bakes a bitmap font (AngelCode BMFont text format with one PNG page) from a TrueType/OpenType file with
// FreeType: white glyphs, optionally ringed by a plum outline. The face name written in the info line is
// the font's role name, the name the game asks for.
class FontBaker {
public:
    // Every character French text needs: ASCII, Latin-1 (accents, « », no-break space), Œ œ Ÿ, typographic
    // quotes and dashes, the ellipsis and the euro sign.
    static const std::vector<char32_t>& frenchCharset();

    // Writes <dir>/<name>.fnt and <dir>/<name>.png at the given scale. Code points missing from both the
    // source and the fallback throw std::runtime_error naming them.
    static void bake(const AssetEntry& entry, int scale, const std::filesystem::path& dir);
};

}  // namespace zindo::tools
