// The level backdrops of the four story worlds beyond the green house: for each, a near ground plane
// (flat bottom edge), a middle plane, a far plane and the opaque sky, front to back `<label>Bg01` to
// `<label>Bg04`. Each plane repeats left to right: its outlines are periodic over the width and every
// object is also drawn one width to the left and right, so what crosses an edge comes back on the other.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "baker/art/StoryFigures.h"
#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
using F = StoryFigures;
constexpr double kPi = std::numbers::pi;
// These numbers pick the theme and the switch branch, where cave is the default case, and `near`
// also adds them to its ridge phase, so renumbering a world changes its picture.
constexpr int kForest = 1, kMountain = 2, kSwamp = 3, kCave = 4;

using Terms = std::initializer_list<std::pair<int, double>>;

// Each term is {whole cycles per width, amplitude}. Because k is an integer, x and x + w give the
// same height, which is what makes the planes repeat. Scaling the phase by k slides the whole
// outline sideways without changing its shape. The terms {1, 10} and {3, 6} can move the line by
// 16 at most.
double wave(double x, double w, Terms terms, double phase) {
    double y = 0;
    for (const auto& [k, a] : terms) {
        y += a * std::sin(2 * kPi * k * x / w + phase * k);
    }
    return y;
}

// The land below a periodic ridge line, down past the bottom edge.
void ridge(Pen& p, double base, Terms terms, double phase, const Color& c, double outline) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_new_path(cr);
    // The outline starts and ends 6 beyond the sides and the bottom, so the stroke along those
    // edges falls outside the picture and the ridge line alone shows.
    cairo_move_to(cr, -6, h + 6);
    for (double x = -6; x <= w + 6; x += 2) {
        cairo_line_to(cr, x, base + wave(x, w, terms, phase));
    }
    cairo_line_to(cr, w + 6, h + 6);
    cairo_close_path(cr);
    p.flat(c, outline);
}

// Gives the height of the line that `ridge` draws, provided base, terms and phase are the same as
// in that call. Since y grows downwards, callers add a few units to set an object's foot below the
// line. Copies one width away get the same height.
double ridgeY(const Pen& p, double x, double base, Terms terms, double phase) {
    return base + wave(x, p.width(), terms, phase);
}

// Draws `draw(x)` at x and one width to each side.
void wrapped(Pen& p, double x, const std::function<void(double)>& draw) {
    // All three copies of one object are drawn before the caller moves to the next, so overlapping
    // objects stack in the same order at both edges. The callback must take every horizontal
    // position from its argument, or the copies would not shift.
    for (double o : {-p.width(), 0.0, p.width()}) {
        draw(x + o);
    }
}

// Peaks with rounded tops along a baseline, each optionally snow-capped.
void peaks(Pen& p, const double* xs, const double* tops, int n, double base, double halfWidth, const Color& c,
           double outline, bool snow) {
    // Both arrays must hold n entries, and each top must lie above the base (a smaller y), since
    // the snow cap divides by their difference.
    for (int i = 0; i < n; ++i) {
        wrapped(p, xs[i], [&](double x) {
            const double m[] = {x - halfWidth, base, x, tops[i], x + halfWidth, base};
            p.roundedPolygon(m, 3, 10);
            p.flat(c, outline);
            if (snow) {
                // d is the depth of the cap and k the half width of the peak at that depth, by
                // similar triangles. With base 280, top 120 and half width 120, d is 44.8 and k is
                // 33.6, so the outer corners of the cap lie on the slopes.
                const double d = (base - tops[i]) * 0.28, k = d / (base - tops[i]) * halfWidth;
                // The last two points form the lower edge at 0.7 and 1.1 of the depth, which makes
                // the snow line uneven instead of straight.
                const double s[] = {x - k,       tops[i] + d,      x,           tops[i],
                                    x + k,       tops[i] + d,      x + k * 0.3, tops[i] + d * 0.7,
                                    x - k * 0.3, tops[i] + d * 1.1};
                p.roundedPolygon(s, 5, 3);
                p.fill(kWhite.withAlpha(0.85));
            }
        });
    }
}

