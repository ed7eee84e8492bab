// The hero, Zindo, a little living flame: idle flicker, landing squash, speed streak, coin pickups, the
// worried fall, the grey puff of his death and the happy portrait. He faces left: his head sits on the
// clip's pivot and his tail streams toward +x, so the game can mirror and turn him along his speed.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
constexpr double kPi = std::numbers::pi;
constexpr double kBodyRadius = 11.5;  // with the outline the body is about 27 points across
const Color kAsh = Color::hex(0xB9B3C9);

enum class Eyes { Open, Blink, Happy, Worried, Focused, Cross };
enum class Mouth { Smile, Open, Oh, Wobble, Flat };

struct Flame {
    double cx = 0, cy = 0;   // centre of the round head
    double r = kBodyRadius;  // head radius
    double tail = 22;        // tip distance to the right of the head's centre
    double sway = 0;         // vertical offset of the tip (negative = up)
    double flick = 0;        // vertical offset of the second tongue
    double sx = 1, sy = 1;   // squash and stretch around the head's centre
    double lookX = -0.6, lookY = 0.1;
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Smile;
    bool grey = false;
};

// The outline of the flame: a round head on the left, a tail that narrows to a tip on the right, and a
// smaller second tongue flickering up from the tail's upper edge (`flick` moves it).
void flamePath(cairo_t* cr, const Flame& f, double k) {
    const double r = f.r * k;
    const double tipX = f.r * 0.2 + f.tail * k, tipY = -f.r * 0.25 + f.sway * k;
    const double t2x = r * 0.35 + f.tail * k * 0.3, t2y = -r * 1.15 + f.flick * k;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, -r);
    cairo_curve_to(cr, r * 0.25, -r * 1.05, t2x - r * 0.4, t2y + r * 0.35, t2x, t2y);
    cairo_curve_to(cr, t2x + r * 0.05, t2y + r * 0.35, t2x + r * 0.2, -r * 0.75 + tipY * 0.3, t2x + r * 0.6,
                   -r * 0.7 + tipY * 0.4);
    cairo_curve_to(cr, tipX * 0.72, -r * 0.6 + tipY * 0.7, tipX * 0.88, tipY - r * 0.1, tipX, tipY);
    cairo_curve_to(cr, tipX * 0.7, tipY * 0.3 + r * 0.45, r * 1.1, r * 1.0, 0, r);
    cairo_arc(cr, 0, 0, r, kPi / 2, 3 * kPi / 2);
    cairo_close_path(cr);
}

void drawFace(Pen& p, const Flame& f) {
    cairo_t* cr = p.cr();
    const double r = f.r;
    const double er = r * 0.3;
    const double ey = -r * 0.12;
    const double ex[] = {-r * 0.5, r * 0.08};
    for (double x : ex) {
        switch (f.eyes) {
            case Eyes::Open:
            case Eyes::Focused:
            case Eyes::Worried:
                p.eye(x, ey, er, f.lookX, f.lookY);
                break;
            case Eyes::Blink:
                cairo_new_path(cr);
                cairo_move_to(cr, x - er * 0.9, ey + er * 0.2);
                cairo_curve_to(cr, x - er * 0.3, ey + er * 0.7, x + er * 0.3, ey + er * 0.7, x + er * 0.9,
                               ey + er * 0.2);
                p.stroke(kOutline, 1.4);
                break;
            case Eyes::Happy:
                p.happyEye(x, ey, er * 1.1);
                break;
            case Eyes::Cross:
                p.crossEye(x, ey, er * 0.9);
                break;
        }
    }
    if (f.eyes == Eyes::Worried || f.eyes == Eyes::Focused) {
        // Brows: raised and slanted up in the middle when worried, low and keen when focused.
        const double up = f.eyes == Eyes::Worried ? 1.0 : -1.0;
        for (int i = 0; i < 2; ++i) {
            const double x = ex[i], inner = i == 0 ? 1 : -1;
            cairo_new_path(cr);
            cairo_move_to(cr, x - inner * er * 0.9, ey - er * 1.35 + up * er * 0.25);
            cairo_line_to(cr, x + inner * er * 0.7, ey - er * 1.35 - up * er * 0.35);
            p.stroke(kOutline, 1.3);
        }
    }
    const double mx = -r * 0.22, my = r * 0.42;
    switch (f.mouth) {
        case Mouth::Smile:
            p.smile(mx, my, r * 0.5, r * 0.3);
            break;
        case Mouth::Open:
            cairo_new_path(cr);
            cairo_move_to(cr, mx - r * 0.3, my - r * 0.05);
            cairo_curve_to(cr, mx - r * 0.25, my + r * 0.45, mx + r * 0.25, my + r * 0.45, mx + r * 0.3,
                           my - r * 0.05);
            cairo_close_path(cr);
            p.flat(kOutline.lighter(0.15), 1.0);
            p.ellipse(mx, my + r * 0.2, r * 0.14, r * 0.07);
            p.fill(kFlameTip);
            break;
        case Mouth::Oh:
            p.ellipse(mx, my + r * 0.05, r * 0.13, r * 0.17);
            p.flat(kOutline.lighter(0.15), 1.0);
            break;
        case Mouth::Wobble:
            cairo_new_path(cr);
            cairo_move_to(cr, mx - r * 0.28, my + r * 0.1);
            cairo_curve_to(cr, mx - r * 0.14, my - r * 0.05, mx - r * 0.05, my + r * 0.2, mx, my + r * 0.06);
            cairo_curve_to(cr, mx + r * 0.06, my - r * 0.05, mx + r * 0.16, my + r * 0.2, mx + r * 0.28,
                           my + r * 0.06);
            p.stroke(kOutline, 1.3);
            break;
        case Mouth::Flat:
            cairo_new_path(cr);
            cairo_move_to(cr, mx - r * 0.2, my + r * 0.1);
            cairo_line_to(cr, mx + r * 0.2, my + r * 0.1);
            p.stroke(kOutline, 1.3);
            break;
    }
}

