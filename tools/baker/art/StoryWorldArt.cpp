// The story worlds' own art: each world's wall tiles and the green house's backdrop pieces.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "baker/art/StoryFigures.h"
#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
using Mood = StoryFigures::Mood;
constexpr double kPi = std::numbers::pi;

// ---------------------------------------------------------------- wall tiles

enum class Piece { Left, Middle0, Middle1, Right };

// Every tile's band runs from y 3 to y 20 under a 2-point outline, so the strip reads 22 points thick.
// The middle tiles extend the band past both edges (the outline ends off the canvas), so any two
// pieces meet without a seam; details stay inside or run across at fixed heights.
constexpr double kTop = 3.0, kBottom = 20.0;

void band(Pen& p, Piece piece, double radius) {
    const double x0 = piece == Piece::Left ? 2.0 : -12.0;
    const double x1 = piece == Piece::Right ? 30.0 : 44.0;
    p.roundedRect(x0, kTop, x1 - x0, kBottom - kTop, radius);
}

// Clip to the band so details never spill over the outline.
void clipBand(Pen& p, Piece piece, double radius) {
    band(p, piece, radius);
    cairo_clip(p.cr());
}

void acrossLine(Pen& p, double y, const Color& c, double width) {
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), -2, y);
    cairo_line_to(p.cr(), 34, y);
    p.stroke(c, width, false);
}

// Keeps a detail clear of a cap's rounded end, and clear of the joins of every tile, so that it never
// ends abruptly where the next tile overlaps.
double innerX(Piece piece, double x) {
    const double lo = piece == Piece::Left ? 9.0 : 5.0;
    const double hi = piece == Piece::Right ? 23.0 : 27.0;
    return std::clamp(x, lo, hi);
}

void nail(Pen& p, double x, double y) {
    p.circle(x, y, 1.6);
    p.flat(kStone, 1.0);
}

// The green house: a wooden shelf plank with grain and nails.
void homeWall(Pen& p, Piece piece) {
    band(p, piece, 6);
    p.shape(kWood);
    p.save();
    clipBand(p, piece, 6);
    acrossLine(p, 9.5, kWoodRing, 1.2);
    acrossLine(p, 14.5, kWoodRing.withAlpha(0.6), 1.0);
    if (piece == Piece::Middle1) {
        p.ellipse(16, 12, 4, 2.2);
        p.stroke(kWoodRing, 1.2);
    }
    p.restore();
    if (piece == Piece::Left) {
        nail(p, 8, 11.5);
    } else if (piece == Piece::Right) {
        nail(p, 24, 11.5);
    } else if (piece == Piece::Middle0) {
        nail(p, 16, 11.5);
    }
}

// The blue forest: a bluish log with a mossy top.
void forestWall(Pen& p, Piece piece) {
    const auto& t = StoryFigures::theme(1);
    band(p, piece, 8);
    p.shape(Color::hex(0x8C8FC4));
    p.save();
    clipBand(p, piece, 8);
    cairo_rectangle(p.cr(), -2, kTop - 1, 36, 5);
    p.fill(t.ground);
    // Moss drops, each inside its tile.
    const double xs[] = {7, 17, 26};
    for (double x : xs) {
        const double cx = innerX(piece, x + (piece == Piece::Middle1 ? 3 : 0));
        p.circle(cx, kTop + 4, 2.6);
        p.fill(t.ground);
    }
    acrossLine(p, 15, Color::hex(0x6F72A8), 1.2);
    if (piece == Piece::Middle0) {
        p.circle(16, 13, 1.4);
        p.fill(kSpark);
    }
    p.restore();
    if (piece == Piece::Left || piece == Piece::Right) {
        // The cut end with its rings.
        const double cx = piece == Piece::Left ? 7.5 : 24.5;
        p.ellipse(cx, 11.5, 4.8, 7.5);
        p.flat(kWood, 1.5);
        p.ellipse(cx, 11.5, 2.4, 4);
        p.stroke(kWoodRing, 1.0);
    }
}

