// The stop wheel's ring, arrows and sign, the warp wheel's frame, swirl and flash, and the end wheel:
// the princess's round castle, her tower front, balcony and the princess herself.
#include <algorithm>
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
constexpr double kRim = 80.0 - kWheelOutline;
const Color kStopBar = kWhite;
const Color kPrincessDress = Color::hex(0xFF8FC8);
const Color kPrincessHair = Color::hex(0xFFD23F);
const Color kSkin = Color::hex(0xFFDDBF);
const Color kRoof = Color::hex(0x8E5CF7);
const Color kCastle = Color::hex(0xF2C4D8);  // the princess's pink stone

// A ring between two radii as one path (the hole stays transparent).
void ring(Pen& p, double cx, double cy, double rOut, double rIn) {
    cairo_t* cr = p.cr();
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, rOut, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, rIn, 2 * kPi, 0);
    cairo_close_path(cr);
}

// --- stop wheel -----------------------------------------------------------------------------------

// The front: an orange ring with white studs, open in the middle so the wooden disc shows turning.
void drawStopWheel(Pen& p, int, int) {
    const double c = p.width() / 2;
    ring(p, c, c, kRim, kRim * 0.74);
    p.shape(kStopRing, kWheelOutline);
    for (int k = 0; k < 8; ++k) {
        const double a = k * kPi / 4;
        p.roundedRect(c + std::cos(a) * kRim * 0.87 - 3.5, c + std::sin(a) * kRim * 0.87 - 3.5, 7, 7, 3.5);
        p.flat(kWhite, 1.5);
    }
}

// The logo: a round sign with the white bar.
void drawStopLogo(Pen& p, int, int) {
    const double c = p.width() / 2;
    p.circle(c, c, c - kWheelOutline);
    p.shape(kStopRing, kWheelOutline);
    p.roundedRect(c - c * 0.6, c - 6, c * 1.2, 12, 4);
    p.flat(kStopBar, 2.0);
}

// The turning ring: three curved arrows running clockwise inside the front's opening.
void drawStopCircle(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double c = p.width() / 2, r = 44;
    for (int i = 0; i < 3; ++i) {
        const double a0 = i * 2 * kPi / 3 + 0.15, a1 = a0 + 2 * kPi / 3 - 0.75;
        cairo_new_path(cr);
        cairo_arc(cr, c, c, r, a0, a1);
        p.strokeIcon(6, kWhite, 2.0);
        // Head, pointing along the clockwise travel at a1.
        const double tx = -std::sin(a1), ty = std::cos(a1), nx = std::cos(a1), ny = std::sin(a1);
        const double ex = c + nx * r, ey = c + ny * r;
        const double xy[] = {ex + tx * 12, ey + ty * 12, ex + nx * 9, ey + ny * 9, ex - nx * 9, ey - ny * 9};
        p.roundedPolygon(xy, 3, 2);
        p.flat(kWhite, 2.0);
    }
}

// --- warp wheel -----------------------------------------------------------------------------------

void drawWarpFront(Pen& p, int, int) {
    const double c = p.width() / 2;
    ring(p, c, c, kRim, kRim * 0.72);
    p.shape(kWarp, kWheelOutline);
    for (int k = 0; k < 6; ++k) {
        const double a = k * kPi / 3 - kPi / 2;
        p.star(c + std::cos(a) * kRim * 0.86, c + std::sin(a) * kRim * 0.86, 7, 3, 4, a);
        p.flat(kWarpLight, 1.5);
    }
    for (int k = 0; k < 6; ++k) {
        const double a = k * kPi / 3 - kPi / 2 + kPi / 6;
        p.circle(c + std::cos(a) * kRim * 0.86, c + std::sin(a) * kRim * 0.86, 2.2);
        p.fill(kWhite.withAlpha(0.8));
    }
}