void sky(Pen& p, int world) {
    cairo_t* cr = p.cr();
    const auto& t = F::theme(world);
    const double w = p.width(), h = p.height();
    // The gradient runs straight down and is the same at every x, so the background needs no
    // wrapped copies.
    cairo_rectangle(cr, 0, 0, w, h);
    p.linear(0, 0, 0, h, t.skyTop, t.skyBottom);
    if (world == kCave) {
        // The vault: soft stalactites and glowing specks.
        for (int i = 0; i < 10; ++i) {
            wrapped(p, 28 + i * 57, [&](double x) {
                // The remainder shuffles five lengths without a random source: 36, 60, 84, 48, 72,
                // then the same again. The upper corners sit at -6, which puts the blunt end above
                // the picture.
                const double len = 36 + (i * 37 % 5) * 12;
                const double s[] = {x - 18, -6, x + 18, -6, x, len};
                p.roundedPolygon(s, 3, 6);
                p.flat(t.groundDark.lighter(0.15), 0);
            });
        }
        for (int i = 0; i < 16; ++i) {
            // fmod scatters the specks and keeps x below the width and y between 80 and 240,
            // identically on each run. For i = 4, 212 mod 160 is 52, so y is 132.
            const double x = std::fmod(i * 97.0 + 13, w), y = 80 + std::fmod(i * 53.0, 160);
            p.circle(x, y, 2 + i % 2);
            p.fill(t.accent.lighter(0.5).withAlpha(0.6));
        }
        return;
    }
    // The sun is drawn once, without copies. Its halo of radius 44 stays clear of the right edge
    // while 22 percent of the width exceeds 44, that is for widths above 200.
    p.circle(w * 0.78, 64, 30);
    p.fill(kSpark.withAlpha(world == kSwamp ? 0.8 : 1.0));
    p.circle(w * 0.78, 64, 44);
    p.fill(kSpark.withAlpha(0.2));
    const double cx[] = {60, 250, 420};
    const double cy[] = {70, 40, 120};
    const double cs[] = {30, 22, 18};
    // The clouds come after the sun so that they can pass in front of it. The three arrays are
    // read in step, so a new cloud needs an entry in each and a higher loop bound.
    for (int i = 0; i < 3; ++i) {
        wrapped(p, cx[i], [&](double x) { F::cloud(p, x, cy[i], cs[i], kWhite.withAlpha(0.9)); });
    }
}

// ---------------------------------------------------------------- far planes (pale, cool, no outline)

void far(Pen& p, int world) {
    const auto& t = F::theme(world);
    const Color c = t.far.mix(t.skyBottom, 0.25);
    switch (world) {
        case kForest:
            ridge(p, 236, {{1, 10}, {3, 6}}, 0.4, c, 0);
            // Nineteen steps of 30 make 570, so at that width the gap across the seam equals the
            // other gaps. Change the count and the step together.
            for (int i = 0; i < 19; ++i) {
                wrapped(p, i * 30.0, [&](double x) {
                    // The base, terms and phase repeat those of the ridge above and must change
                    // with them, or the trees leave the ground. The sizes cycle through 44, 54 and
                    // 64.
                    F::pine(p, x, ridgeY(p, x, 236, {{1, 10}, {3, 6}}, 0.4) + 6, 44 + (i * 7 % 3) * 10,
                            c.darker(0.08));
                });
            }
            break;
        case kMountain: {
            const double xs[] = {40, 160, 290, 410, 520};
            const double tops[] = {110, 80, 120, 70, 100};
            peaks(p, xs, tops, 5, 250, 100, c, 0, true);
            ridge(p, 248, {{2, 5}}, 0.2, c, 0);
            break;
        }
        case kSwamp:
            ridge(p, 232, {{1, 8}, {4, 3}}, 1.0, c, 0);
            for (int i = 0; i < 6; ++i) {
                wrapped(p, 45 + i * 95.0, [&](double x) {
                    F::roundTree(p, x, ridgeY(p, x, 232, {{1, 8}, {4, 3}}, 1.0) + 8, 70, c.darker(0.06));
                });
            }
            break;
        default: {
            const double xs[] = {30, 130, 230, 350, 470};
            const double tops[] = {140, 110, 150, 100, 130};
            peaks(p, xs, tops, 5, 260, 80, c, 0, false);
            // Drawn after the peaks to cover their feet: the line dips to 250 + 6 + 4 = 260 at the
            // lowest, which is the peaks' base.
            ridge(p, 250, {{1, 6}, {3, 4}}, 0.8, c, 0);
            break;
        }
    }
}