// The violet mountain: stone blocks with a snowy top.
void mountainWall(Pen& p, Piece piece) {
    const auto& t = StoryFigures::theme(2);
    band(p, piece, 5);
    p.shape(t.mid);
    p.save();
    clipBand(p, piece, 5);
    auto joint = [&](double x, double y0, double y1) {
        cairo_new_path(p.cr());
        cairo_move_to(p.cr(), x, y0);
        cairo_line_to(p.cr(), x, y1);
        p.stroke(kOutline.withAlpha(0.55), 1.2);
    };
    acrossLine(p, 12.5, kOutline.withAlpha(0.55), 1.2);
    switch (piece) {
        case Piece::Left:
            joint(20, 5, 12.5);
            joint(12, 12.5, 20);
            break;
        case Piece::Middle0:
            joint(16, 5, 12.5);
            joint(6, 12.5, 20);
            joint(26, 12.5, 20);
            break;
        case Piece::Middle1:
            joint(8, 5, 12.5);
            joint(24, 5, 12.5);
            joint(16, 12.5, 20);
            break;
        case Piece::Right:
            joint(12, 5, 12.5);
            joint(20, 12.5, 20);
            break;
    }
    // Snow cap along the top.
    cairo_rectangle(p.cr(), -2, kTop - 1, 36, 3.2);
    p.fill(kWhite);
    for (double x : {6.0, 15.0, 25.0}) {
        p.circle(innerX(piece, x + (piece == Piece::Middle1 ? 4 : 0)), kTop + 2.4, 2.2);
        p.fill(kWhite);
    }
    p.restore();
}

// The sepia swamp: reed-bound planks.
void swampWall(Pen& p, Piece piece) {
    const auto& t = StoryFigures::theme(3);
    band(p, piece, 4);
    p.shape(t.mid);
    p.save();
    clipBand(p, piece, 4);
    acrossLine(p, 11.5, t.groundDark, 1.4);
    acrossLine(p, 7, t.mid.darker(0.12), 1.0);
    acrossLine(p, 16, t.mid.darker(0.12), 1.0);
    p.restore();
    // A rope lashing the planks together.
    const double rx = piece == Piece::Left      ? 9
                      : piece == Piece::Right   ? 23
                      : piece == Piece::Middle1 ? 16
                                                : -1;
    if (rx > 0) {
        for (int i = 0; i < 3; ++i) {
            p.roundedRect(rx - 3.5 + i * 2.3, kTop - 1, 2.2, kBottom - kTop + 2, 1);
        }
        p.flat(Color::hex(0xE6CF9A), 1.0);
    }
    if (piece == Piece::Middle0) {
        // A little mushroom peeking on top of the plank.
        p.roundedRect(18.5, 0.6, 3, 4, 1);
        p.flat(kCream, 1.0);
        p.ellipse(20, 1.4, 4, 2.2);
        p.flat(t.accent, 1.0);
    }
}

// The ruby cave: dark rock set with rubies.
void caveWall(Pen& p, Piece piece) {
    const auto& t = StoryFigures::theme(4);
    band(p, piece, 7);
    p.shape(t.groundDark.lighter(0.1));
    p.save();
    clipBand(p, piece, 7);
    acrossLine(p, 15.5, t.groundDark.darker(0.2), 1.2);
    p.restore();
    auto gem = [&](double cx, double cy, double s) {
        const double g[] = {cx - s,       cy,     cx - s * 0.5, cy - s * 0.8, cx + s * 0.5,
                            cy - s * 0.8, cx + s, cy,           cx,           cy + s};
        p.roundedPolygon(g, 5, 0.6);
        p.shape(t.accent, 1.2);
        p.circle(cx - s * 0.3, cy - s * 0.35, s * 0.22);
        p.fill(kWhite.withAlpha(0.8));
    };
    switch (piece) {
        case Piece::Left:
            gem(14, 10.5, 3.6);
            break;
        case Piece::Middle0:
            gem(9, 9.5, 3.2);
            gem(23, 13, 2.6);
            break;
        case Piece::Middle1:
            gem(17, 11, 4);
            break;
        case Piece::Right:
            gem(18, 10, 3.2);
            break;
    }
}