// The swirl: spiral arms of white over purple, turned by the game.
void drawWarpBg(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double c = p.width() / 2, r = c - 2;
    p.circle(c, c, r);
    p.fill(kWarp.darker(0.2));
    p.circle(c, c, r * 0.7);
    p.fill(kWarp);
    for (int arm = 0; arm < 4; ++arm) {
        cairo_new_path(cr);
        for (int i = 0; i <= 40; ++i) {
            const double k = i / 40.0;
            const double a = arm * kPi / 2 + k * 2.6;
            const double rr = r * (0.08 + 0.9 * k);
            if (i == 0) {
                cairo_move_to(cr, c + std::cos(a) * rr, c + std::sin(a) * rr);
            } else {
                cairo_line_to(cr, c + std::cos(a) * rr, c + std::sin(a) * rr);
            }
        }
        p.stroke(kWhite.withAlpha(0.6), 7);
    }
    p.circle(c, c, r * 0.16);
    p.fill(kWarpLight);
}

// The flash: a fan of light shooting out from the wheel's centre (the left middle) along +x.
void drawWarpAnimation(Pen& p, int frame, int count) {
    cairo_t* cr = p.cr();
    const double t = static_cast<double>(frame) / std::max(1, count - 1);
    const double cy = p.height() / 2, len = (p.width() - 4) * std::min(1.0, 0.35 + t * 1.3);
    const double alpha = t < 0.6 ? 1.0 : 1.0 - (t - 0.6) / 0.4;
    const double spread = (p.height() / 2 - 6) * (0.3 + 0.7 * std::min(1.0, t * 1.6));
    cairo_push_group(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 6, cy);
    cairo_curve_to(cr, len * 0.4, cy - spread * 0.4, len * 0.7, cy - spread, len, cy - spread * 0.8);
    cairo_curve_to(cr, len + 8, cy - spread * 0.3, len + 8, cy + spread * 0.3, len, cy + spread * 0.8);
    cairo_curve_to(cr, len * 0.7, cy + spread, len * 0.4, cy + spread * 0.4, 6, cy);
    cairo_close_path(cr);
    p.flat(kWarpLight.withAlpha(0.85), kOutlineWidth);
    cairo_new_path(cr);
    cairo_move_to(cr, 6, cy);
    cairo_curve_to(cr, len * 0.4, cy - spread * 0.2, len * 0.7, cy - spread * 0.5, len * 0.9,
                   cy - spread * 0.4);
    cairo_curve_to(cr, len * 0.95, cy, len * 0.95, cy, len * 0.9, cy + spread * 0.4);
    cairo_curve_to(cr, len * 0.7, cy + spread * 0.5, len * 0.4, cy + spread * 0.2, 6, cy);
    cairo_close_path(cr);
    p.fill(kWhite.withAlpha(0.7));
    for (int i = 0; i < 5; ++i) {
        const double k = std::fmod(t * 1.2 + i * 0.2, 1.0);
        const double x = 14 + k * (len - 14), y = cy + std::sin(i * 2.3) * spread * 0.7 * k;
        const double s = 6 * (1 - k * 0.6);
        p.star(x, y, s, s * 0.4, 4, i);
        p.flat(kWhite, 1.2);
    }
    // A ring opening at the rim end, where the hero goes through.
    const double ringR = 8 + 22 * std::min(1.0, t * 1.4);
    cairo_new_path(cr);
    cairo_arc(cr, std::min(len, p.width() - ringR - 3), cy, ringR, 0, 2 * kPi);
    p.strokeIcon(3, kWhite.withAlpha(0.9), 1.5);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// --- end wheel ------------------------------------------------------------------------------------

// The castle wheel: a round stone wall with merlons, rows of bricks turning with it.
void drawEndWheelBG(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double c = p.width() / 2;
    const int merlons = 10;
    std::vector<double> xy;
    for (int k = 0; k < merlons; ++k) {
        const double a0 = k * 2 * kPi / merlons, a1 = a0 + kPi / merlons;
        for (double a : {a0, a0 + 0.02, a1 - 0.02, a1}) {
            xy.push_back(c + std::cos(a) * kRim);
            xy.push_back(c + std::sin(a) * kRim);
        }
        for (double a : {a1 + 0.02, a1 + kPi / merlons - 0.02}) {
            xy.push_back(c + std::cos(a) * kRim * 0.9);
            xy.push_back(c + std::sin(a) * kRim * 0.9);
        }
    }
    p.roundedPolygon(xy.data(), static_cast<int>(xy.size() / 2), 2.5);
    p.shape(kCastle, kWheelOutline);
    // Brick rows.
    const double rows[] = {0.78, 0.6, 0.42};
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, c, c, kRim * rows[i], 0, 2 * kPi);
        p.stroke(kCastle.darker(0.22), 2.0);
        const int n = 14 - i * 3;
        for (int k = 0; k < n; ++k) {
            const double a = (k + (i % 2) * 0.5) * 2 * kPi / n;
            const double r0 = kRim * rows[i], r1 = kRim * (i == 0 ? 0.9 : rows[i - 1]);
            cairo_new_path(cr);
            cairo_move_to(cr, c + std::cos(a) * r0, c + std::sin(a) * r0);
            cairo_line_to(cr, c + std::cos(a) * r1, c + std::sin(a) * r1);
            p.stroke(kCastle.darker(0.22), 2.0);
        }
    }
    p.circle(c, c, kRim * 0.42);
    p.fill(kCastle.lighter(0.2));
}

