/*
 * Turns UTF-8 text into glyph rectangles aligned inside a box and draws them as textured quads.
 * Setters that affect the result just mark the cached layout as stale. The getters for laid-out
 * results and render() call layout() first, which returns at once while the cache still holds.
 * layout() decodes the text, breaks it into lines in the font's own units, repeats that at smaller
 * sizes when autoScale asks for it, then aligns the lines and scales them to the field's space.
 * Characters the font lacks go through standIn(), whose glyphs live in the same cache.
 */
#include "platform/display/TextField.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/display/FontRegistry.h"
#include "platform/log/LogChannel.h"
#include "platform/render/RenderBatcher.h"

namespace fw {

namespace {

// Code points of a UTF-8 text; "\r\n" and a lone "\r" become "\n", invalid bytes U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            cp = b & 0x07;
        } else {
            len = 0;
        }
        // The length is tested before the continuation bytes are read, so a sequence cut off at
        // the end of the text is not read past it. The bytes E2 82 at the end give two U+FFFD.
        bool valid = len > 0 && i + len <= s.size();
        for (std::size_t k = 1; valid && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                valid = false;
            } else {
                cp = (cp << 6) | (c & 0x3F);
            }
        }
        // Smallest code point allowed for each sequence length, indexed by len. C0 AF decodes to
        // 0x2F, below the 0x80 needed for two bytes, and is refused.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) {
            valid = false;  // overlong forms and surrogates
        }
        if (!valid) {
            out.push_back(0xFFFD);
            // Skips one byte, not the whole assumed sequence, so a valid character right after a
            // broken lead byte is still found.
            i += 1;
            continue;
        }
        i += len;
        // i already stands behind the "\r" here, so a following "\n" is swallowed and the pair
        // yields one line break.
        if (cp == U'\r') {
            if (i < s.size() && s[i] == '\n') {
                ++i;
            }
            cp = U'\n';
        }
        out.push_back(cp);
    }
    return out;
}

// These characters allow a line break after them, may hang over the right edge and are ignored at
// a line's end when aligning.
bool isBreakSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

void reportMissing(const BitmapFont& font, char32_t c) {
    static std::set<std::pair<std::string, char32_t>> reported;
    if (reported.emplace(font.name(), c).second) {
        char code[16];
        std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(c));
        static const LogChannel channel("TextField");
        channel.warning("font \"" + font.name() + "\" has no glyph U+" + code);
    }
}

}  // namespace

TextField::HAlign TextField::hAlignFromName(std::string_view name) {
    if (name == "left") {
        return HAlign::Left;
    }
    if (name == "center") {
        return HAlign::Center;
    }
    if (name == "right") {
        return HAlign::Right;
    }
    throw std::invalid_argument("Invalid horizontal alignment: " + std::string(name));
}

TextField::VAlign TextField::vAlignFromName(std::string_view name) {
    if (name == "top") {
        return VAlign::Top;
    }
    if (name == "center") {
        return VAlign::Center;
    }
    if (name == "bottom") {
        return VAlign::Bottom;
    }
    throw std::invalid_argument("Invalid vertical alignment: " + std::string(name));
}

// Negative box sizes become 0, for which layout() places nothing. No font is looked up here, so
// the field may be built before its font is registered.
TextField::TextField(double boxWidth, double boxHeight, std::string text, std::string fontName,
                     double fontSize, std::uint32_t color)
    : text_(std::move(text)),
      fontName_(std::move(fontName)),
      fontSize_(fontSize),
      color_(color),
      boxWidth_(std::max(0.0, boxWidth)),
      boxHeight_(std::max(0.0, boxHeight)) {}

TextField::~TextField() = default;

// An unchanged text keeps the cached layout, so setting the same string each frame costs one
// comparison.
void TextField::setText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        invalidate();
    }
}

void TextField::setFontName(std::string name) {
    if (name != fontName_) {
        fontName_ = std::move(name);
        invalidate();
    }
}

void TextField::setFont(std::shared_ptr<BitmapFont> font) {
    ownFont_ = std::move(font);
    invalidate();
}

// The name is resolved on every call and not stored, so a font registered later under that name is
// picked up by the next layout().
std::shared_ptr<BitmapFont> TextField::font() const {
    return ownFont_ ? ownFont_ : FontRegistry::resolve(fontName_);
}

void TextField::setFontSize(double size) {
    if (size != fontSize_) {
        fontSize_ = size;
        invalidate();
    }
}

void TextField::setHAlign(HAlign align) {
    if (align != hAlign_) {
        hAlign_ = align;
        invalidate();
    }
}

void TextField::setVAlign(VAlign align) {
    if (align != vAlign_) {
        vAlign_ = align;
        invalidate();
    }
}