// ---------------------------------------------------------------- the green house's backdrop pieces

constexpr Color kHouseGreen = Color::hex(0x6FCF6A);
constexpr Color kRug = Color::hex(0xFF8FC8);
constexpr Color kShelf = Color::hex(0xC8E6C0);

// The near plane, bottom left: a rug on the floor with toy blocks and a ball, all resting on the bottom
// edge (cut flat there).
void drawHomeBg01_01(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double h = p.height();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, p.width(), h);
    cairo_clip(cr);
    // The rug, seen from the side, cut by the bottom edge.
    p.ellipse(170, h + 4, 150, 22);
    p.shape(kRug);
    p.ellipse(170, h + 4, 122, 13);
    p.stroke(kWhite.withAlpha(0.6), 2.5);
    cairo_restore(cr);
    // Toy blocks: two side by side and one on top.
    const Color blocks[] = {kRed, kBlue, kSpark};
    const double bx[] = {246, 278, 262}, by[] = {h - 32, h - 32, h - 62};
    for (int i = 0; i < 3; ++i) {
        p.roundedRect(bx[i], by[i], 30, 30, 4);
        p.shape(blocks[i]);
        p.star(bx[i] + 15, by[i] + 15, 7.5, 3.2, 5);
        p.fill(kWhite.withAlpha(0.8));
    }
    // A striped ball.
    p.circle(60, h - 23, 21);
    p.shape(kSpark);
    cairo_save(cr);
    p.circle(60, h - 23, 21);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 38, h - 33);
    cairo_curve_to(cr, 52, h - 20, 68, h - 20, 82, h - 33);
    p.stroke(kRed, 6);
    cairo_restore(cr);
    cairo_new_path(cr);
    // A little wooden train at the far end.
    p.roundedRect(322, h - 30, 34, 22, 5);
    p.shape(kGreen);
    p.roundedRect(328, h - 42, 14, 14, 3);
    p.shape(kGreen.darker(0.1));
    for (double wx : {330.0, 348.0}) {
        p.circle(wx, h - 8, 6);
        p.shape(kWood);
    }
}

// The near plane, bottom right: a big potted plant.
void drawHomeBg01_02(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    const double cx = w / 2;
    // Leaves.
    const double angles[] = {-2.4, -2.0, -1.57, -1.15, -0.75, -1.8, -1.35};
    for (int i = 0; i < 7; ++i) {
        const double a = angles[i], len = i < 5 ? 92 : 70;
        cairo_t* cr = p.cr();
        cairo_save(cr);
        cairo_translate(cr, cx, h - 62);
        cairo_rotate(cr, a + kPi / 2);
        p.ellipse(0, -len / 2, 15, len / 2);
        cairo_restore(cr);
        p.shape(i % 2 ? kGrassDark : kGrass);
    }
    // The pot (flat bottom edge).
    const double pot[] = {cx - 40, h - 70, cx + 40, h - 70, cx + 30, h, cx - 30, h};
    p.roundedPolygon(pot, 4, 5);
    p.shape(kStopRing);
    p.roundedRect(cx - 46, h - 78, 92, 16, 6);
    p.shape(kStopRing.lighter(0.2));
}