// ---------------------------------------------------------------- middle planes

void crystal(Pen& p, double x, double bottom, double h, const Color& c) {
    // Five corners: two at the foot, two shoulders at 0.7 of the height and the tip. A crystal of
    // height 50 is 20 wide with shoulders 35 up.
    const double g[] = {x - h * 0.2, bottom,      x - h * 0.2,      bottom - h * 0.7, x,
                        bottom - h,  x + h * 0.2, bottom - h * 0.7, x + h * 0.2,      bottom};
    p.roundedPolygon(g, 5, 3);
    p.shape(c, 2);
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), x - h * 0.06, bottom - h * 0.15);
    cairo_line_to(p.cr(), x - h * 0.06, bottom - h * 0.75);
    // The highlight is never thinner than 2; the factor takes over above a height of 40, so a
    // crystal of 50 gets 2.5.
    p.stroke(kWhite.withAlpha(0.45), std::max(2.0, h * 0.05));
}

void mid(Pen& p, int world) {
    const auto& t = F::theme(world);
    switch (world) {
        case kForest: {
            // The list's backing array lives as long as r, so the lambda and `ridge` can use it
            // within this block. Returning such a list from a helper would leave it dangling.
            const Terms r = {{1, 8}, {2, 5}};
            for (int i = 0; i < 10; ++i) {
                wrapped(p, 20 + i * 57.0, [&](double x) {
                    F::pine(p, x, ridgeY(p, x, 250, r, 1.3) + 12, 90 + (i * 5 % 3) * 24,
                            i % 2 ? t.mid : t.accent);
                });
            }
            // Here the land follows the trees, unlike in the far plane, and hides the part of them
            // below the ridge line.
            ridge(p, 250, r, 1.3, t.mid.mix(t.ground, 0.5), 2);
            break;
        }
        case kMountain: {
            const double xs[] = {70, 250, 430};
            const double tops[] = {150, 120, 160};
            peaks(p, xs, tops, 3, 280, 120, t.mid, 2, true);
            // The ridge reaches down to 262 + 6 + 3 = 271 at most, still above the peaks' base at
            // 280, so it hides their flat, outlined feet.
            ridge(p, 262, {{1, 6}, {3, 3}}, 0.6, t.mid.darker(0.05), 2);
            break;
        }
        case kSwamp: {
            const Terms r = {{1, 5}, {3, 3}};
            ridge(p, 262, r, 2.0, t.mid, 2);
            for (int i = 0; i < 4; ++i) {
                wrapped(p, 70 + i * 142.0, [&](double x) {
                    F::roundTree(p, x, ridgeY(p, x, 262, r, 2.0) + 8, 120 + (i % 2) * 20, t.accent);
                });
            }
            // A still pool.
            cairo_rectangle(p.cr(), -4, 290, p.width() + 8, 40);
            p.flat(Color::hex(0x8FB5A0), 2);
            break;
        }
        default: {
            const Terms r = {{1, 6}, {2, 4}};
            ridge(p, 262, r, 0.3, t.mid.darker(0.15), 2);
            for (int i = 0; i < 7; ++i) {
                wrapped(p, 30 + i * 81.0, [&](double x) {
                    const double y = ridgeY(p, x, 262, r, 0.3) + 8;
                    // Crystals come in pairs 24 apart, the second in front. Different cycles, 50,
                    // 66, 82 against 34 and 44, keep neighbouring pairs from looking alike.
                    crystal(p, x - 12, y, 50 + (i % 3) * 16, t.accent);
                    crystal(p, x + 12, y, 34 + (i % 2) * 10, t.mid.lighter(0.2));
                });
            }
            break;
        }
    }
}

// ---------------------------------------------------------------- near planes (flat bottom edge)