void TextField::setAutoScale(bool on) {
    if (on != autoScale_) {
        autoScale_ = on;
        invalidate();
    }
}

void TextField::setWordWrap(bool on) {
    if (on != wordWrap_) {
        wordWrap_ = on;
        invalidate();
    }
}

void TextField::setKerning(bool on) {
    if (on != kerning_) {
        kerning_ = on;
        invalidate();
    }
}

void TextField::setBoxSize(double width, double height) {
    boxWidth_ = std::max(0.0, width);
    boxHeight_ = std::max(0.0, height);
    invalidate();
}

double TextField::renderedFontSize() const {
    layout();
    return renderedSize_;
}

int TextField::numLines() const {
    layout();
    return lines_;
}

Rectangle TextField::textBounds() const {
    layout();
    return textBounds_;
}

const std::vector<TextField::PlacedGlyph>& TextField::glyphs() const {
    layout();
    return placed_;
}

// The box alone decides the bounds, so no layout is needed and glyphs running over the edge do not
// enlarge them.
Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    return transformBounds(Rectangle(0.0, 0.0, boxWidth_, boxHeight_), targetSpace);
}

void TextField::layout() const {
    std::shared_ptr<BitmapFont> font = this->font();
    if (!dirty_ && font == laidOutFont_ && registryVersion_ == FontRegistry::version()) {
        return;
    }
    dirty_ = false;
    registryVersion_ = FontRegistry::version();
    // Holding the font keeps the glyphs that placed_ points at alive until the next rebuild.
    laidOutFont_ = font;
    // placed_ and standIns_ must be emptied together, because placed glyphs may point into
    // standIns_.
    placed_.clear();
    standIns_.clear();
    lines_ = 0;
    textBounds_ = Rectangle(0.0, 0.0, 0.0, 0.0);
    // The results get their defaults before the early return, so a field that cannot be laid out
    // reports no lines and no glyphs instead of old ones.
    renderedSize_ = fontSize_ > 0.0 ? fontSize_ : (font ? font->size() : 0.0);
    // The font size and the rendered size are divisors below, so zero must not get past this
    // point.
    if (!font || font->size() <= 0.0 || renderedSize_ <= 0.0 || boxWidth_ <= 0.0 || boxHeight_ <= 0.0) {
        return;
    }

    // A glyph on an unaligned line, in the font's own units. index is its position in cps, which
    // wrapping needs to find the glyphs up to a space.
    struct Loc {
        char32_t id;
        const BitmapFont::Glyph* glyph;
        double x;
        double y;
        std::size_t index;
    };
    const std::vector<char32_t> cps = decodeUtf8(text_);
    const double lineHeight = font->lineHeight();
    constexpr double kEps = 1e-9;
    std::vector<std::vector<Loc>> lines;
    double size = renderedSize_;
    // With a box 20 high, a line height of 40 and a font size of 32, tallest is 16. From size
    // 1000.5 the first fitting size is 1000.5 - 985 = 15.5, while plain stepping would stop at
    // 2.5. The larger one, 15.5, is where the loop starts.
    if (autoScale_ && !cps.empty()) {
        // Sizes at which not even one line fits the height fail anyway: skip them in whole steps, so the
        // result is the same as stepping down one by one, also from an absurd size.
        double tallest = boxHeight_ / lineHeight * font->size();
        if (size > tallest + kEps && size > 3.0) {
            double firstFitting = size - std::ceil(size - tallest - kEps);
            double firstSmallest = size - std::ceil(size - 3.0);  // where stepping would stop
            size = std::max(firstFitting, firstSmallest);
        }
    }

    // Each pass lays out the whole text at one size. The box is divided by the scale instead of
    // scaling every glyph: a font of size 32 shown at 16 sees a box of width 200 as 400 units.
    // finished becomes true when the last character has been dealt with; leaving the inner loop
    // earlier means the text did not fit.
    while (true) {
        const double scale = size / font->size();
        const double boxW = boxWidth_ / scale;
        const double boxH = boxHeight_ / scale;
        lines.clear();
        // An empty text counts as finished, so it gives no lines and causes no shrinking.
        bool finished = cps.empty();
        if (lineHeight <= boxH + kEps) {
            std::vector<Loc> line;
            // Index in cps of the last break space on the current line, -1 while there is none.
            long lastWhite = -1;
            char32_t lastChar = 0;
            bool haveLast = false;
            double x = 0.0;
            double y = 0.0;
            const long n = static_cast<long>(cps.size());
            for (long i = 0; i < n; ++i) {
                bool lineFull = false;
                char32_t c = cps[static_cast<std::size_t>(i)];
                // The newline itself adds no glyph. At the very end of the text it closes its line
                // without opening another: "a\n" is one line, "a\n\nb" is three when the height
                // allows.
                if (c == U'\n') {
                    lineFull = true;
                } else if (const BitmapFont::Glyph* g = font->glyph(c) ? font->glyph(c) : standIn(*font, c);
                           g == nullptr) {
                    // Not even a replacement mark: the character is left out.
                } else {
                    if (isBreakSpace(c)) {
                        lastWhite = i;
                    }
                    // Kerning applies between glyphs of one line. haveLast is reset at a line
                    // break, so the first glyph of a line is not shifted by the last one of the
                    // line above.
                    if (kerning_ && haveLast) {
                        x += font->kerning(lastChar, c);
                    }
                    // x is the pen position and moves by xAdvance, while loc.x includes the
                    // glyph's own offset. The overflow test uses loc.x plus the width, so it
                    // measures the glyph's rectangle, not its advance.
                    Loc loc{c, g, x + g->xOffset, y + g->yOffset, static_cast<std::size_t>(i)};
                    line.push_back(loc);
                    x += g->xAdvance;
                    lastChar = c;
                    haveLast = true;
                    // A space hanging over the edge breaks nothing; the next character decides.
                    if (!isBreakSpace(c) && loc.x + g->width > boxW + kEps) {
                        // Without word wrap an overflowing line simply runs on past the edge. With
                        // autoScale the pass is given up instead, leaving finished false so that a
                        // smaller size is tried.
                        if (!wordWrap_) {
                            if (autoScale_) {
                                break;
                            }
                        } else {
                            if (autoScale_ && lastWhite == -1) {
                                break;  // a word wider than the box: shrink instead of splitting it
                            }
                            std::size_t keep;
                            if (lastWhite >= 0) {
                                // Goes back to the last space: in "ab cd" with "d" overflowing, i
                                // is 4 and lastWhite 2, so three glyphs stay and i becomes 2. The
                                // loop's ++i then resumes at "c". Glyphs are counted by index
                                // because left-out characters have no entry in the line.
                                keep = static_cast<std::size_t>(std::count_if(
                                    line.begin(), line.end(),
                                    [&](const Loc& l) { return static_cast<long>(l.index) <= lastWhite; }));
                                i = lastWhite;
                            } else {
                                // There is no space to break at, so the word is split before the
                                // overflowing glyph. A glyph alone on its line must stay there,
                                // since pushing it on would yield empty lines until the box is
                                // full.
                                keep = line.size() - 1;
                                if (keep == 0) {
                                    keep = 1;  // one glyph wider than the box stays on its own line
                                } else {
                                    i -= 1;  // the glyph starts the next line
                                }
                            }
                            line.resize(keep);
                            lineFull = true;
                        }
                    }
                }
                // Tested before lineFull and also reached for a left-out character, so the last
                // line is stored whatever the text ends with.
                if (i == n - 1) {
                    lines.push_back(std::move(line));
                    finished = true;
                } else if (lineFull) {
                    lines.push_back(std::move(line));
                    line.clear();
                    // y is the top of the line just closed, so the next one needs room down to y +
                    // 2 line heights. With a height of 100 and lines of 40 the second line passes
                    // (80), the third does not (120). The rest is cut, or a smaller size is tried
                    // under autoScale.
                    if (y + 2.0 * lineHeight > boxH + kEps) {
                        break;  // no room for another line
                    }
                    y += lineHeight;
                    x = 0.0;
                    lastWhite = -1;
                    haveLast = false;
                }
            }
        }
        // A size of 3 or less is accepted even if the text does not fit, which ends the loop.
        if (autoScale_ && !finished && size > 3.0) {
            size -= 1.0;
            continue;
        }
        break;
    }

    const double scale = size / font->size();
    const double boxW = boxWidth_ / scale;
    const double boxH = boxHeight_ / scale;
    const double textHeight = static_cast<double>(lines.size()) * lineHeight;
    double yOffset = 0.0;
    // Still in font units: two lines of 40 in a height of 100 start at 10 when centred and at 20
    // when at the bottom.
    if (vAlign_ == VAlign::Center) {
        yOffset = (boxH - textHeight) / 2.0;
    } else if (vAlign_ == VAlign::Bottom) {
        yOffset = boxH - textHeight;
    }
    bool any = false;
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    for (const auto& line : lines) {
        double lineRight = 0.0;
        // Finds the pen position behind the last glyph that is not a space. Taking xOffset off
        // loc.x gives the pen position before that glyph, and xAdvance moves past it. A line of
        // spaces alone keeps width 0.
        for (auto it = line.rbegin(); it != line.rend(); ++it) {
            if (!isBreakSpace(it->id)) {
                lineRight = it->x - it->glyph->xOffset + it->glyph->xAdvance;
                break;
            }
        }
        double xOffset = 0.0;
        if (hAlign_ == HAlign::Center) {
            // Negative for an unwrapped line wider than the box: 120 in 100 gives -10, so it
            // sticks out equally on both sides.
            xOffset = (boxW - lineRight) / 2.0;
        } else if (hAlign_ == HAlign::Right) {
            xOffset = boxW - lineRight;
        }
        for (const auto& loc : line) {
            // Glyphs without a texture take up room in the line but are not placed. render()
            // relies on this and dereferences the texture without a check.
            if (!loc.glyph->texture) {
                continue;
            }
            PlacedGlyph p{loc.id,
                          loc.glyph,
                          (loc.x + xOffset) * scale,
                          (loc.y + yOffset) * scale,
                          loc.glyph->width * scale,
                          loc.glyph->height * scale};
            // The first glyph sets the bounds, since starting from zeros would always stretch them
            // to the field's origin.
            if (!any) {
                left = p.x;
                top = p.y;
                right = p.x + p.width;
                bottom = p.y + p.height;
                any = true;
            } else {
                left = std::min(left, p.x);
                top = std::min(top, p.y);
                right = std::max(right, p.x + p.width);
                bottom = std::max(bottom, p.y + p.height);
            }
            placed_.push_back(p);
        }
    }
    if (any) {
        textBounds_ = Rectangle(left, top, right - left, bottom - top);
    } else {
        // Nothing visible was placed, so the bounds shrink to a point. boxWidth_ is already in the
        // field's space, while yOffset is in font units and must be scaled.
        double x = hAlign_ == HAlign::Left ? 0.0 : (hAlign_ == HAlign::Center ? boxWidth_ / 2.0 : boxWidth_);
        textBounds_ = Rectangle(x, yOffset * scale, 0.0, 0.0);
    }
    lines_ = static_cast<int>(lines.size());
    renderedSize_ = size;
}

