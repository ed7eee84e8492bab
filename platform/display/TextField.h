#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/display/BitmapFont.h"
#include "platform/display/DisplayObject.h"

namespace fw {

// A text in a bitmap font inside a box.
//
// The box (boxWidth x boxHeight, from (0, 0)) is the field's bounds and hit area; setWidth/setHeight
// inherited from DisplayObject scale the field like any object, setBoxSize changes the box. The font is
// found by name in the FontRegistry (the asset manager registers fonts under their face names; unknown
// names use the registry's fallback) unless one is set directly. The size scales the font's glyphs from
// its native size (fontSize <= 0: the native size).
//
// Layout: UTF-8 text, "\n" (and "\r\n") breaks lines, word wrap breaks at spaces (never at U+00A0, the
// no-break space, which shows as a space) and splits a word wider than the box; kerning pairs of the
// font apply. Lines that do not fit the box's height are cut. With autoScale the size goes down by 1
// until the whole text fits the box (words unbroken), down to 3 at the least. Each line is aligned in
// the box horizontally (left/center/right, trailing spaces not counted) and the block vertically
// (top/center/bottom). A character the font lacks is drawn from another registered font that has it, at
// this font's size and on its baseline; when no font has it, the font's replacement mark (U+FFFD, else
// U+25A1, else "?") stands in its place, so a name in another script never vanishes.
class TextField : public DisplayObject {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Center, Bottom };

    // "left", "center", "right" / "top", "center", "bottom"; anything else throws std::invalid_argument.
    static HAlign hAlignFromName(std::string_view name);
    static VAlign vAlignFromName(std::string_view name);

    TextField(double boxWidth, double boxHeight, std::string text = {}, std::string fontName = {},
              double fontSize = 12.0, std::uint32_t color = 0xFFFFFF);
    ~TextField() override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string name);
    // A font of its own, used instead of the name (nullptr: back to the name).
    void setFont(std::shared_ptr<BitmapFont> font);
    // The font the field draws with (nullptr when no font is registered at all).
    std::shared_ptr<BitmapFont> font() const;
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t color) { color_ = color; }
    HAlign hAlign() const { return hAlign_; }
    void setHAlign(HAlign align);
    VAlign vAlign() const { return vAlign_; }
    void setVAlign(VAlign align);
    bool autoScale() const { return autoScale_; }
    void setAutoScale(bool on);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    bool kerning() const { return kerning_; }
    void setKerning(bool on);

    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setBoxSize(double width, double height);

    // The size the text is drawn at (below fontSize when autoScale shrank it).
    double renderedFontSize() const;
    // Lines shown after wrapping and cutting.
    int numLines() const;
    // The glyphs' union in the field's space (zero size at the aligned origin for an empty text).
    Rectangle textBounds() const;

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(RenderBatcher& batcher, const Matrix& matrix, double alpha, BlendMode blend) const override;
    std::string describe() const override { return text_; }

    // One laid-out glyph, in the field's space.
    struct PlacedGlyph {
        char32_t id;
        const BitmapFont::Glyph* glyph;
        double x;
        double y;
        double width;
        double height;
    };
    const std::vector<PlacedGlyph>& glyphs() const;

private:
    void invalidate() { dirty_ = true; }
    void layout() const;
    // The glyph drawn for a character the field's font lacks (kept in standIns_), or nullptr.
    const BitmapFont::Glyph* standIn(const BitmapFont& font, char32_t c) const;

    std::string text_;
    std::string fontName_;
    std::shared_ptr<BitmapFont> ownFont_;
    double fontSize_;
    std::uint32_t color_;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    bool autoScale_ = false;
    bool wordWrap_ = true;
    bool kerning_ = true;
    double boxWidth_;
    double boxHeight_;

    // Layout cache, rebuilt when a setting or the font registry changes.
    mutable bool dirty_ = true;
    mutable unsigned registryVersion_ = 0;
    mutable std::shared_ptr<BitmapFont> laidOutFont_;
    mutable std::vector<PlacedGlyph> placed_;
    // Glyphs borrowed from other fonts, in this font's measures (the placed glyphs point into it).
    mutable std::unordered_map<char32_t, BitmapFont::Glyph> standIns_;
    mutable double renderedSize_ = 0.0;
    mutable int lines_ = 0;
    mutable Rectangle textBounds_;
};

}  // namespace fw
