// The payable checkpoint: a plate over the wooden disc (grey until bought, warm gold once bought), a
// ring border with its banner, and the star that turns once it is bought.
#include <cmath>
#include <numbers>

#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
constexpr double kPi = std::numbers::pi;
constexpr double kWheelOutline = 4.0;

void plate(Pen& p, const Color& base, const Color& rays, double rayAlpha) {
    cairo_t* cr = p.cr();
    const double c = p.width() / 2, r = 58;
    p.circle(c, c, r);
    p.shape(base, kWheelOutline);
    cairo_save(cr);
    p.circle(c, c, r - 2);
    cairo_clip(cr);
    for (int i = 0; i < 12; ++i) {
        const double a0 = i * kPi / 6, a1 = a0 + kPi / 12;
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, r, a0, a1);
        cairo_close_path(cr);
    }
    p.fill(rays.withAlpha(rayAlpha));
    cairo_restore(cr);
    p.circle(c, c, 27);
    p.fill(base.darker(0.2));
}

void drawOff(Pen& p, int, int) {
    plate(p, kStone, kWhite, 0.18);
    // The empty star socket, dashed.
    cairo_t* cr = p.cr();
    const double c = p.width() / 2;
    p.star(c, c + 1, 24, 11, 5);
    const double dash[] = {4.0, 3.0};
    cairo_set_dash(cr, dash, 2, 0);
    p.stroke(kWhite.withAlpha(0.8), 2.0);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void drawOn(Pen& p, int, int) {
    plate(p, kHeader, kSpark, 0.55);
}

// A ring of red with a banner across its lower edge.
void drawBanner(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double c = p.width() / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, c, c, 70, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, c, c, 58, 2 * kPi, 0);
    cairo_close_path(cr);
    p.shape(kFlag, kWheelOutline);
    for (int k = 0; k < 10; ++k) {
        const double a = k * kPi / 5 + kPi / 10;
        p.circle(c + std::cos(a) * 64, c + std::sin(a) * 64, 2.5);
        p.fill(kSpark);
    }
    p.ribbon(c - 62, c + 44, 124, 28, kHeader);
}

void drawStar(Pen& p, int, int) {
    const double c = p.width() / 2;
    p.star(c, c + 1.5, c - 4, (c - 4) * 0.48, 5);
    p.shape(kGold, kWheelOutline);
    p.star(c, c + 1.5, (c - 4) * 0.45, (c - 4) * 0.22, 5);
    p.fill(kWhite.withAlpha(0.45));
}

const ArtRegistry::Registrar registrar({
    {"checkpointWheel_off", drawOff},
    {"checkpointWheel_on", drawOn},
    {"checkpointWheel_banner", drawBanner},
    {"checkpointWheel_star", drawStar},
});

}  // namespace
}  // namespace zindo::tools
