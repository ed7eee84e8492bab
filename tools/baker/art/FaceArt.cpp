// Wheel faces named by the level file ("image" of basic and spike wheels). A face is drawn over the
// turning disc and does not turn: one big eye white in the middle (the game's pupil moves 7 points
// inside it toward the hero), brows, cheeks and such around it. The mouth is the game's own picture,
// put a quarter of the face's height below the middle, so faces keep that spot free. face_07 and
// face_08 are the cheeky looks meant for spiked wheels.
#include <cmath>
#include <numbers>

#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
constexpr double kPi = std::numbers::pi;
constexpr double kEyeWhite = 16.0;

void eyeWhite(Pen& p) {
    p.circle(p.width() / 2, p.height() / 2, kEyeWhite);
    p.flat(kWhite, 3.2);
}

void cheeks(Pen& p, const Color& c = kBumper) {
    const double cx = p.width() / 2, cy = p.height() / 2;
    p.ellipse(cx - 30, cy + 12, 7.5, 5);
    p.ellipse(cx + 30, cy + 12, 7.5, 5);
    p.fill(c.withAlpha(0.5));
}

void brow(Pen& p, double dy, double tilt, double width = 26, double thick = 4) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2, cy = p.height() / 2 + dy;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - width / 2, cy + tilt);
    cairo_curve_to(cr, cx - width / 4, cy - 4, cx + width / 4, cy - 4, cx + width / 2, cy - tilt);
    p.stroke(kOutline, thick);
}

void drawFace01(Pen& p, int, int) {
    cheeks(p);
    eyeWhite(p);
    brow(p, -25, 0);
}

// Long lashes.
void drawFace02(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2, cy = p.height() / 2;
    cheeks(p);
    for (int i = -2; i <= 2; ++i) {
        const double a = -kPi / 2 + i * 0.4;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + std::cos(a) * (kEyeWhite + 1), cy + std::sin(a) * (kEyeWhite + 1));
        cairo_line_to(cr, cx + std::cos(a) * (kEyeWhite + 8), cy + std::sin(a) * (kEyeWhite + 8));
        p.stroke(kOutline, 3);
    }
    eyeWhite(p);
}

// Freckles and a raised brow.
void drawFace03(Pen& p, int, int) {
    const double cx = p.width() / 2, cy = p.height() / 2;
    const double fx[] = {-32, -26, -34, 26, 32, 28};
    const double fy[] = {8, 13, 16, 8, 13, 17};
    for (int i = 0; i < 6; ++i) {
        p.circle(cx + fx[i], cy + fy[i], 1.9);
        p.fill(kWoodRing.darker(0.3));
    }
    eyeWhite(p);
    brow(p, -28, 5);
}

// A big bushy brow.
void drawFace04(Pen& p, int, int) {
    cheeks(p, kFlameRim);
    eyeWhite(p);
    brow(p, -24, 1, 40, 7);
}

// A curl of hair on top.
void drawFace05(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2, cy = p.height() / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 4, cy - 30);
    cairo_curve_to(cr, cx - 10, cy - 44, cx + 10, cy - 48, cx + 8, cy - 38);
    cairo_curve_to(cr, cx + 6, cy - 32, cx - 2, cy - 36, cx + 2, cy - 40);
    p.strokeIcon(3.5, kFlameRim, 2.0);
    cheeks(p);
    eyeWhite(p);
    brow(p, -24, -1, 22, 3.5);
}

// Round glasses.
void drawFace06(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2, cy = p.height() / 2;
    for (int s : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + s * (kEyeWhite + 5), cy - 2);
        cairo_line_to(cr, cx + s * 40, cy - 6);
        p.stroke(kOutline, 3);
    }
    eyeWhite(p);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, kEyeWhite + 4, 0, 2 * kPi);
    p.strokeIcon(3, kPower, 1.5);
    cheeks(p);
}

// Cheeky (spiked wheels): a slanted brow, a little frown line.
void drawFace07(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2, cy = p.height() / 2;
    eyeWhite(p);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 18, cy - 30);
    cairo_line_to(cr, cx + 16, cy - 20);
    p.stroke(kOutline, 6);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 24, cy - 30);
    cairo_line_to(cr, cx + 28, cy - 24);
    p.stroke(kOutline, 2.5);
}

// Cheeky with a headband.
void drawFace08(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2, cy = p.height() / 2;
    p.roundedRect(cx - 36, cy - 38, 72, 10, 5);
    p.shape(kDanger);
    const double tail[] = {cx + 34, cy - 34, cx + 46, cy - 42, cx + 44, cy - 26};
    p.roundedPolygon(tail, 3, 2);
    p.shape(kDanger);
    eyeWhite(p);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 16, cy - 19);
    cairo_line_to(cr, cx + 15, cy - 25);
    p.stroke(kOutline, 5);
}

const ArtRegistry::Registrar registrar({
    {"face_01", drawFace01},
    {"face_02", drawFace02},
    {"face_03", drawFace03},
    {"face_04", drawFace04},
    {"face_05", drawFace05},
    {"face_06", drawFace06},
    {"face_07", drawFace07},
    {"face_08", drawFace08},
});

}  // namespace
}  // namespace zindo::tools
