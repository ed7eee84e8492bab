// Single pictures: the loader background and the splash (standard and high-definition).
#include <array>
#include <cmath>
#include <numbers>

#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
constexpr double kPi = std::numbers::pi;

// Sum of a slow sine, one period across the width w, and a ripple with three. Both fit w a whole
// number of times, so the left and right edges end at the same height. The ripple takes twice the
// phase, not three times, so a new phase changes the outline rather than just sliding it.
double wave(double x, double w, double a1, double a2, double phase) {
    return a1 * std::sin(2 * kPi * x / w + phase) + a2 * std::sin(2 * kPi * 3 * x / w + phase * 2);
}

// The polygon starts and ends 4 units outside the canvas, so its sides and bottom edge, with any
// outline, stay out of view. A larger base sits lower, since y grows downward.
void hills(Pen& p, double base, double a1, double a2, double phase, const Color& c, double outline) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_new_path(cr);
    cairo_move_to(cr, -4, h + 4);
    // Steps of 3 may miss w + 4, but the last sample is still past w + 1, so the slanted closing
    // edge stays off the canvas.
    for (double x = -4; x <= w + 4; x += 3) {
        cairo_line_to(cr, x, base + wave(x, w, a1, a2, phase));
    }
    cairo_line_to(cr, w + 4, h + 4);
    cairo_close_path(cr);
    p.flat(c, outline);
}

// A wheel with a friendly face, as the game's wheels look.
void wheel(Pen& p, double cx, double cy, double r) {
    p.circle(cx, cy, r);
    p.shape(kWood);
    for (double k : {0.72, 0.46}) {
        p.circle(cx, cy, r * k);
        // The floor keeps the rings visible on small wheels: r = 44 gives 2.64, while a radius
        // under 25 gets 1.5.
        p.stroke(kWoodRing, std::max(1.5, r * 0.06));
    }
    p.eye(cx - r * 0.3, cy - r * 0.1, r * 0.2, 0.3, -0.2);
    p.eye(cx + r * 0.3, cy - r * 0.1, r * 0.2, 0.3, -0.2);
    p.smile(cx, cy + r * 0.28, r * 0.5, r * 0.25);
}

void flame(Pen& p, double cx, double cy, double r) {
    cairo_t* cr = p.cr();
    // One drop shape at scale k, its tip up and to the left. With y pointing down, the arc from 0
    // to pi runs under the base from right to left, joining the two curves.
    auto body = [&](double k, double dx, double dy) {
        const double rr = r * k, x = cx + dx, y = cy + dy;
        const double tipX = x - r * 1.0 * k, tipY = y - r * 1.9 * k;
        cairo_new_path(cr);
        cairo_move_to(cr, tipX, tipY);
        cairo_curve_to(cr, x - rr * 0.2, y - rr * 1.3, x + rr * 1.1, y - rr * 0.9, x + rr, y);
        cairo_arc(cr, x, y, rr, 0, kPi);
        cairo_curve_to(cr, x - rr * 1.1, y - rr * 0.6, x - rr * 0.9, y - rr * 1.0, tipX, tipY);
        cairo_close_path(cr);
    };
    body(1.0, 0, 0);
    p.shape(kFlameRim);
    body(0.75, r * 0.06, r * 0.14);
    p.fill(kFlameBody);
    body(0.42, r * 0.1, r * 0.4);
    p.fill(kFlameCore);
    p.eye(cx - r * 0.3, cy - r * 0.05, r * 0.28, 0.5, 0.0);
    p.eye(cx + r * 0.34, cy - r * 0.05, r * 0.28, 0.5, 0.0);
    p.smile(cx + r * 0.05, cy + r * 0.42, r * 0.45, r * 0.28);
}

void scene(Pen& p, bool withHero) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_rectangle(cr, 0, 0, w, h);
    // Painted back to front: each hill row has a lower base than the one before and covers its
    // foot.
    p.linear(0, 0, 0, h, kSkyTop, kSkyBottom);
    p.circle(w * 0.82, h * 0.2, 34);
    p.shape(kSpark);
    hills(p, h * 0.62, 16, 6, 0.5, kHillFar, 0);
    hills(p, h * 0.7, 12, 5, 2.1, kHillNear, 0);
    hills(p, h * 0.8, 10, 4, 1.2, kGrass, 2);
    hills(p, h * 0.9, 6, 3, 3.0, kGrassDark, 2);
    if (withHero) {
        wheel(p, w * 0.28, h * 0.56, 44);
        wheel(p, w * 0.72, h * 0.46, 36);
        // The hop between them.
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.33, h * 0.38);
        cairo_curve_to(cr, w * 0.42, h * 0.08, w * 0.56, h * 0.06, w * 0.64, h * 0.26);
        cairo_set_dash(cr, std::array<double, 2>{2, 9}.data(), 2, 0);
        p.stroke(kWhite, 5);
        // The dash stays set on the cairo context, so it has to be cleared before the flame is
        // drawn.
        cairo_set_dash(cr, nullptr, 0, 0);
        flame(p, w * 0.5, h * 0.22, 26);
    }
}

void drawLoaderBg(Pen& p, int, int) {
    scene(p, false);
    // A few friendly wheels along the ground, the bar sits over the lower part.
    const double w = p.width(), h = p.height();
    const double xs[] = {0.12, 0.3, 0.5, 0.7, 0.88};
    for (int i = 0; i < 5; ++i) {
        // Heights alternate between 0.52 and 0.60 of h; radii run 26, 32, 38, 26, 32.
        wheel(p, w * xs[i], h * (0.52 + 0.08 * (i % 2)), 26 + (i % 3) * 6);
    }
    flame(p, w * 0.5, h * 0.3, 16);
}

void drawSplash(Pen& p, int, int) {
    scene(p, true);
    p.title("Zindo Hop", p.width() / 2, p.height() * 0.9, 44, kFlameBody, 3.0);
}

const ArtRegistry::Registrar registrar({
    {"loader_bg_kalmo", drawLoaderBg},
    {"splash", drawSplash},
});

}  // namespace
}  // namespace zindo::tools
