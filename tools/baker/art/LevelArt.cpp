// The edition's level art: the six run backdrop planes (pale and cool far away, saturated and warm
// near; each repeats exactly over its width) and the four wall tiles (wooden planks whose edges all
// share one profile, so the middle tiles join in any order).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>

#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
constexpr double kPi = std::numbers::pi;

using Terms = std::initializer_list<std::pair<int, double>>;

// A sum of whole-period sines over the width: the same value at x and x + w.
double wave(double x, double w, Terms terms, double phase) {
    double y = 0;
    for (const auto& [k, a] : terms) {
        y += a * std::sin(2 * kPi * k * x / w + phase * k);
    }
    return y;
}

// The planes are laid out on a 320-point height; this scales a plane of any width to it and returns
// its width in those units.
double planeUnits(Pen& p) {
    const double k = p.height() / 320.0;
    cairo_scale(p.cr(), k, k);
    return p.width() / k;
}

void ridge(Pen& p, double w, double base, Terms terms, double phase) {
    cairo_t* cr = p.cr();
    const double h = 320;
    cairo_new_path(cr);
    cairo_move_to(cr, -4, h + 4);
    for (double x = -4; x <= w + 4; x += 1) {
        cairo_line_to(cr, x, base + wave(x, w, terms, phase));
    }
    cairo_line_to(cr, w + 4, h + 4);
    cairo_close_path(cr);
}

// The house look for a ridge, kept periodic: the plum outline along its top, the colour, a light line
// just under the crest and a shadow band lower down (the toolkit's shape() light depends on the whole
// picture's extent and would not repeat).
void ridgeShape(Pen& p, double w, double base, Terms terms, double phase, const Color& c) {
    cairo_t* cr = p.cr();
    ridge(p, w, base, terms, phase);
    p.stroke(kOutline, kOutlineWidth * 2);
    ridge(p, w, base, terms, phase);
    p.fill(c);
    ridge(p, w, base + 14, terms, phase);
    p.fill(c.darker(kShadowAmount * 0.5));
    cairo_new_path(cr);
    for (double x = -4; x <= w + 4; x += 1) {
        cairo_line_to(cr, x, base + 3.5 + wave(x, w, terms, phase));
    }
    p.stroke(kWhite.withAlpha(kHighlightAlpha), 3);
}

// Draws `fn(x)` at x, x - w and x + w, so objects crossing an edge continue on the other side.
template <typename F>
void wrapped(double x, double w, F fn) {
    for (double dx : {-w, 0.0, w}) {
        fn(x + dx);
    }
}

void roundTree(Pen& p, double x, double ground, double s, const Color& leaf, double outline) {
    p.roundedRect(x - s * 0.12, ground - s * 0.9, s * 0.24, s * 0.95, s * 0.1);
    if (outline > 0) {
        p.flat(kEarth.darker(0.1), outline);
    } else {
        p.fill(kEarth.mix(leaf, 0.5));
    }
    p.circle(x - s * 0.28, ground - s * 1.0, s * 0.42);
    p.circle(x + s * 0.26, ground - s * 1.05, s * 0.38);
    p.circle(x, ground - s * 1.35, s * 0.48);
    if (outline > 0) {
        p.shape(leaf, outline);
    } else {
        p.fill(leaf);
    }
}

// 05: far mountains with snow, pale and cool.
void drawBg05(Pen& p, int, int) {
    const double w = planeUnits(p), h = 320, k = w / 570;
    const double xs[] = {30, 140, 250, 350, 470};
    const double tops[] = {118, 92, 130, 100, 124};
    for (int i = 0; i < 5; ++i) {
        wrapped(xs[i] * k, w, [&](double x) {
            const double t = tops[i];
            const double xy[] = {x - 120, h + 4, x, t, x + 120, h + 4};
            p.roundedPolygon(xy, 3, 18);
            p.fill(kHillFar);
            const double snow[] = {x - 26, t + 28, x, t,      x + 26, t + 28,
                                   x + 10, t + 34, x, t + 26, x - 10, t + 34};
            p.roundedPolygon(snow, 6, 4);
            p.fill(kWhite.withAlpha(0.75));
        });
    }
    ridge(p, w, 236, {{2, 6}, {5, 3}}, 0.4);
    p.fill(kHillFar.lighter(0.15));
}