void drawFlame(Pen& p, const Flame& f) {
    cairo_t* cr = p.cr();
    const Color rim = f.grey ? kAsh : kFlameRim;
    const Color body = f.grey ? kAsh.lighter(0.35) : kFlameBody;
    const Color core = f.grey ? kAsh.lighter(0.7) : kFlameCore;
    const Color tip = f.grey ? kAsh.darker(0.2) : kFlameTip;
    cairo_save(cr);
    cairo_translate(cr, f.cx, f.cy);
    cairo_scale(cr, f.sx, f.sy);
    flamePath(cr, f, 1.0);
    p.shape(rim);
    // The red tip, inside the outline.
    cairo_save(cr);
    flamePath(cr, f, 1.0);
    cairo_clip(cr);
    const double tipX = f.r * 0.2 + f.tail, tipY = -f.r * 0.25 + f.sway;
    p.circle(tipX, tipY, std::max(4.0, f.tail * 0.32));
    p.fill(tip);
    cairo_restore(cr);
    // Body and core: smaller copies of the outline, toward the head.
    cairo_save(cr);
    cairo_translate(cr, -f.r * 0.08, f.r * 0.1);
    flamePath(cr, f, 0.74);
    p.fill(body);
    cairo_translate(cr, -f.r * 0.05, f.r * 0.12);
    flamePath(cr, f, 0.46);
    p.fill(core);
    cairo_restore(cr);
    // The one highlight of the house light.
    p.ellipse(-f.r * 0.45, -f.r * 0.62, f.r * 0.28, f.r * 0.14);
    p.fill(kWhite.withAlpha(kHighlightAlpha));
    drawFace(p, f);
    cairo_restore(cr);
}

double cyc(int frame, int count, double phase = 0) {
    return std::sin(2 * kPi * (frame + phase) / std::max(1, count));
}

// A four-pointed sparkle.
void sparkle(Pen& p, double x, double y, double s, const Color& c, double alpha = 1.0) {
    if (s <= 0.3 || alpha <= 0.01) {
        return;
    }
    p.star(x, y, s, s * 0.38, 4);
    p.flat(c.withAlpha(alpha), std::min(1.2, s * 0.3));
}

// Idle: the tip sways in a closed loop, the eyes blink once.
void drawIdle(Pen& p, int frame, int count) {
    Flame f;
    f.cx = p.width() / 3;
    f.cy = p.height() / 2;
    f.tail = 24 + 2 * cyc(frame, count, 0.5);
    f.sway = -3 + 3.5 * cyc(frame, count);
    f.flick = 2 * cyc(frame, count, count / 2.0);
    f.sy = 1 + 0.03 * cyc(frame, count, count / 4.0);
    f.sx = 1 - 0.02 * cyc(frame, count, count / 4.0);
    f.eyes = frame == count - 3 ? Eyes::Blink : Eyes::Open;
    drawFlame(p, f);
}

