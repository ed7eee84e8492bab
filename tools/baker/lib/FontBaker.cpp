/*
 * Renders a set of characters with FreeType, packs them onto one PNG page and describes them in a
 * BMFont text file. bake() runs in fixed stages: open the faces, render and compose every glyph,
 * stop if characters are missing, pack, then write the page and the .fnt file. The rounded outline
 * width links these stages, because base, line height, advances and offsets all make room for it.
 * FreeType handles live in small owner structs, so an exception at any stage still releases them.
 */
#include "baker/lib/FontBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "baker/lib/ImageFile.h"
#include "baker/lib/Palette.h"
#include "baker/lib/Raster.h"
#include "baker/lib/RectPacker.h"

namespace zindo::tools {

namespace {

// Carries one character from rendering to the .fnt file. A blank such as the space keeps `pixels`
// empty but still has an advance, and `at` is filled in only after packing.
struct Glyph {
    char32_t code = 0;
    Raster pixels;
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
    PixelRect at;
};

// Owns the FreeType objects of one bake.
struct FreeType {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    FT_Face fallback = nullptr;
    FT_Stroker stroker = nullptr;
    // The order matters: FT_Done_FreeType() also destroys the faces still open, so the library has
    // to go last. The null checks cover a bake that throws halfway through.
    ~FreeType() {
        if (stroker != nullptr) {
            FT_Stroker_Done(stroker);
        }
        if (fallback != nullptr) {
            FT_Done_Face(fallback);
        }
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (lib != nullptr) {
            FT_Done_FreeType(lib);
        }
    }
};

// Owns one glyph detached from the face, and releases it whether it is still an outline or already
// a bitmap.
struct GlyphHolder {
    FT_Glyph g = nullptr;
    ~GlyphHolder() {
        if (g != nullptr) {
            FT_Done_Glyph(g);
        }
    }
};

// Replaces the outline in h by its bitmap; the final 1 tells FreeType to destroy the outline. h
// remains the owner, so the returned pointer is valid only as long as h lives.
FT_BitmapGlyph toBitmap(GlyphHolder& h) {
    if (FT_Glyph_To_Bitmap(&h.g, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        throw std::runtime_error("FreeType could not render a glyph");
    }
    return reinterpret_cast<FT_BitmapGlyph>(h.g);
}

// Pads to at least four digits for error texts: 0xE9 becomes U+00E9.
std::string hex(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

}  // namespace

// Built once on the first call and then shared, so the reference stays valid. The two ranges skip
// the control codes 0x7F to 0x9F, and the total is 95 + 95 + 16 = 206 characters.
const std::vector<char32_t>& FontBaker::frenchCharset() {
    static const std::vector<char32_t> set = [] {
        std::vector<char32_t> s;
        for (char32_t c = 0x20; c <= 0x7E; ++c) {
            s.push_back(c);
        }
        for (char32_t c = 0xA0; c <= 0xFF; ++c) {
            if (c != 0xAD) {  // the soft hyphen never shows
                s.push_back(c);
            }
        }
        for (char32_t c : {0x152, 0x153, 0x178, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D,
                           0x201E, 0x2022, 0x2026, 0x2039, 0x203A, 0x20AC}) {
            s.push_back(c);
        }
        return s;
    }();
    return set;
}

// Nothing is written until every character has been rendered, so a missing character leaves
// earlier output files as they were.
void FontBaker::bake(const AssetEntry& entry, int scale, const std::filesystem::path& dir) {
    FreeType ft;
    if (FT_Init_FreeType(&ft.lib) != 0) {
        throw std::runtime_error("FreeType failed to start");
    }
    if (FT_New_Face(ft.lib, entry.source.c_str(), 0, &ft.face) != 0) {
        throw std::runtime_error("font " + entry.name + ": cannot open " + entry.source);
    }
    if (!entry.fallback.empty() && FT_New_Face(ft.lib, entry.fallback.c_str(), 0, &ft.fallback) != 0) {
        throw std::runtime_error("font " + entry.name + ": cannot open " + entry.fallback);
    }
    const int px = entry.fontSize * scale;
    FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(px));
    if (ft.fallback != nullptr) {
        FT_Set_Pixel_Sizes(ft.fallback, 0, static_cast<FT_UInt>(px));
    }
    const double outline = entry.outline * scale;
    // The stroker uses the exact width, while the layout needs whole pixels. An outline of 1.5 at
    // scale 2 gives 3.0 and ol = 3.
    const int ol = static_cast<int>(std::lround(outline));
    if (outline > 0) {
        FT_Stroker_New(ft.lib, &ft.stroker);
        // The radius is in 1/64 pixel, so 3.0 pixels are passed as 192.
        FT_Stroker_Set(ft.stroker, static_cast<FT_Fixed>(outline * 64), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
    }
    // FreeType metrics are in 1/64 pixel: an ascender of 2400 is 37.5, rounds to 38, and with ol =
    // 3 makes base 41. The line height gets the outline twice, above and below.
    const int base = static_cast<int>(std::lround(ft.face->size->metrics.ascender / 64.0)) + ol;
    const int lineHeight = static_cast<int>(std::lround(ft.face->size->metrics.height / 64.0)) + 2 * ol;

    std::vector<Glyph> glyphs;
    std::vector<char32_t> missing;
    std::vector<char32_t> charset = frenchCharset();
    for (char32_t code : entry.extraChars) {
        // Searches the growing list, so a repeat within extraChars is dropped as well and no code
        // gets two char lines.
        if (std::find(charset.begin(), charset.end(), code) == charset.end()) {
            charset.push_back(code);
        }
    }
    for (char32_t code : charset) {
        FT_Face face = ft.face;
        FT_UInt index = FT_Get_Char_Index(face, code);
        // Index 0 means the face has no such character. The fallback is tried per character, and
        // those found in neither face are collected so that one error can name them all.
        if (index == 0 && ft.fallback != nullptr) {
            face = ft.fallback;
            index = FT_Get_Char_Index(face, code);
        }
        if (index == 0) {
            missing.push_back(code);
            continue;
        }
        // Ignores embedded bitmaps, because the stroker needs an outline to work on.
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0) {
            throw std::runtime_error("font " + entry.name + ": cannot load " + hex(code));
        }
        Glyph g;
        g.code = code;
        // Widened by the outline on both sides, so that neighbouring letters keep their spacing
        // between the rings.
        g.xadvance = static_cast<int>(std::lround(face->glyph->advance.x / 64.0)) + 2 * ol;
        GlyphHolder fillG, strokeG;
        // Takes a copy, as the face's glyph slot is overwritten by the next load. Fill and stroke
        // each need their own, since rendering consumes the outline.
        FT_Get_Glyph(face->glyph, &fillG.g);
        FT_BitmapGlyph fb = toBitmap(fillG);
        FT_BitmapGlyph sb = nullptr;
        if (ft.stroker != nullptr) {
            FT_Get_Glyph(face->glyph, &strokeG.g);
            // The 0 selects the outside border and the 1 destroys the unstroked glyph.
            FT_Glyph_StrokeBorder(&strokeG.g, ft.stroker, 0, 1);
            sb = toBitmap(strokeG);
        }
        const FT_Bitmap& fbm = fb->bitmap;
        // The box enclosing both bitmaps, in glyph space where y points up; that is why bottom is
        // top minus the rows and the larger top wins.
        int left = fb->left, top = fb->top;
        int right = fb->left + static_cast<int>(fbm.width), bottom = fb->top - static_cast<int>(fbm.rows);
        if (sb != nullptr && sb->bitmap.width > 0) {
            left = std::min(left, sb->left);
            top = std::max(top, sb->top);
            right = std::max(right, sb->left + static_cast<int>(sb->bitmap.width));
            bottom = std::min(bottom, sb->top - static_cast<int>(sb->bitmap.rows));
        }
        const int w = right - left, h = top - bottom;
        if (fbm.width > 0 && w > 0 && h > 0) {
            g.pixels = Raster(w, h);
            auto sample = [](FT_BitmapGlyph b, int gx, int gy) -> int {  // gx, gy in glyph space
                if (b == nullptr) {
                    return 0;
                }
                // Flips y from glyph space to bitmap rows. Points outside this bitmap count as
                // uncovered, which lets fill and stroke differ in size.
                const int x = gx - b->left, y = b->top - gy;
                if (x < 0 || y < 0 || x >= static_cast<int>(b->bitmap.width) ||
                    y >= static_cast<int>(b->bitmap.rows)) {
                    return 0;
                }
                return b->bitmap.buffer[y * b->bitmap.pitch + x];
            };
            const Color plum = palette::kOutline;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const double fa = sample(fb, left + x, top - y) / 255.0;
                    const double sa = sample(sb, left + x, top - y) / 255.0;
                    // The white fill lies over the plum stroke.
                    const double a = fa + sa * (1 - fa);
                    std::uint8_t* d = g.pixels.pixel(x, y);
                    if (a <= 0) {
                        continue;
                    }
                    // Dividing by a gives straight colour. With fa 0.5 and sa 0, a is 0.5 and r is
                    // 1, so a soft edge stays white instead of darkening. The skip above keeps a
                    // from being zero here.
                    const double r = (fa + plum.r * sa * (1 - fa)) / a;
                    const double gg = (fa + plum.g * sa * (1 - fa)) / a;
                    const double bb = (fa + plum.b * sa * (1 - fa)) / a;
                    d[0] = static_cast<std::uint8_t>(std::lround(r * 255));
                    d[1] = static_cast<std::uint8_t>(std::lround(gg * 255));
                    d[2] = static_cast<std::uint8_t>(std::lround(bb * 255));
                    d[3] = static_cast<std::uint8_t>(std::lround(a * 255));
                }
            }
            // Moves the glyph right by the outline: a fill starting at 2 with a ring of 3 has left
            // = -1 and gets xoffset 2.
            g.xoffset = left + ol;
            // Distance from the line top down to the first row: base 41 and top 30 give 11.
            g.yoffset = base - top;
        }
        glyphs.push_back(std::move(g));
    }
    if (!missing.empty()) {
        std::string list;
        for (char32_t c : missing) {
            list += " " + hex(c);
        }
        throw std::runtime_error("font " + entry.name + " lacks" + list);
    }
    // Pack the glyphs that have pixels.
    std::vector<PixelRect> sizes;
    // Maps each packed rectangle back to its glyph, since blanks are not packed. If glyph 0 is the
    // space, drawn[0] is 1.
    std::vector<std::size_t> drawn;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (!glyphs[i].pixels.empty()) {
            sizes.push_back({0, 0, glyphs[i].pixels.width(), glyphs[i].pixels.height()});
            drawn.push_back(i);
        }
    }
    const RectPacker::Result packed = RectPacker(4096, 2).pack(sizes);
    Raster page(packed.pageWidth, packed.pageHeight);
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        Glyph& g = glyphs[drawn[k]];
        g.at = packed.places[k];
        page.blit(g.pixels, g.at.x, g.at.y);
    }
    std::filesystem::create_directories(dir);
    ImageFile::writePng(dir / (entry.name + ".png"), page);

    std::ostringstream out;
    out << "info face=\"" << entry.name << "\" size=" << px
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 "
           "outline="
        << ol << "\n";
    // ContactSheet::writeFontPreview() reads the common, page and char lines back, so their
    // keywords and keys have to stay in step with it.
    out << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << page.width()
        << " scaleH=" << page.height() << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << entry.name << ".png\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        out << "char id=" << static_cast<unsigned>(g.code) << " x=" << g.at.x << " y=" << g.at.y
            << " width=" << g.pixels.width() << " height=" << g.pixels.height() << " xoffset=" << g.xoffset
            << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    // Gathered before writing because the count line comes ahead of the pairs.
    std::vector<std::string> kernings;
    // Only pairs of visible ASCII characters from the main face are asked for, 94 * 94 in all; the
    // fallback's kerning is not used.
    if (FT_HAS_KERNING(ft.face)) {
        for (char32_t a = 0x21; a <= 0x7E; ++a) {
            for (char32_t b = 0x21; b <= 0x7E; ++b) {
                FT_Vector k;
                if (FT_Get_Kerning(ft.face, FT_Get_Char_Index(ft.face, a), FT_Get_Char_Index(ft.face, b),
                                   FT_KERNING_DEFAULT, &k) == 0) {
                    // Converts 1/64 pixels to pixels: -128 becomes -2. Pairs without an adjustment
                    // are left out to keep the file short.
                    const long amount = std::lround(k.x / 64.0);
                    if (amount != 0) {
                        kernings.push_back("kerning first=" + std::to_string(a) + " second=" +
                                           std::to_string(b) + " amount=" + std::to_string(amount));
                    }
                }
            }
        }
    }
    out << "kernings count=" << kernings.size() << "\n";
    for (const auto& k : kernings) {
        out << k << "\n";
    }
    // Binary mode keeps plain \n line ends on every platform.
    std::ofstream f(dir / (entry.name + ".fnt"), std::ios::binary);
    f << out.str();
    // Closing first pushes out buffered data, so the test below also notices a write that fails
    // only at the end.
    f.close();
    if (!f) {
        throw std::runtime_error("cannot write " + (dir / (entry.name + ".fnt")).string());
    }
}

}  // namespace zindo::tools