// The middle plane: a comfy sofa and a side table with a lamp.
void drawHomeBg03_01(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    const Color sofa = Color::hex(0x58B8E8);
    // Legs.
    for (double x : {30.0, 222.0}) {
        p.roundedRect(x, h - 18, 12, 16, 3);
        p.shape(kEarth);
    }
    // Back, seat, arms.
    p.roundedRect(20, 40, 218, 80, 22);
    p.shape(sofa);
    p.roundedRect(30, 92, 198, 50, 14);
    p.shape(sofa.lighter(0.15));
    p.roundedRect(6, 78, 40, 84, 18);
    p.shape(sofa);
    p.roundedRect(212, 78, 40, 84, 18);
    p.shape(sofa);
    // Cushions.
    p.roundedRect(60, 62, 50, 40, 12);
    p.shape(kSpark);
    p.roundedRect(150, 62, 50, 40, 12);
    p.shape(kBumper);
    StoryFigures::heart(p, 175, 82, 16);
    // Side table with a little lamp.
    p.roundedRect(262, 110, 32, 8, 3);
    p.shape(kEarth);
    p.roundedRect(274, 116, 8, h - 118, 3);
    p.shape(kEarth);
    p.roundedRect(266, h - 8, 24, 6, 3);
    p.shape(kEarth);
    const double shade[] = {266, 96, 290, 96, 284, 66, 272, 66};
    p.roundedPolygon(shade, 4, 3);
    p.shape(kFlameBody);
    p.roundedRect(275, 96, 6, 14, 2);
    p.shape(kStone);
    (void)w;
}

// The middle plane, from the top: a hanging lamp with a round shade.
void drawHomeBg03_02(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const double cx = w / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, -2);
    cairo_line_to(cr, cx, h - 70);
    p.strokeIcon(3, kOutline.lighter(0.3), 1.5);
    // A soft glow under the shade.
    p.ellipse(cx, h - 22, 60, 20);
    p.fill(kSpark.withAlpha(0.3));
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 62, h - 18);
    cairo_curve_to(cr, cx - 56, h - 70, cx - 30, h - 78, cx, h - 78);
    cairo_curve_to(cr, cx + 30, h - 78, cx + 56, h - 70, cx + 62, h - 18);
    cairo_close_path(cr);
    p.shape(kHouseGreen);
    p.ellipse(cx, h - 16, 20, 10);
    p.flat(kFlameCore);
    for (double dx : {-36.0, 0.0, 36.0}) {
        p.circle(cx + dx, h - 44, 4);
        p.fill(kWhite.withAlpha(0.6));
    }
}

// The far plane: a tall bookshelf, pale and cool.
void drawHomeBg04_01(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    const Color wood = kShelf.mix(kHillNear, 0.3);
    p.roundedRect(4, 4, w - 8, h - 8, 10);
    p.flat(wood);
    const Color books[] = {kHillFar,   kBumper.lighter(0.5), kSpark.lighter(0.4), kGrass.lighter(0.4),
                           kWarpLight, kSkyTop.lighter(0.3)};
    for (int row = 0; row < 4; ++row) {
        const double y0 = 16 + row * 70, y1 = y0 + 58;
        p.roundedRect(14, y0, w - 28, y1 - y0, 4);
        p.fill(wood.darker(0.12));
        double x = 18;
        for (int i = 0; x < w - 34; ++i) {
            const double bw = 12 + ((row * 5 + i * 3) % 4) * 3, bh = 36 + ((row + i * 7) % 4) * 5;
            p.roundedRect(x, y1 - bh, bw, bh, 3);
            p.flat(books[(row + i) % 6], 1.5);
            x += bw + 2;
        }
        p.roundedRect(10, y1, w - 20, 6, 3);
        p.flat(wood.lighter(0.2), 1.5);
    }
}