// The tower front over the wheel: walls, a pointed roof with a flag, and the arched window where the
// princess stands (its inside dark, she is drawn over it).
void drawEndWheelDoor(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height(), cx = w / 2;
    // Flag.
    cairo_new_path(cr);
    cairo_move_to(cr, cx, 10);
    cairo_line_to(cr, cx, 1);
    p.stroke(kOutline, 2.5);
    const double flag[] = {cx + 1, 1, cx + 15, 4.5, cx + 1, 8};
    p.roundedPolygon(flag, 3, 1.5);
    p.flat(kFlag, 1.5);
    // Walls.
    p.roundedRect(10, 36, w - 20, h - 38, 8);
    p.shape(kStone.lighter(0.35), kOutlineWidth);
    for (int row = 0; row < 5; ++row) {
        const double y = 50 + row * 24;
        for (int i = 0; i < 3; ++i) {
            const double x = 16 + i * 26 + (row % 2) * 12;
            if (x + 16 < w - 12) {
                p.roundedRect(x, y, 18, 8, 3);
                p.fill(kStone.withAlpha(0.6));
            }
        }
    }
    // Roof.
    const double roof[] = {cx, 6, w - 2, 38, 2, 38};
    p.roundedPolygon(roof, 3, 5);
    p.shape(kRoof);
    // The arched window the princess stands in (the balcony hides it from 105 down).
    const double wx = cx - 22, wy = 40, ww = 44, wh = 76;
    cairo_new_path(cr);
    cairo_move_to(cr, wx, wy + wh);
    cairo_line_to(cr, wx, wy + 22);
    cairo_arc(cr, cx, wy + 22, 22, kPi, 2 * kPi);
    cairo_line_to(cr, wx + ww, wy + wh);
    cairo_close_path(cr);
    p.flat(kOutline.lighter(0.25), kOutlineWidth);
    cairo_new_path(cr);
    cairo_arc(cr, cx, wy + 22, 14, kPi, 2 * kPi);
    p.stroke(kWarpLight.withAlpha(0.3), 6);
}

void drawEndWheelBalcony(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    p.roundedRect(2, 2, w - 4, 8, 4);
    p.shape(kStone.lighter(0.35));
    for (int i = 0; i < 6; ++i) {
        const double x = 12 + i * (w - 24) / 5;
        p.roundedRect(x - 3.5, 10, 7, h - 19, 3);
        p.flat(kStone.lighter(0.2), kOutlineWidth);
    }
    p.roundedRect(2, h - 10, w - 4, 8, 4);
    p.shape(kStone.lighter(0.1));
    cairo_new_path(cr);
}

