/*
 * Draws baked textures and fonts back onto PNG pictures for a person to look at, with cairo doing
 * the drawing and pugixml reading the atlas descriptions. write() hands each untrimmed region or
 * loose JPEG to a SheetWriter, which opens a sheet when it needs one, stores it when it is full,
 * and stores the last one only when finish() is called. The other three entry points keep no state
 * between calls: writeBackdrop() tiles chosen regions over one another, writeRegion() copies one
 * region out, and writeFontPreview() sets a text from the .fnt files. Unreadable atlases and
 * unknown regions end in std::runtime_error.
 */
#include "baker/lib/ContactSheet.h"

#include <cairo.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "baker/lib/ImageFile.h"

namespace zindo::tools {

namespace {

// 1600 / 200 gives 8 columns and 1200 / 200 gives 6 rows, so a full sheet holds 48 cells. Keep the
// sheet a multiple of the cell, since cols() and rows() drop a remainder.
constexpr int kSheetW = 1600;
constexpr int kSheetH = 1200;
constexpr int kCellW = 200;
constexpr int kCellH = 200;
// Taken off the bottom of the cell height for the two text lines, name and size.
constexpr int kLabelH = 28;

struct Cell {
    std::string name;
    Raster pixels;  // the region laid in its untrimmed frame
    // The part the atlas page really stores, in pixel coordinates of `pixels`, not of the sheet. A
    // loose picture has 0, 0 and its full size here.
    int trimX = 0, trimY = 0, trimW = 0, trimH = 0;
};

// Fills sheets cell by cell, left to right and then down. surface_ is null whenever no sheet is
// open, and that is what add() and flush() test. Call finish() after the last add(), because a
// partly filled sheet is written only there.
class SheetWriter {
public:
    SheetWriter(std::filesystem::path out, std::string stem) : out_(std::move(out)), stem_(std::move(stem)) {}
    void add(const Cell& c) {
        // True for the very first cell, when flush() has nothing to do, and again for the 49th,
        // when index_ has reached 8 * 6 and the full sheet must go out before a new one starts.
        if (surface_ == nullptr || index_ == cols() * rows()) {
            flush();
            begin();
        }
        // Cell 10 lands in column 10 % 8 = 2 and row 10 / 8 = 1, so its corner is at 400, 200.
        const int cx = (index_ % cols()) * kCellW, cy = (index_ / cols()) * kCellH;
        ++index_;
        // Checkerboard so transparency shows.
        const int box = kCellH - kLabelH - 8;
        for (int y = 0; y < box; y += 8) {
            for (int x = 0; x < kCellW - 8; x += 8) {
                // The sum of column and row number alternates between even and odd in both
                // directions, which gives the two greys.
                const double g = ((x / 8 + y / 8) % 2 == 0) ? 0.82 : 0.93;
                cairo_set_source_rgb(cr_, g, g, g);
                cairo_rectangle(cr_, cx + 4 + x, cy + 4 + y, 8, 8);
                cairo_fill(cr_);
            }
        }
        // Fits the picture into 192 x 164 sheet pixels with its proportions kept, and enlarges at
        // most twice. A 384 x 100 picture has the candidates 2.0, 0.5 and 1.64, so it is drawn at
        // half size.
        const double s =
            std::min({2.0, (kCellW - 8.0) / c.pixels.width(), static_cast<double>(box) / c.pixels.height()});
        cairo_surface_t* img = c.pixels.toSurface();
        // The clip and the scale below must not reach the label or the next cell, so they are
        // undone by the cairo_restore() further down.
        cairo_save(cr_);
        cairo_rectangle(cr_, cx + 4, cy + 4, kCellW - 8, box);
        cairo_clip(cr_);
        cairo_translate(cr_, cx + 4, cy + 4);
        cairo_scale(cr_, s, s);
        cairo_set_source_surface(cr_, img, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
        cairo_paint(cr_);
        // The frame (dashed) and the trimmed part (solid) as thin lines.
        cairo_set_line_width(cr_, 1.0 / s);
        cairo_set_source_rgba(cr_, 0.2, 0.4, 1.0, 0.6);
        // The context is still scaled by s, so the rectangle goes in as picture pixels, while the
        // width of 1 / s comes out as one sheet pixel at every scale.
        cairo_rectangle(cr_, c.trimX, c.trimY, c.trimW, c.trimH);
        cairo_stroke(cr_);
        cairo_restore(cr_);
        cairo_surface_destroy(img);
        cairo_set_source_rgb(cr_, 0.1, 0.1, 0.15);
        cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, 11);
        cairo_move_to(cr_, cx + 4, cy + kCellH - kLabelH + 8);
        cairo_show_text(cr_, c.name.c_str());
        // The untrimmed size, as measured before scaling to the cell.
        const std::string size = std::to_string(c.pixels.width()) + " x " + std::to_string(c.pixels.height());
        cairo_move_to(cr_, cx + 4, cy + kCellH - kLabelH + 21);
        cairo_set_source_rgb(cr_, 0.4, 0.4, 0.45);
        cairo_show_text(cr_, size.c_str());
    }
    // Stores the sheet still open, if there is one, and returns how many were written. Without a
    // single add() no file appears and the result is 0.
    int finish() {
        flush();
        return written_;
    }

private:
    static int cols() { return kSheetW / kCellW; }
    static int rows() { return kSheetH / kCellH; }
    // Expects that no sheet is open, because it overwrites both cairo handles without releasing
    // them; add() calls flush() first for that reason.
    void begin() {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetW, kSheetH);
        cr_ = cairo_create(surface_);
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
        index_ = 0;
    }
    // Stores and closes the open sheet. The context goes first so that drawing is finished before
    // the pixels are read, and the surface is released only after they have been.
    void flush() {
        if (surface_ == nullptr) {
            return;
        }
        cairo_destroy(cr_);
        // written_ is the number of sheets stored so far, so file names count up from 0.
        ImageFile::writePng(out_ / (stem_ + "_" + std::to_string(written_) + ".png"),
                            Raster::fromSurface(surface_));
        cairo_surface_destroy(surface_);
        // Marks the sheet as closed, so that a later flush() returns at once instead of writing it
        // again.
        surface_ = nullptr;
        ++written_;
    }
    std::filesystem::path out_;
    std::string stem_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int index_ = 0;
    int written_ = 0;
};

}  // namespace