void near(Pen& p, int world) {
    cairo_t* cr = p.cr();
    const auto& t = F::theme(world);
    const double h = p.height();
    const Terms r = {{2, 5}, {5, 2}};
    cairo_save(cr);
    // The clip holds both ridges to the picture although their outlines run 6 past it. The save
    // and restore around it keep the clip from affecting the objects drawn later.
    cairo_rectangle(cr, 0, 0, p.width(), h);
    cairo_clip(cr);
    // The world number shifts the phase, so the worlds share one outline but start it at different
    // places. The objects below repeat this phase to stand on the same line.
    ridge(p, 282, r, 0.5 + world, t.ground, 2);
    // This line stays between 299 and 305 while the upper one never goes below 289, so a strip of
    // the lighter ground always remains visible.
    ridge(p, 302, {{3, 3}}, world * 0.7, t.groundDark, 2);
    cairo_restore(cr);
    for (int i = 0; i < 8; ++i) {
        wrapped(p, 30 + i * 71.0, [&](double x) {
            const double y = ridgeY(p, x, 282, r, 0.5 + world) + 4;
            switch (world) {
                case kForest:
                    if (i % 2 == 0) {
                        p.roundedRect(x - 3, y - 12, 6, 12, 2);
                        p.flat(kCream, 1.5);
                        p.ellipse(x, y - 13, 10, 6);
                        p.shape(i % 4 == 0 ? kRed : kPower, 1.5);
                    } else {
                        // Both circles are gathered before the one `shape` call, so they are
                        // painted together as a single bush.
                        p.circle(x - 8, y - 4, 9);
                        p.circle(x + 6, y - 6, 11);
                        p.shape(t.accent, 2);
                    }
                    break;
                case kMountain:
                    if (i % 2 == 0) {
                        p.ellipse(x, y - 5, 16, 10);
                        p.shape(kStone, 2);
                    } else {
                        for (int k = 0; k < 5; ++k) {
                            const double a = k * 2 * kPi / 5;
                            p.circle(x + 4 * std::cos(a), y - 10 + 4 * std::sin(a), 3);
                        }
                        p.flat(kWarpLight, 1.2);
                        p.circle(x, y - 10, 2);
                        p.fill(kSpark);
                    }
                    break;
                case kSwamp:
                    for (int k = -1; k <= 1; ++k) {
                        cairo_new_path(cr);
                        cairo_move_to(cr, x + k * 7, y);
                        // The three stems are 26, 32 and 38 tall from left to right. Each head
                        // ends 1 below the top of its stem, so no gap shows between them.
                        cairo_line_to(cr, x + k * 7, y - 26 - (k + 1) * 6);
                        p.strokeIcon(2.5, t.accent, 1.5);
                        p.roundedRect(x + k * 7 - 3.5, y - 40 - (k + 1) * 6, 7, 15, 3.5);
                        p.flat(kEarth, 1.5);
                    }
                    break;
                default:
                    crystal(p, x, y, 22 + (i % 3) * 6, i % 2 ? t.accent : t.accent.lighter(0.3));
                    break;
            }
        });
    }
}

// Binds a painter and a world at compile time, giving each backdrop a plain function with the
// parameters the registry table expects. The two integers are ignored. World has to be a constant
// expression, as the constants at the top are.
template <void (*Fn)(Pen&, int), int World>
void plane(Pen& p, int, int) {
    Fn(p, World);
}

// Constructed during static initialisation, this object hands the registry the table of names.
// Nothing here calls the painters directly: a request for a name reaches `plane`, which runs
// `near`, `mid`, `far` or `sky` for its world. A new world needs a theme, four entries and a
// branch in the painters, or it is drawn as the cave.
const ArtRegistry::Registrar registrar({
    {"forestBg01", plane<near, kForest>},
    {"forestBg02", plane<mid, kForest>},
    {"forestBg03", plane<far, kForest>},
    {"forestBg04", plane<sky, kForest>},
    {"mountainBg01", plane<near, kMountain>},
    {"mountainBg02", plane<mid, kMountain>},
    {"mountainBg03", plane<far, kMountain>},
    {"mountainBg04", plane<sky, kMountain>},
    {"swampBg01", plane<near, kSwamp>},
    {"swampBg02", plane<mid, kSwamp>},
    {"swampBg03", plane<far, kSwamp>},
    {"swampBg04", plane<sky, kSwamp>},
    {"caveBg01", plane<near, kCave>},
    {"caveBg02", plane<mid, kCave>},
    {"caveBg03", plane<far, kCave>},
    {"caveBg04", plane<sky, kCave>},
});

}  // namespace
}  // namespace zindo::tools
