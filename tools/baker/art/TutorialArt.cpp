// Tutorial pictures: the arrows that show where to jump, the tap ring and finger, the danger sign and
// its bubble. Arrows are white with the plum outline except the red pointer to the HUD.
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

// A chunky arrow along a cubic curve: the shaft stroked, the head a rounded triangle at the end,
// both painted in one plum pass and one fill pass so they join without a seam.
struct Curve {
    double x0, y0, x1, y1, x2, y2, x3, y3;
};

void curvedArrow(Pen& p, const Curve& c, double width, double head, const Color& fill) {
    cairo_t* cr = p.cr();
    const double tx = c.x3 - c.x2, ty = c.y3 - c.y2, tl = std::hypot(tx, ty);
    const double ux = tx / tl, uy = ty / tl, nx = -uy, ny = ux;
    // Shorten the shaft so it ends inside the head.
    const double ex = c.x3 - ux * head * 0.6, ey = c.y3 - uy * head * 0.6;
    const double hx = c.x3 + ux * head * 0.35, hy = c.y3 + uy * head * 0.35;
    const double tri[] = {hx,
                          hy,
                          c.x3 - ux * head * 0.7 + nx * head * 0.75,
                          c.y3 - uy * head * 0.7 + ny * head * 0.75,
                          c.x3 - ux * head * 0.7 - nx * head * 0.75,
                          c.y3 - uy * head * 0.7 - ny * head * 0.75};
    for (int pass = 0; pass < 2; ++pass) {
        const double o = pass == 0 ? kOutlineWidth * 2 : 0;
        const Color col = pass == 0 ? kOutline : fill;
        cairo_new_path(cr);
        cairo_move_to(cr, c.x0, c.y0);
        cairo_curve_to(cr, c.x1, c.y1, c.x2, c.y2, ex, ey);
        p.stroke(col, width + o);
        p.roundedPolygon(tri, 3, head * 0.12);
        if (pass == 0) {
            cairo_set_line_width(cr, o);
            cairo_set_source_rgba(cr, col.r, col.g, col.b, col.a);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
        } else {
            p.fill(col);
        }
    }
    // One highlight stripe along the shaft (white arrows need none).
    if (fill.r + fill.g + fill.b < 2.95) {
        cairo_new_path(cr);
        cairo_move_to(cr, c.x0, c.y0 - width * 0.2);
        cairo_curve_to(cr, c.x1, c.y1 - width * 0.2, c.x2, c.y2 - width * 0.2, ex - ux * head * 0.3,
                       ey - uy * head * 0.3 - width * 0.2);
        p.stroke(kWhite.withAlpha(kHighlightAlpha), width * 0.3);
    }
}

// The red pointer: points straight up (the game turns its holder toward the HUD).
void drawRedArrow(Pen& p, int, int) {
    const double w = p.width(), h = p.height(), cx = w / 2;
    const double xy[] = {cx,    3,       w - 4, h * 0.48, cx + 11,  h * 0.48, cx + 11,
                         h - 4, cx - 11, h - 4, cx - 11,  h * 0.48, 4,        h * 0.48};
    p.roundedPolygon(xy, 7, 4);
    p.shape(kRed);
}

// The jump: a hop from lower left over to the right.
void drawArrowJump(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    curvedArrow(p, {10, h - 12, w * 0.3, 4, w * 0.7, 2, w - 16, h * 0.55}, 9, 24, kWhite);
}

void drawArrow(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    curvedArrow(p, {5, h / 2, w * 0.3, h / 2, w * 0.5, h / 2, w - 14, h / 2}, 8, 20, kWhite);
}

// Pointing down, with a slight swing.
void drawArrowDown(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    curvedArrow(p, {w * 0.3, 6, w * 0.75, h * 0.25, w * 0.6, h * 0.5, w * 0.5, h - 16}, 8, 22, kWhite);
}

void drawArrowStraight(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    curvedArrow(p, {w / 2, 5, w / 2, h * 0.3, w / 2, h * 0.6, w / 2, h - 13}, 8, 22, kWhite);
}

// The power jump: a tall, golden arc with a double tail.
void drawArrowPowerJump(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    curvedArrow(p, {12, h - 8, w * 0.2, 6, w * 0.7, 0, w - 16, h * 0.45}, 11, 28, kSpark);
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(p.cr());
        const double x = 8 + i * 12, y = h - 26 - i * 12;
        cairo_move_to(p.cr(), x - 6, y + 6);
        cairo_line_to(p.cr(), x, y);
        cairo_line_to(p.cr(), x + 6, y + 6);
        p.strokeIcon(3.5, kSpark, 1.5);
    }
}

// The tap ring: two soft rings and a dot.
void drawTapTap(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double c = p.width() / 2;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, c - 5, 0, 2 * kPi);
    p.strokeIcon(4, kWhite, 2.0);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, c * 0.58, 0, 2 * kPi);
    p.strokeIcon(3, kWhite.withAlpha(0.9), 1.5);
    p.circle(c, c, c * 0.22);
    p.flat(kWhite, 2.0);
}

// A pointing hand, the fingertip at its upper left (it touches the tap ring).
void drawTapFinger(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const Color glove = kWhite;
    cairo_save(cr);
    cairo_translate(cr, 6, 6);
    cairo_rotate(cr, -0.6);
    // Index finger along +y from the tip at the origin.
    cairo_new_path(cr);
    p.roundedRect(-5.5, -2, 11, 34, 5.5);
    p.shape(glove);
    cairo_restore(cr);
    // Fist.
    cairo_save(cr);
    cairo_translate(cr, 6, 6);
    cairo_rotate(cr, -0.6);
    p.roundedRect(-8, 22, 28, 30, 10);
    p.shape(glove);
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 6 + i * 6, 26);
        cairo_line_to(cr, 6 + i * 6, 34);
        p.stroke(kStone.darker(0.1), 1.5);
    }
    cairo_restore(cr);
    // Cuff.
    cairo_save(cr);
    cairo_translate(cr, 6, 6);
    cairo_rotate(cr, -0.6);
    p.roundedRect(-6, 50, 24, 10, 4);
    p.shape(kBlue);
    cairo_restore(cr);
}

// Danger: a red rounded triangle with a white "!".
void drawDanger(Pen& p, int, int) {
    const double w = p.width(), h = p.height(), cx = w / 2;
    const double xy[] = {cx, 4, w - 4, h - 4, 4, h - 4};
    p.roundedPolygon(xy, 3, 8);
    p.shape(kDanger);
    p.roundedRect(cx - 4, h * 0.32, 8, h * 0.36, 4);
    p.flat(kWhite, 2.0);
    p.circle(cx, h * 0.8, 4.2);
    p.flat(kWhite, 2.0);
}

// The bubble behind the danger sign, its tail pointing to the sign on its left.
void drawDangerBubble(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_new_path(cr);
    p.roundedRect(16, 3, w - 19, h - 6, 22);
    const double tail[] = {2, h * 0.62, 26, h * 0.4, 26, h * 0.8};
    p.roundedPolygon(tail, 3, 3);
    p.shape(kDangerDark);
}

const ArtRegistry::Registrar registrar({
    {"red_arrow", drawRedArrow},
    {"arrow_jump", drawArrowJump},
    {"arrow", drawArrow},
    {"arrow_down", drawArrowDown},
    {"arrow_straight", drawArrowStraight},
    {"arrow_powerjump", drawArrowPowerJump},
    {"tap_tap", drawTapTap},
    {"tap_finger", drawTapFinger},
    {"danger", drawDanger},
    {"danger_bubble", drawDangerBubble},
});

}  // namespace
}  // namespace zindo::tools