// Looks in this layout's cache, then in other registered fonts, then for a mark in the font
// itself. A nullptr result is not cached, so the search runs again for the next such character.
const BitmapFont::Glyph* TextField::standIn(const BitmapFont& font, char32_t c) const {
    if (auto it = standIns_.find(c); it != standIns_.end()) {
        return &it->second;
    }
    reportMissing(font, c);
    BitmapFont::Glyph made;
    if (auto other = FontRegistry::withGlyph(c, &font); other && other->size() > 0.0) {
        // Scaled to this font's size, its baseline on this font's.
        const BitmapFont::Glyph& g = *other->glyph(c);
        const double k = font.size() / other->size();
        made = g;
        made.xOffset = g.xOffset * k;
        // Distances are measured from the baseline so that both fonts share one. With sizes 32 and
        // 16, k is 2; with baselines 26 and 13 and a yOffset of 3, the top lands at 26 + (3 - 13)
        // * 2 = 6.
        made.yOffset = font.baseline() + (g.yOffset - other->baseline()) * k;
        made.xAdvance = g.xAdvance * k;
        made.width = g.width * k;
        made.height = g.height * k;
    } else {
        const BitmapFont::Glyph* mark = nullptr;
        for (char32_t replacement : {U'\uFFFD', U'\u25A1', U'?'}) {
            if ((mark = font.glyph(replacement)) != nullptr) {
                break;
            }
        }
        if (mark == nullptr) {
            return nullptr;
        }
        // The mark comes from the field's own font, so its measures need no scaling.
        made = *mark;
    }
    made.id = c;
    // Elements of an unordered_map keep their address when it grows, which the pointers held by
    // the lines and placed_ depend on. A container that moves its elements would break them.
    return &standIns_.emplace(c, std::move(made)).first->second;
}

// Corners run top left, top right, bottom left, bottom right, and pos and uv must keep the same
// order. toRootUV() maps them into the pixel store, so glyphs from atlas regions, turned ones
// included, need no special case.
void TextField::render(RenderBatcher& batcher, const Matrix& matrix, double alpha, BlendMode blend) const {
    layout();
    static const Point kCorners[4] = {Point(0.0, 0.0), Point(1.0, 0.0), Point(0.0, 1.0), Point(1.0, 1.0)};
    for (const auto& p : placed_) {
        const Texture& t = *p.glyph->texture;
        RenderBatcher::Quad q;
        q.pos[0] = {p.x, p.y};
        q.pos[1] = {p.x + p.width, p.y};
        q.pos[2] = {p.x, p.y + p.height};
        q.pos[3] = {p.x + p.width, p.y + p.height};
        for (int i = 0; i < 4; ++i) {
            q.uv[i] = t.toRootUV(kCorners[i]);
            q.color[i] = color_;
        }
        batcher.addQuad(q, matrix, alpha, t.data(), blend, true);
    }
}

}  // namespace fw
