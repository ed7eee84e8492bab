#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/assets/BitmapFontDescription.h"
#include "platform/display/Texture.h"

namespace fw {

// A bitmap font: glyph textures cut from one or more page textures, with metrics in points (the file's
// pixels divided by the pages' scale, so a font baked at scale 2 measures the same as its scale-1 twin).
class BitmapFont {
public:
    struct Glyph {
        char32_t id = 0;
        std::shared_ptr<Texture> texture;  // nullptr for glyphs without pixels (the space)
        double xOffset = 0.0;
        double yOffset = 0.0;
        double xAdvance = 0.0;
        double width = 0.0;
        double height = 0.0;
    };

    // `pages` holds the texture of every page id of the description. Throws AssetError (naming
    // `fileName`) when a page is missing or a glyph lies outside its page.
    BitmapFont(const BitmapFontDescription& description, const std::map<int, std::shared_ptr<Texture>>& pages,
               const std::string& fileName = {});

    // The face name the font is registered under.
    const std::string& name() const { return name_; }
    // The size the glyphs were drawn at, in points.
    double size() const { return size_; }
    double lineHeight() const { return lineHeight_; }
    double baseline() const { return baseline_; }

    // The glyph of a code point, or nullptr. U+00A0 falls back to the space when the font lacks it.
    const Glyph* glyph(char32_t id) const;
    // Kerning in points between two neighbours (0 when none).
    double kerning(char32_t first, char32_t second) const;
    const std::map<int, std::shared_ptr<Texture>>& pages() const { return pages_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    std::string name_;
    double size_ = 0.0;
    double lineHeight_ = 0.0;
    double baseline_ = 0.0;
    std::map<int, std::shared_ptr<Texture>> pages_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, double> kernings_;
};

}  // namespace fw