// Walks the 1x and 2x folders, skipping one that does not exist. Loose JPEGs of a scale share one
// SheetWriter, while every atlas gets its own, named after its .xml file.
int ContactSheet::write(const std::filesystem::path& appDir, const std::filesystem::path& outDir) {
    std::filesystem::create_directories(outDir);
    int sheets = 0;
    for (int scale : {1, 2}) {
        const auto dir = appDir / "textures" / (std::to_string(scale) + "x");
        if (!std::filesystem::is_directory(dir)) {
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            files.push_back(e.path());
        }
        // Directory order is unspecified, so sorting keeps the sheets in the same order from run
        // to run.
        std::sort(files.begin(), files.end());
        SheetWriter pictures(outDir, "pictures_" + std::to_string(scale) + "x");
        for (const auto& f : files) {
            if (f.extension() == ".jpg") {
                Raster r = ImageFile::readJpeg(f);
                pictures.add(Cell{f.stem().string(), r, 0, 0, r.width(), r.height()});
                continue;
            }
            // Atlas PNGs are passed over here, as they are reached through the imagePath of their
            // .xml file.
            if (f.extension() != ".xml") {
                continue;
            }
            pugi::xml_document doc;
            if (!doc.load_file(f.c_str())) {
                throw std::runtime_error("cannot read " + f.string());
            }
            auto atlas = doc.child("TextureAtlas");
            const Raster page = ImageFile::readPng(dir / atlas.attribute("imagePath").value());
            SheetWriter sheet(outDir, f.stem().string() + "_" + std::to_string(scale) + "x");
            for (auto sub : atlas.children("SubTexture")) {
                const PixelRect r{sub.attribute("x").as_int(), sub.attribute("y").as_int(),
                                  sub.attribute("width").as_int(), sub.attribute("height").as_int()};
                // The atlas stores the frame offset relative to the trimmed part, so it is negated
                // to get the place of that part inside the frame. frameX=-12 and frameY=-20 put it
                // at 12, 20. Missing attributes read as 0.
                const int fx = -sub.attribute("frameX").as_int(), fy = -sub.attribute("frameY").as_int();
                // A region without frame attributes was not trimmed, so its own size serves as the
                // frame.
                const int fw = sub.attribute("frameWidth").as_int(r.width);
                const int fh = sub.attribute("frameHeight").as_int(r.height);
                // The frame grows if the placed part would stick out. With a 64 x 64 frame and a
                // 40 x 30 part at 12, 20 the maxima are 64 and 52, then 64 and 50, so it stays 64
                // x 64.
                Raster framed(std::max(fw, fx + r.width), std::max(fh, fy + r.height));
                framed.blit(page.crop(r), fx, fy);
                sheet.add(Cell{sub.attribute("name").value(), framed, fx, fy, r.width, r.height});
            }
            sheets += sheet.finish();
        }
        sheets += pictures.finish();
    }
    return sheets;
}