// Sticking: squashed flat against the wheel, then stretched, then back to rest.
void drawStick(Pen& p, int frame, int count) {
    const double t = count > 1 ? static_cast<double>(frame) / (count - 1) : 1.0;
    // A damped spring: 1.3 x 0.72 at the touch, a stretch past rest, then rest.
    const double k = std::exp(-3.2 * t) * std::cos(t * kPi * 1.6);
    Flame f;
    f.cx = p.width() * 0.5;
    f.cy = p.height() * 0.65;
    f.sx = 1 + 0.3 * k;
    f.sy = 1 - 0.28 * k;
    f.tail = 15 - 4 * k;
    f.sway = -6 - 3 * k;
    f.eyes = frame == 0 ? Eyes::Blink : Eyes::Open;
    f.mouth = frame == 0 ? Mouth::Flat : Mouth::Smile;
    // Bottom-anchored: the squash keeps the foot on the wheel.
    f.cy += f.r * (1 - f.sy);
    drawFlame(p, f);
}

void speedLines(Pen& p, double x0, double cy, int frame, int count, double alpha) {
    cairo_t* cr = p.cr();
    for (int i = 0; i < 3; ++i) {
        const double y = cy - 7 + i * 7;
        const double shift = std::fmod(frame * 4.0 + i * 5.0, 12.0);
        const double x = x0 + shift, len = 10 - i * 2 + 2 * cyc(frame, count, i);
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len, y);
        p.stroke(kWhite.withAlpha(alpha), 2.2);
    }
}

Flame speedFlame(const Pen& p, int frame, int count) {
    Flame f;
    f.cx = p.width() * 0.25;
    f.cy = p.height() * 0.55;
    f.r = kBodyRadius * 0.95;
    f.sx = 1.06;
    f.sy = 0.94;
    f.tail = 34 + 3 * cyc(frame, count);
    f.sway = 1.5 * cyc(frame, count, 1.5);
    f.flick = 4 + 1.5 * cyc(frame, count);  // flattened by the wind
    f.lookX = -0.8;
    f.lookY = 0.0;
    f.eyes = Eyes::Focused;
    return f;
}

// Speed: stretched back into a streak with wind lines past the tail.
void drawSpeed(Pen& p, int frame, int count) {
    Flame f = speedFlame(p, frame, count);
    speedLines(p, f.cx + 22, f.cy, frame, count, 0.85);
    drawFlame(p, f);
}

// Coin pickup in flight: the streak with a delighted face and a fan of sparkles.
void drawCoinsSpeed(Pen& p, int frame, int count) {
    Flame f = speedFlame(p, frame, count);
    f.eyes = frame < count - 1 ? Eyes::Happy : Eyes::Focused;
    f.mouth = frame < count - 1 ? Mouth::Open : Mouth::Smile;
    speedLines(p, f.cx + 22, f.cy, frame, count, 0.85);
    drawFlame(p, f);
    const double t = static_cast<double>(frame) / std::max(1, count - 1);
    const double a = 1.0 - t * t;
    sparkle(p, f.cx + 4 + 8 * t, f.cy - 13 - 4 * t, 4.5 * (1 - 0.5 * t), kSpark, a);
    sparkle(p, f.cx + 18 + 10 * t, f.cy - 10 - 2 * t, 3.5 * (1 - 0.4 * t), kWhite, a);
    sparkle(p, f.cx - 8 - 2 * t, f.cy - 14 - 3 * t, 3.0 * (1 - 0.5 * t), kGold, a);
}

// Coin pickup at rest: the idle pose, beaming, with sparkles rising.
void drawCoinsIdle(Pen& p, int frame, int count) {
    const double t = static_cast<double>(frame) / std::max(1, count - 1);
    Flame f;
    f.cx = p.width() / 3;
    f.cy = p.height() / 2;
    const double hop = std::sin(t * kPi);
    f.sy = 1 + 0.08 * hop;
    f.sx = 1 - 0.05 * hop;
    f.tail = 24;
    f.sway = -3 - 2 * hop;
    f.eyes = frame < count - 1 ? Eyes::Happy : Eyes::Open;
    f.mouth = frame < count - 1 ? Mouth::Open : Mouth::Smile;
    drawFlame(p, f);
    const double a = 1.0 - t * t;
    sparkle(p, f.cx - 10, f.cy - 12 - 4 * t, 4 * (1 - 0.4 * t), kSpark, a);
    sparkle(p, f.cx + 12, f.cy - 14 - 3 * t, 3.5 * (1 - 0.4 * t), kWhite, a);
    sparkle(p, f.cx + 24, f.cy - 6 - 3 * t, 3 * (1 - 0.4 * t), kGold, a);
}