// 04: rolling far hills, still pale.
void drawBg04(Pen& p, int, int) {
    const double w = planeUnits(p);
    ridge(p, w, 200, {{1, 14}, {3, 9}, {4, 4}}, 1.2);
    p.fill(kHillNear.mix(kGrass, 0.25));
    ridge(p, w, 232, {{2, 8}, {5, 4}}, 0.2);
    p.fill(kHillNear.mix(kGrass, 0.35));
}

// 03: middle hills with small round trees.
void drawBg03(Pen& p, int, int) {
    const double w = planeUnits(p), k = w / 570;
    const Terms t{{1, 10}, {2, 8}, {5, 3}};
    const double xs[] = {60, 105, 250, 400, 430, 520};
    const Color leaf = kGrassDark.mix(kHillNear, 0.35);
    for (double x0 : xs) {
        wrapped(x0 * k, w, [&](double x) { roundTree(p, x, 222 + wave(x0 * k, w, t, 2.0), 20, leaf, 0); });
    }
    ridge(p, w, 222, t, 2.0);
    p.fill(kGrass.mix(kHillNear, 0.45));
}

// 02: nearer hills, outlined trees.
void drawBg02(Pen& p, int, int) {
    const double w = planeUnits(p), k = w / 570;
    const Terms t{{1, 12}, {3, 6}, {4, 3}};
    const double xs[] = {40, 180, 215, 330, 470};
    const double ss[] = {30, 26, 20, 32, 24};
    for (int i = 0; i < 5; ++i) {
        const double g = 250 + wave(xs[i] * k, w, t, 0.7) + 4;
        wrapped(xs[i] * k, w, [&](double x) { roundTree(p, x, g, ss[i], kGrassDark.mix(kGrass, 0.3), 2.0); });
    }
    ridgeShape(p, w, 250, t, 0.7, kGrass.mix(kHillNear, 0.15));
}

// 01: the near meadow with flowers and bushes, flat along the bottom.
void drawBg01(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = planeUnits(p), k = w / 570;
    const Terms t{{1, 8}, {2, 5}, {6, 2}};
    const double bx[] = {90, 300, 450};
    for (double x0 : bx) {
        const double g = 270 + wave(x0 * k, w, t, 0.3) + 6;
        wrapped(x0 * k, w, [&](double x) {
            p.circle(x - 14, g - 6, 14);
            p.circle(x + 10, g - 10, 17);
            p.circle(x + 30, g - 4, 11);
            p.shape(kGrassDark);
        });
    }
    ridgeShape(p, w, 270, t, 0.3, kGrass);
    ridge(p, w, 298, {{2, 3}, {5, 2}}, 1.0);
    p.fill(kGrassDark);
    cairo_rectangle(cr, -2, 308, w + 4, 14);
    p.fill(kEarth);
    const double fx[] = {30, 150, 220, 360, 520};
    for (int i = 0; i < 5; ++i) {
        const double y = 270 + wave(fx[i] * k, w, t, 0.3) + 14 + (i % 2) * 6;
        const Color c = i % 3 == 0 ? kWhite : (i % 3 == 1 ? kSpark : kBumper);
        wrapped(fx[i] * k, w, [&](double x) {
            p.star(x, y, 5, 2.8, 5, i * 0.4);
            p.flat(c, 1.2);
            p.circle(x, y, 1.6);
            p.fill(kFlameRim);
        });
    }
}

void cloud(Pen& p, double x, double y, double s) {
    p.circle(x - s * 0.55, y + s * 0.1, s * 0.42);
    p.circle(x, y - s * 0.12, s * 0.58);
    p.circle(x + s * 0.6, y + s * 0.12, s * 0.4);
    p.roundedRect(x - s * 0.95, y, s * 1.9, s * 0.52, s * 0.26);
}

// 06: the sky, opaque, with a soft sun and a few clouds.
void drawBg06(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_rectangle(cr, 0, 0, w, h);
    p.linear(0, 0, 0, h, kSkyTop, kSkyBottom);
    p.circle(w * 0.78, 64, 70);
    p.radial(w * 0.78, 64, 22, 70, kWhite.withAlpha(0.5), kWhite.withAlpha(0.0));
    p.circle(w * 0.78, 64, 24);
    p.fill(kFlameCore);
    const double xs[] = {70, 230, 420};
    const double ys[] = {70, 118, 150};
    const double ss[] = {34, 24, 30};
    for (int i = 0; i < 3; ++i) {
        wrapped(xs[i], w, [&](double x) {
            cloud(p, x, ys[i] + 4, ss[i]);
            p.fill(kSkyBottom.darker(0.05));
            cloud(p, x, ys[i], ss[i]);
            p.fill(kWhite);
        });
    }
}