// Paints the layers in list order, so later ones cover earlier ones. The folder of `file` must
// exist already, since nothing here creates it.
void ContactSheet::writeBackdrop(const std::filesystem::path& appDir, const std::string& pageName,
                                 const std::vector<Layer>& layers, int width, int height,
                                 const std::filesystem::path& file) {
    const auto dir = appDir / "textures" / "1x";
    pugi::xml_document doc;
    if (!doc.load_file((dir / (pageName + ".xml")).c_str())) {
        throw std::runtime_error("cannot read " + (dir / (pageName + ".xml")).string());
    }
    const Raster page = ImageFile::readPng(dir / (pageName + ".png"));
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 1, 0, 1);  // magenta shows any hole
    cairo_paint(cr);
    for (const Layer& layer : layers) {
        // A missing TextureAtlas element yields a null node too, so it ends in the same error as
        // an unknown name.
        pugi::xml_node sub =
            doc.child("TextureAtlas").find_child_by_attribute("SubTexture", "name", layer.name);
        if (!sub) {
            throw std::runtime_error(std::string("no region ") + layer.name + " on " + pageName);
        }
        const PixelRect r{sub.attribute("x").as_int(), sub.attribute("y").as_int(),
                          sub.attribute("width").as_int(), sub.attribute("height").as_int()};
        const int fw = sub.attribute("frameWidth").as_int(r.width),
                  fh = sub.attribute("frameHeight").as_int(r.height);
        Raster framed(fw, fh);
        framed.blit(page.crop(r), -sub.attribute("frameX").as_int(), -sub.attribute("frameY").as_int());
        cairo_surface_t* img = framed.toSurface();
        // Turns the bottom edge into a top edge: bottom 320 with a frame 100 high gives y = 220.
        const double y = layer.bottom > 0 ? layer.bottom - fh : 0;
        // Steps by the full frame width, so a seam shows where tiles meet. With width 480 and fw
        // 200 tiles start at 0, 200 and 400, the last being cut by the surface. fw must be
        // positive for the loop to advance.
        for (int x = 0; x < width; x += fw) {
            cairo_set_source_surface(cr, img, x, y);
            cairo_paint(cr);
        }
        cairo_surface_destroy(img);
    }
    cairo_destroy(cr);
    ImageFile::writePng(file, Raster::fromSurface(out));
    cairo_surface_destroy(out);
}

// Rebuilds the frame as writeBackdrop() does, but goes from Raster to PNG without cairo, so no
// scaling or blending touches the pixels.
void ContactSheet::writeRegion(const std::filesystem::path& appDir, int scale, const std::string& pageName,
                               const std::string& region, const std::filesystem::path& file) {
    const auto dir = appDir / "textures" / (std::to_string(scale) + "x");
    pugi::xml_document doc;
    if (!doc.load_file((dir / (pageName + ".xml")).c_str())) {
        throw std::runtime_error("cannot read " + (dir / (pageName + ".xml")).string());
    }
    pugi::xml_node sub =
        doc.child("TextureAtlas").find_child_by_attribute("SubTexture", "name", region.c_str());
    if (!sub) {
        throw std::runtime_error("no region " + region + " on " + pageName);
    }
    const Raster page = ImageFile::readPng(dir / (pageName + ".png"));
    const PixelRect r{sub.attribute("x").as_int(), sub.attribute("y").as_int(),
                      sub.attribute("width").as_int(), sub.attribute("height").as_int()};
    Raster framed(sub.attribute("frameWidth").as_int(r.width), sub.attribute("frameHeight").as_int(r.height));
    framed.blit(page.crop(r), -sub.attribute("frameX").as_int(), -sub.attribute("frameY").as_int());
    ImageFile::writePng(file, framed);
}

