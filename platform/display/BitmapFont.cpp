/*
 * Builds a font's glyphs, metrics and kerning from a parsed description and its loaded page
 * textures. The constructor does all the work, pages first because glyphs are cut from them, and
 * the lookups afterwards only read the finished maps.
 */
#include "platform/display/BitmapFont.h"

#include "platform/assets/AssetError.h"

namespace fw {

BitmapFont::BitmapFont(const BitmapFontDescription& description,
                       const std::map<int, std::shared_ptr<Texture>>& pages, const std::string& fileName)
    : name_(description.face) {
    double scale = 1.0;
    for (const auto& [id, file] : description.pages) {
        auto it = pages.find(id);
        if (it == pages.end() || !it->second) {
            throw AssetError(fileName, 0,
                             "bitmap font page " + std::to_string(id) + " (\"" + file + "\") is missing");
        }
        pages_[id] = it->second;
        // A scale that is not positive counts as 1. The font-wide metrics and the kerning use the
        // scale of the last page visited, while each glyph uses that of its own page.
        scale = it->second->scale() > 0 ? it->second->scale() : 1.0;
    }
    size_ = description.size / scale;
    lineHeight_ = description.lineHeight / scale;
    baseline_ = description.base / scale;
    for (const auto& c : description.chars) {
        const auto& page = pages_.at(c.page);
        double pageScale = page->scale() > 0 ? page->scale() : 1.0;
        Glyph g;
        g.id = c.id;
        g.xOffset = c.xOffset / pageScale;
        g.yOffset = c.yOffset / pageScale;
        g.xAdvance = c.xAdvance / pageScale;
        g.width = c.width / pageScale;
        g.height = c.height / pageScale;
        if (c.width > 0 && c.height > 0) {
            // The comparison is in pixels, so the page size in points is scaled back up; the half
            // pixel absorbs rounding. At scale 2, a glyph at x = 200 and 40 wide needs a page at
            // least 120 points wide, give or take that tolerance.
            if (c.x + c.width > page->width() * pageScale + 0.5 ||
                c.y + c.height > page->height() * pageScale + 0.5) {
                throw AssetError(fileName, c.line,
                                 "glyph " + std::to_string(c.id) + " lies outside its page image");
            }
            g.texture =
                Texture::fromTexture(page, Rectangle(c.x / pageScale, c.y / pageScale, g.width, g.height));
        }
        glyphs_[c.id] = std::move(g);
    }
    for (const auto& [pair, amount] : description.kernings) {
        kernings_[pair] = amount / scale;
    }
}

// The pointer refers into glyphs_ and is valid as long as the font lives.
const BitmapFont::Glyph* BitmapFont::glyph(char32_t id) const {
    auto it = glyphs_.find(id);
    if (it != glyphs_.end()) {
        return &it->second;
    }
    if (id == 0xA0) {
        return glyph(U' ');
    }
    return nullptr;
}

// The order of the pair matters: the kerning of A before V is stored apart from that of V before
// A.
double BitmapFont::kerning(char32_t first, char32_t second) const {
    if (kernings_.empty()) {
        return 0.0;
    }
    auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0.0 : it->second;
}

}  // namespace fw