// The princess: `wave` -1..1 lifts her hand, `afraid` switches to the frightened look with her hands up.
void princess(Pen& p, double wave, bool blink, bool afraid, double shake) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2 + shake, top = 4;
    const double hy = top + 18;  // head centre
    // Arms behind the dress: from the shoulders to the hands.
    auto arm = [&](double side, double hx, double hy2) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + side * 6, hy + 15);
        cairo_line_to(cr, cx + side * hx, hy2);
        p.strokeIcon(3.5, kSkin, 1.5);
    };
    if (afraid) {
        arm(-1, 14, hy - 4);
        arm(1, 14, hy - 4);
    } else {
        arm(-1, 13, hy + 27);
        arm(1, 15, hy + 6 - 6 * wave);
    }
    // Dress.
    const double dress[] = {cx - 8,  hy + 10,        cx + 8,  hy + 10,
                            cx + 17, p.height() - 2, cx - 17, p.height() - 2};
    p.roundedPolygon(dress, 4, 4);
    p.shape(kPrincessDress);
    // Hair behind the head.
    p.ellipse(cx, hy + 3, 12.5, 13);
    p.flat(kPrincessHair);
    p.circle(cx, hy, 10);
    p.flat(kSkin);
    // Fringe.
    cairo_new_path(cr);
    cairo_arc(cr, cx, hy - 1, 10.2, kPi * 1.05, kPi * 1.95);
    cairo_close_path(cr);
    p.fill(kPrincessHair);
    // Crown.
    const double crown[] = {cx - 7,  top + 6,  cx - 7,  top - 1, cx - 3.5, top + 3, cx,
                            top - 3, cx + 3.5, top + 3, cx + 7,  top - 1,  cx + 7,  top + 6};
    p.roundedPolygon(crown, 7, 1);
    p.flat(kGold, 1.5);
    // Face.
    if (afraid) {
        p.eye(cx - 4, hy + 1, 3.2, 0, -0.4);
        p.eye(cx + 4, hy + 1, 3.2, 0, -0.4);
        p.ellipse(cx, hy + 6.5, 1.8, 2.3);
        p.fill(kOutline);
        for (int i : {-1, 1}) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx + i * 2, hy - 3.5);
            cairo_line_to(cr, cx + i * 6.5, hy - 5);
            p.stroke(kOutline, 1.3);
        }
    } else if (blink) {
        p.happyEye(cx - 4, hy + 1, 2.6);
        p.happyEye(cx + 4, hy + 1, 2.6);
        p.smile(cx, hy + 5.5, 5, 2.2);
    } else {
        p.eye(cx - 4, hy + 1, 2.9, -0.2, 0.2);
        p.eye(cx + 4, hy + 1, 2.9, -0.2, 0.2);
        p.smile(cx, hy + 5.5, 5, 2.2);
    }
    p.circle(cx - 7, hy + 4.5, 1.8);
    p.circle(cx + 7, hy + 4.5, 1.8);
    p.fill(kBumper.withAlpha(0.5));
}

void drawPrincessIdle(Pen& p, int frame, int count) {
    princess(p, std::sin(2 * kPi * frame / count), frame == count / 2, false, 0);
}

void drawPrincessAfraid(Pen& p, int frame, int count) {
    const double t = static_cast<double>(frame) / std::max(1, count - 1);
    princess(p, 0, false, true, 1.5 * std::sin(frame * 2.4) * (1 - t * 0.5));
    // Sweat drops flying off.
    if (frame > 0) {
        const double cx = p.width() / 2;
        p.circle(cx - 14 - 3 * t, 14 - 4 * t, 1.8);
        p.circle(cx + 14 + 3 * t, 12 - 4 * t, 1.8);
        p.flat(kSkyTop, 1.0);
    }
}

const ArtRegistry::Registrar registrar({
    {"stopWheel", drawStopWheel},
    {"stopWheel_on", drawStopLogo},
    {"stopWheel_circle", drawStopCircle},
    {"wheelWarp_front", drawWarpFront},
    {"wheelWarp_bg", drawWarpBg},
    {"warp_animation", drawWarpAnimation},
    {"endWheelBG", drawEndWheelBG},
    {"endWheelDoor", drawEndWheelDoor},
    {"endWheelBalcony", drawEndWheelBalcony},
    {"princess_idle", drawPrincessIdle},
    {"princess_afraid", drawPrincessAfraid},
});

}  // namespace
}  // namespace zindo::tools