// --- wall tiles -----------------------------------------------------------------------------------
// A plank 22 points thick: plum lines along both long edges, three grain lines at fixed heights (so
// every edge matches every other), details kept clear of the edges.

struct WallStyle {
    Color body;
    Color grain;
    Color stud;
};

const WallStyle kOrvidWall{kWood, kWoodRing, kStone};

constexpr double kGrain[] = {7.0, 11.5, 15.5};

void plankBody(Pen& p, const WallStyle& st, double x0, double x1) {
    cairo_t* cr = p.cr();
    const double h = p.height();
    cairo_rectangle(cr, x0, 0, x1 - x0, h);
    p.fill(st.body);
    cairo_rectangle(cr, x0, h - 7, x1 - x0, 5);
    p.fill(st.body.darker(kShadowAmount));
    cairo_rectangle(cr, x0, 2.5, x1 - x0, 2.5);
    p.fill(kWhite.withAlpha(kHighlightAlpha));
    for (double y : kGrain) {
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
        p.stroke(st.grain, 1.0, false);
    }
    cairo_rectangle(cr, x0, 0, x1 - x0, 2);
    cairo_rectangle(cr, x0, h - 2, x1 - x0, 2);
    p.fill(kOutline);
}

void nail(Pen& p, const WallStyle& st, double x, double y) {
    p.circle(x, y, 1.8);
    p.flat(st.stud, 1.0);
}

void drawWallM0(Pen& p, const WallStyle& st) {
    plankBody(p, st, 0, p.width());
    p.ellipse(13, 11.5, 4.5, 2.6);
    p.flat(st.grain, 1.0);
    p.ellipse(13, 11.5, 1.6, 0.9);
    p.fill(kOutline);
}

void drawWallM1(Pen& p, const WallStyle& st) {
    plankBody(p, st, 0, p.width());
    nail(p, st, 9, 11.5);
    nail(p, st, 23, 11.5);
}

// A cap: the plank's end rounded, on the left or the right.
void drawWallCap(Pen& p, const WallStyle& st, bool left) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height(), r = 9;
    cairo_save(cr);
    cairo_new_path(cr);
    if (left) {
        p.roundedRect(1, 0, w + r, h, r);
    } else {
        p.roundedRect(-r, 0, w - 1 + r, h, r);
    }
    cairo_clip(cr);
    plankBody(p, st, 0, w);
    cairo_restore(cr);
    // The outline around the rounded end (the long edges already carry theirs).
    cairo_save(cr);
    cairo_rectangle(cr, left ? 0 : w - r - 1, 0, r + 1, h);
    cairo_clip(cr);
    cairo_new_path(cr);
    if (left) {
        p.roundedRect(2, 1, w + r, h - 2, r - 1);
    } else {
        p.roundedRect(-r, 1, w - 2 + r, h - 2, r - 1);
    }
    p.stroke(kOutline, 2.0);
    cairo_restore(cr);
    nail(p, st, left ? 12 : w - 12, 11.5);
}

// The four tiles of one world, registered under "<label>WallL", "...M0", "...M1", "...R".
void registerWalls(const std::string& label, const WallStyle& st) {
    auto& art = ArtRegistry::global();
    art.add(label + "WallL", [st](Pen& p, int, int) { drawWallCap(p, st, true); });
    art.add(label + "WallM0", [st](Pen& p, int, int) { drawWallM0(p, st); });
    art.add(label + "WallM1", [st](Pen& p, int, int) { drawWallM1(p, st); });
    art.add(label + "WallR", [st](Pen& p, int, int) { drawWallCap(p, st, false); });
}

const bool wallsRegistered = [] {
    registerWalls("orvid", kOrvidWall);
    return true;
}();

const ArtRegistry::Registrar registrar({
    {"orvidBg01", drawBg01},
    {"orvidBg02", drawBg02},
    {"orvidBg03", drawBg03},
    {"orvidBg04", drawBg04},
    {"orvidBg05", drawBg05},
    {"orvidBg06", drawBg06},
});

}  // namespace
}  // namespace zindo::tools
