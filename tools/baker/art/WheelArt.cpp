// Plain wheels: the wooden disc under the faces, the spiked disc, the half-spiked disc with its one
// eye, the shared pupil and the four mouths. A wheel's picture is its diameter; the game scales it to
// the wheel's radius, so the outlines are drawn a little heavier than the house 2 points.
#include <cmath>
#include <numbers>
#include <vector>

#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
constexpr double kPi = std::numbers::pi;
constexpr double kWheelOutline = 4.0;
// The eye's white, sized for the game's eye (35 points across, the pupil moving 7 from the middle).
constexpr double kEyeWhite = 16.0;

// Wood grain rings with gaps and a knot: they show the disc turning under a face that does not.
void woodGrain(Pen& p, double cx, double cy, double r) {
    cairo_t* cr = p.cr();
    const double rings[] = {0.8, 0.62, 0.44};
    for (int i = 0; i < 3; ++i) {
        const double a0 = i * 1.7, gap = 0.55 + i * 0.2;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r * rings[i], a0 + gap, a0 + 2 * kPi);
        p.stroke(kWoodRing, 4.0);
    }
    p.ellipse(cx + r * 0.52, cy - r * 0.5, 5.5, 3.5);
    p.fill(kWoodRing);
    p.ellipse(cx + r * 0.52, cy - r * 0.5, 2.2, 1.4);
    p.fill(kWoodRing.darker(0.25));
    // Pegs around the rim.
    for (int k = 0; k < 8; ++k) {
        const double a = k * kPi / 4 + kPi / 8;
        p.circle(cx + std::cos(a) * r * 0.88, cy + std::sin(a) * r * 0.88, 4.2);
        p.flat(kWood.darker(0.3), 2.0);
    }
}

void drawBasicWheel(Pen& p, int, int) {
    const double c = p.width() / 2, r = c - kWheelOutline;
    p.circle(c, c, r);
    p.shape(kWood, kWheelOutline);
    woodGrain(p, c, c, r);
}

void drawSpikeWheel(Pen& p, int, int) {
    const double c = p.width() / 2, tip = c - kWheelOutline;
    p.spikedDisc(c, c, tip * 0.7, tip, 14, -kPi / 2);
    p.shape(kDanger, kWheelOutline);
    p.circle(c, c, tip * 0.66);
    p.shape(kStone, kWheelOutline);
    // A ring of rivets shows the turning.
    for (int k = 0; k < 10; ++k) {
        const double a = k * kPi / 5;
        p.circle(c + std::cos(a) * tip * 0.56, c + std::sin(a) * tip * 0.56, 3.6);
        p.flat(kStone.darker(0.3), 1.8);
    }
}

// Lower half spiked (angles 0 to pi, clockwise from +x through straight down), upper half smooth.
void drawHalfWheel(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double c = p.width() / 2, tip = c - kWheelOutline, base = tip * 0.68;
    const int spikes = 7;
    std::vector<double> xy;
    // Spikes from 0 to pi, tips at the ends so both ends kill.
    for (int k = 0; k <= spikes; ++k) {
        const double a = k * kPi / spikes;
        xy.push_back(c + std::cos(a) * tip);
        xy.push_back(c + std::sin(a) * tip);
        if (k < spikes) {
            const double v = a + kPi / spikes / 2;
            xy.push_back(c + std::cos(v) * base);
            xy.push_back(c + std::sin(v) * base);
        }
    }
    p.roundedPolygon(xy.data(), static_cast<int>(xy.size() / 2), (tip - base) * 0.35);
    p.shape(kDanger, kWheelOutline);
    // The smooth upper half and the hub hiding the spikes' roots: one shape, so no seam between them.
    const double top = tip * 0.94;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, top, kPi, 2 * kPi);
    cairo_close_path(cr);
    p.circle(c, c, base * 0.98);
    p.shape(kStone, kWheelOutline);
    for (int k = 0; k < 5; ++k) {
        const double a = kPi + (k + 0.5) * kPi / 5;
        p.circle(c + std::cos(a) * tip * 0.78, c + std::sin(a) * tip * 0.78, 3.6);
        p.flat(kStone.darker(0.3), 1.8);
    }
    p.circle(c, c, kEyeWhite);
    p.flat(kWhite, kWheelOutline * 0.8);
}

void drawEyePupil(Pen& p, int, int) {
    const double c = p.width() / 2;
    p.circle(c, c, c - 1);
    p.fill(kOutline);
    p.circle(c - 2, c - 2.2, 1.9);
    p.fill(kWhite);
}

// Mouths, centred on their box. The game puts them a quarter of the face's height below its middle.
void mouthPath(cairo_t* cr, int kind, double cx, double cy) {
    cairo_new_path(cr);
    switch (kind) {
        case 1:  // a wide smile
            cairo_move_to(cr, cx - 13, cy - 3);
            cairo_curve_to(cr, cx - 6, cy + 7, cx + 6, cy + 7, cx + 13, cy - 3);
            break;
        case 3:  // a cat smile
            cairo_move_to(cr, cx - 12, cy - 3);
            cairo_curve_to(cr, cx - 10, cy + 4, cx - 2, cy + 4, cx, cy - 1);
            cairo_curve_to(cr, cx + 2, cy + 4, cx + 10, cy + 4, cx + 12, cy - 3);
            break;
        default:
            break;
    }
}

void drawMouth(Pen& p, int kind) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2, cy = p.height() / 2;
    switch (kind) {
        case 1:
        case 3:
            mouthPath(cr, kind, cx, cy);
            p.strokeIcon(2.0, kOutline, 1.5);
            break;
        case 2: {  // open, with a tongue
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 12, cy - 5);
            cairo_curve_to(cr, cx - 10, cy + 9, cx + 10, cy + 9, cx + 12, cy - 5);
            cairo_close_path(cr);
            p.flat(kOutline.lighter(0.12), 2.0);
            cairo_save(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 12, cy - 5);
            cairo_curve_to(cr, cx - 10, cy + 9, cx + 10, cy + 9, cx + 12, cy - 5);
            cairo_close_path(cr);
            cairo_clip(cr);
            p.ellipse(cx + 1, cy + 6, 6.5, 4.5);
            p.fill(kBumper);
            cairo_restore(cr);
            break;
        }
        case 4: {  // a toothy grin
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 13, cy - 4);
            cairo_line_to(cr, cx + 13, cy - 4);
            cairo_curve_to(cr, cx + 11, cy + 8, cx - 11, cy + 8, cx - 13, cy - 4);
            cairo_close_path(cr);
            p.flat(kWhite, 2.0);
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 4.5, cy - 4);
            cairo_line_to(cr, cx - 4.5, cy + 3.8);
            cairo_move_to(cr, cx + 4.5, cy - 4);
            cairo_line_to(cr, cx + 4.5, cy + 3.8);
            p.stroke(kOutline, 1.4);
            break;
        }
        default:
            break;
    }
}

const ArtRegistry::Registrar registrar({
    {"basicWheelBG", drawBasicWheel},
    {"spikeWheelBG", drawSpikeWheel},
    {"halfWheel", drawHalfWheel},
    {"eyePupil", drawEyePupil},
    {"wheelMouth_01", [](Pen& p, int, int) { drawMouth(p, 1); }},
    {"wheelMouth_02", [](Pen& p, int, int) { drawMouth(p, 2); }},
    {"wheelMouth_03", [](Pen& p, int, int) { drawMouth(p, 3); }},
    {"wheelMouth_04", [](Pen& p, int, int) { drawMouth(p, 4); }},
});

}  // namespace
}  // namespace zindo::tools