// Falling: brows up, the tail drooping and fluttering.
void drawFall(Pen& p, int frame, int count) {
    Flame f;
    f.cx = p.width() * 0.25;
    f.cy = p.height() * 0.55;
    f.tail = 26 + 2 * cyc(frame, count);
    f.sway = 6 + 3 * cyc(frame, count, 0.7);
    f.flick = 3 + 2 * cyc(frame, count, 2.0);
    f.eyes = Eyes::Worried;
    f.lookX = -0.3;
    f.lookY = -0.7;
    f.mouth = Mouth::Wobble;
    f.cx += 0.6 * cyc(frame * 2, count);  // a little tremble
    drawFlame(p, f);
    // Sweat drop.
    const double t = static_cast<double>(frame) / count;
    p.ellipse(f.cx + 3, f.cy - f.r - 1 + t * 3, 1.6, 2.2);
    p.flat(kSkyTop.withAlpha(1 - t * 0.6), 1.0);
}

// Death: the flame goes out into a small grey puff with cross eyes.
void drawDead(Pen& p, int frame, int count) {
    cairo_t* cr = p.cr();
    const double t = static_cast<double>(frame) / std::max(1, count - 1);
    const double cx = p.width() / 2, cy = p.height() / 2;
    // Puffs grow around the middle.
    const double puff = 6 + 4 * t;
    const double a = 1.0 - 0.35 * t;
    cairo_push_group(cr);
    const double ox[] = {-8, 0, 8, -4, 5};
    const double oy[] = {2, -5, 2, 6, 7};
    for (int i = 0; i < 5; ++i) {
        p.circle(cx + ox[i] * (1 + 0.4 * t), cy + oy[i] * (1 + 0.3 * t) - 2 * t, puff * (i == 1 ? 1.2 : 0.9));
    }
    p.shape(kAsh.lighter(0.2));
    // A little wisp curling up.
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 2, cy - puff - 4);
    cairo_curve_to(cr, cx + 7, cy - puff - 8 - 4 * t, cx - 4, cy - puff - 10 - 4 * t, cx + 1,
                   cy - puff - 15 - 5 * t);
    p.stroke(kAsh.darker(0.1), 2.0);
    p.crossEye(cx - 4.5, cy - 1, 2.8);
    p.crossEye(cx + 4.5, cy - 1, 2.8);
    p.ellipse(cx, cy + 6, 2.2, 1.6);
    p.fill(kOutline);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, a);
}

// The happy hero of the revive panel: upright, beaming, with sparkles.
void drawHappy(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double cx = p.width() * 0.5, cy = p.height() * 0.64;
    Flame f;
    f.r = 17;
    f.tail = 30;
    f.sway = -4;
    f.eyes = Eyes::Happy;
    f.mouth = Mouth::Open;
    // Draw the body rotated, then the face unrotated on top.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -kPi / 2);
    const Color rim = kFlameRim;
    flamePath(cr, f, 1.0);
    p.shape(rim);
    cairo_save(cr);
    flamePath(cr, f, 1.0);
    cairo_clip(cr);
    p.circle(f.r * 0.2 + f.tail, -f.r * 0.25 + f.sway, 9);
    p.fill(kFlameTip);
    cairo_restore(cr);
    flamePath(cr, f, 0.74);
    p.fill(kFlameBody);
    flamePath(cr, f, 0.46);
    p.fill(kFlameCore);
    cairo_restore(cr);
    p.ellipse(cx - 9, cy - 11, 5, 3);
    p.fill(kWhite.withAlpha(kHighlightAlpha));
    p.happyEye(cx - 6.5, cy - 2, 4.2);
    p.happyEye(cx + 6.5, cy - 2, 4.2);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 6, cy + 5);
    cairo_curve_to(cr, cx - 5, cy + 13, cx + 5, cy + 13, cx + 6, cy + 5);
    cairo_close_path(cr);
    p.flat(kOutline.lighter(0.15), 1.0);
    p.ellipse(cx, cy + 9.5, 2.6, 1.3);
    p.fill(kFlameTip);
    p.circle(cx - 11.5, cy + 4, 2.6);
    p.circle(cx + 11.5, cy + 4, 2.6);
    p.fill(kFlameTip.withAlpha(0.45));
    sparkle(p, cx - 20, cy - 26, 5, kSpark);
    sparkle(p, cx + 19, cy - 20, 4, kWhite);
    sparkle(p, cx + 22, cy + 10, 3, kGold);
}

const ArtRegistry::Registrar registrar({
    {"zindo_idle", drawIdle},
    {"zindo_stick", drawStick},
    {"zindo_speed", drawSpeed},
    {"zindo_coins_speed", drawCoinsSpeed},
    {"zindo_coins_idle", drawCoinsIdle},
    {"zindo_fall", drawFall},
    {"zindo_dead", drawDead},
    {"zindo_happy", drawHappy},
});

}  // namespace
}  // namespace zindo::tools