namespace {

// One "char" line of a .fnt file: the place and size on the page, the offset from the pen and line
// top, and the pen advance.
struct FntGlyph {
    int x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, adv = 0;
};

// Collects the whole-number key=value pairs of one line: "char id=65 x=10" gives id 65 and x 10.
// Words without '=' and quoted values are left out, so the page file name has to be read
// separately.
std::map<std::string, int> fntFields(const std::string& line) {
    std::map<std::string, int> out;
    std::istringstream in(line);
    std::string tok;
    while (in >> tok) {
        const auto eq = tok.find('=');
        if (eq != std::string::npos && tok[eq + 1] != '"') {
            out[tok.substr(0, eq)] = std::atoi(tok.c_str() + eq + 1);
        }
    }
    return out;
}

// Decodes UTF-8 and expects well-formed input, as continuation bytes are not checked.
std::u32string utf32(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask strips the length bits from the lead byte. É is C3 89: n is 2, C3 & 1F is 3,
        // and 3 << 6 | 09 gives U+00E9's capital, U+00C9.
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n && i + k < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

}  // namespace

void ContactSheet::writeFontPreview(const std::filesystem::path& appDir, const std::filesystem::path& file) {
    const char* sample = "FÉLICITATIONS !! Reçois 300 « Œuvre » l’été… 1\u00A0250 M 12/25 € ÀÇÈÙ";
    std::vector<std::pair<std::filesystem::path, int>> fonts;
    // The fonts are gathered first because their number sets the picture height: three fonts need
    // 64 * 3 + 8 = 200 pixels.
    for (int scale : {1, 2}) {
        const auto dir = appDir / "fonts" / (std::to_string(scale) + "x");
        if (!std::filesystem::is_directory(dir)) {
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (e.path().extension() == ".fnt") {
                files.push_back(e.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            fonts.push_back({f, scale});
        }
    }
    const int lineH = 64;
    cairo_surface_t* out =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1400, lineH * static_cast<int>(fonts.size()) + 8);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.29, 0.66, 1.0);
    cairo_paint(cr);
    double top = 4;
    for (const auto& [path, scale] : fonts) {
        std::ifstream in(path);
        std::map<char32_t, FntGlyph> glyphs;
        std::string line, pageFile;
        int base = 0;
        while (std::getline(in, line)) {
            // The blank after the word matters, since it keeps the "chars count=" line out.
            if (line.rfind("char ", 0) == 0) {
                auto f = fntFields(line);
                glyphs[static_cast<char32_t>(f["id"])] = {
                    f["x"], f["y"], f["width"], f["height"], f["xoffset"], f["yoffset"], f["xadvance"]};
            } else if (line.rfind("common ", 0) == 0) {
                base = fntFields(line)["base"];
            } else if (line.rfind("page ", 0) == 0) {
                const auto q = line.find("file=\"");
                // Skips the six characters of file=" and takes everything up to the closing quote.
                pageFile = line.substr(q + 6, line.find('"', q + 6) - q - 6);
            }
        }
        const Raster page = ImageFile::readPng(path.parent_path() / pageFile);
        cairo_surface_t* img = page.toSurface();
        cairo_save(cr);
        cairo_translate(cr, 8, top);
        // Fit the font's baseline to 44 points, whatever its native size.
        const double k = 44.0 / std::max(1, base);
        cairo_scale(cr, k, k);
        double x = 0;
        for (char32_t c : utf32(sample)) {
            auto it = glyphs.find(c);
            if (it == glyphs.end()) {
                // A character the font lacks shows as a magenta block, and the pen still moves on.
                cairo_rectangle(cr, x, 0, base * 0.5, base);
                cairo_set_source_rgb(cr, 1, 0, 1);
                cairo_fill(cr);
                x += base * 0.6;
                continue;
            }
            const FntGlyph& g = it->second;
            // Blank glyphs such as the space draw nothing and only advance the pen.
            if (g.w > 0) {
                cairo_save(cr);
                cairo_rectangle(cr, x + g.xo, g.yo, g.w, g.h);
                cairo_clip(cr);
                // Shifts the whole page so that the glyph's corner falls on the pen, with the clip
                // hiding its neighbours. With x 50, offset 2 and page column 100 the page starts
                // at -48, which puts column 100 at 52.
                cairo_set_source_surface(cr, img, x + g.xo - g.x, g.yo - g.y);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            x += g.adv;
        }
        cairo_restore(cr);
        cairo_surface_destroy(img);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
        cairo_move_to(cr, 1300, top + 14);
        const std::string label = path.stem().string() + " " + std::to_string(scale) + "x";
        cairo_show_text(cr, label.c_str());
        top += lineH;
    }
    cairo_destroy(cr);
    ImageFile::writePng(file, Raster::fromSurface(out));
    cairo_surface_destroy(out);
}

}  // namespace zindo::tools