// The far plane: a big window onto the hills, with curtains.
void drawHomeBg04_02(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const double x0 = 34, y0 = 20, ww = w - 68, wh = h - 60;
    p.roundedRect(x0 - 8, y0 - 8, ww + 16, wh + 16, 18);
    p.flat(kShelf.lighter(0.3));
    p.roundedRect(x0, y0, ww, wh, 12);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    p.linear(0, y0, 0, y0 + wh, kSkyTop.lighter(0.25), kSkyBottom);
    p.ellipse(x0 + ww * 0.35, y0 + wh, ww * 0.6, wh * 0.35);
    p.fill(kHillNear);
    p.ellipse(x0 + ww * 0.85, y0 + wh * 1.05, ww * 0.5, wh * 0.3);
    p.fill(kGrass.lighter(0.35));
    StoryFigures::cloud(p, x0 + ww * 0.3, y0 + 50, 24, kWhite);
    cairo_restore(cr);
    cairo_new_path(cr);
    p.roundedRect(x0, y0, ww, wh, 12);
    p.stroke(kOutline.withAlpha(0.7), 2);
    // Window bars.
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + ww / 2, y0);
    cairo_line_to(cr, x0 + ww / 2, y0 + wh);
    cairo_move_to(cr, x0, y0 + wh * 0.45);
    cairo_line_to(cr, x0 + ww, y0 + wh * 0.45);
    p.strokeIcon(5, kShelf.lighter(0.3), 1.5);
    // Curtains, tied back.
    for (int side : {-1, 1}) {
        const double cx = side < 0 ? 20 : w - 20;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 18, 2);
        cairo_line_to(cr, cx + 18, 2);
        cairo_curve_to(cr, cx + 10 * -side + 8, h * 0.4, cx - side * 14, h * 0.55, cx + 16, h - 4);
        cairo_line_to(cr, cx - 16, h - 4);
        cairo_curve_to(cr, cx - 18, h * 0.6, cx - 22, h * 0.3, cx - 18, 2);
        cairo_close_path(cr);
        p.flat(kRug.lighter(0.35));
        p.roundedRect(cx - 16, h * 0.55, 32, 8, 4);
        p.flat(kStopRing.lighter(0.3), 1.5);
    }
}

void drawHiddenPixel(Pen&, int, int) {
    // A fully transparent swatch: the base the green house's composites lay their parts on.
}

template <void (*Fn)(Pen&, Piece), Piece P>
void wall(Pen& p, int, int) {
    Fn(p, P);
}

const ArtRegistry::Registrar registrar({
    {"homeWallL", wall<homeWall, Piece::Left>},
    {"homeWallM0", wall<homeWall, Piece::Middle0>},
    {"homeWallM1", wall<homeWall, Piece::Middle1>},
    {"homeWallR", wall<homeWall, Piece::Right>},
    {"forestWallL", wall<forestWall, Piece::Left>},
    {"forestWallM0", wall<forestWall, Piece::Middle0>},
    {"forestWallM1", wall<forestWall, Piece::Middle1>},
    {"forestWallR", wall<forestWall, Piece::Right>},
    {"mountainWallL", wall<mountainWall, Piece::Left>},
    {"mountainWallM0", wall<mountainWall, Piece::Middle0>},
    {"mountainWallM1", wall<mountainWall, Piece::Middle1>},
    {"mountainWallR", wall<mountainWall, Piece::Right>},
    {"swampWallL", wall<swampWall, Piece::Left>},
    {"swampWallM0", wall<swampWall, Piece::Middle0>},
    {"swampWallM1", wall<swampWall, Piece::Middle1>},
    {"swampWallR", wall<swampWall, Piece::Right>},
    {"caveWallL", wall<caveWall, Piece::Left>},
    {"caveWallM0", wall<caveWall, Piece::Middle0>},
    {"caveWallM1", wall<caveWall, Piece::Middle1>},
    {"caveWallR", wall<caveWall, Piece::Right>},
    {"hidden_pixel", drawHiddenPixel},
    {"homeBg01_01", drawHomeBg01_01},
    {"homeBg01_02", drawHomeBg01_02},
    {"homeBg03_01", drawHomeBg03_01},
    {"homeBg03_02", drawHomeBg03_02},
    {"homeBg04_01", drawHomeBg04_01},
    {"homeBg04_02", drawHomeBg04_02},
});

}  // namespace
}  // namespace zindo::tools
