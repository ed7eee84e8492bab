// Power wheels: the spring wheel (still, held, sprung), the eject wheel with its axis arrow and spring,
// the bumper and its centre, the bomb (still, burning fuse), its flame and its explosion.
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
constexpr double kRim = 80.0 - kWheelOutline;  // disc radius of a 160-point wheel

double phase(int frame, int count) {
    return static_cast<double>(frame) / std::max(1, count);
}

// A coil spring bent into a ring, seen from the side: a smooth wave between two radii (round, so it
// never reads as spikes), white with the plum outline.
void coilRing(Pen& p, double cx, double cy, double rIn, double rOut, int turns, double width) {
    cairo_t* cr = p.cr();
    const double mid = (rIn + rOut) / 2, amp = (rOut - rIn) / 2;
    cairo_new_path(cr);
    const int steps = turns * 16;
    for (int i = 0; i <= steps; ++i) {
        const double a = 2 * kPi * i / steps;
        const double r = mid + amp * std::sin(a * turns);
        if (i == 0) {
            cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        } else {
            cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        }
    }
    cairo_close_path(cr);
    p.strokeIcon(width, kWhite, 2.0);
}

// Double chevron pointing up: the power jump.
void chevrons(Pen& p, double cx, double cy, double s, const Color& c) {
    for (int i = 0; i < 2; ++i) {
        const double y = cy + s * 0.45 - i * s * 0.55;
        cairo_new_path(p.cr());
        cairo_move_to(p.cr(), cx - s * 0.5, y);
        cairo_line_to(p.cr(), cx, y - s * 0.45);
        cairo_line_to(p.cr(), cx + s * 0.5, y);
        p.strokeIcon(s * 0.22, c, 2.5);
    }
}

// The spring wheel: `squeeze` 0..1 presses the coil toward the hub, `stretch` pushes it out past the rim.
void jumpWheel(Pen& p, double squeeze, double stretch, double glow) {
    const double cx = p.width() / 2, cy = p.height() / 2;
    const double hub = 58 - 6 * squeeze;
    const double coilOut = kRim - 4 - 8 * squeeze + stretch;
    p.circle(cx, cy, coilOut + 2);
    p.fill(kPowerDark.withAlpha(0.35));
    coilRing(p, cx, cy, hub - 2, coilOut, 12, 5);
    p.circle(cx, cy, hub);
    p.shape(kPower, kWheelOutline);
    if (glow > 0) {
        p.circle(cx, cy, hub * 0.8);
        p.fill(kWhite.withAlpha(0.3 * glow));
    }
    chevrons(p, cx, cy, 40, kWhite);
}

void drawWheelJump(Pen& p, int, int) {
    jumpWheel(p, 0, 0, 0);
}

// Held: the coil presses in and out, the hub glows.
void drawWheelJumpStick(Pen& p, int frame, int count) {
    const double s = 0.5 - 0.5 * std::cos(2 * kPi * phase(frame, count));
    jumpWheel(p, 0.3 + 0.5 * s, 0, s);
}

// Sprung: the coil shoots out past the rim and settles back.
void drawWheelJumpSpring(Pen& p, int frame, int count) {
    const double t = static_cast<double>(frame) / std::max(1, count - 1);
    const double out = 22 * std::exp(-3.5 * t) * std::cos(t * kPi * 2.2);
    jumpWheel(p, out < 0 ? std::min(1.0, -out / 10) : 0, std::max(0.0, out), 1 - t);
}

// The eject wheel: a dark blue launcher disc with a ring of rivets and a round hub.
void ejectWheel(Pen& p, double radius, double flash) {
    const double cx = p.width() / 2, cy = p.height() / 2;
    p.circle(cx, cy, radius);
    p.shape(kPowerDark, kWheelOutline);
    p.circle(cx, cy, radius * 0.74);
    p.flat(kPower, 2.0);
    for (int k = 0; k < 12; ++k) {
        const double a = k * kPi / 6;
        p.circle(cx + std::cos(a) * radius * 0.87, cy + std::sin(a) * radius * 0.87, 3.6);
        p.flat(flash > 0.5 && k % 2 == 0 ? kSpark : kWhite, 1.5);
    }
    // Four pads around the hub.
    for (int k = 0; k < 4; ++k) {
        const double a = k * kPi / 2 + kPi / 4;
        cairo_save(p.cr());
        cairo_translate(p.cr(), cx + std::cos(a) * radius * 0.45, cy + std::sin(a) * radius * 0.45);
        cairo_rotate(p.cr(), a);
        p.roundedRect(-7, -11, 14, 22, 6);
        p.flat(kPowerDark.lighter(0.15), 2.0);
        cairo_restore(p.cr());
    }
    p.circle(cx, cy, radius * 0.26);
    p.shape(kWhite.mix(kPower, 0.15), kWheelOutline);
    if (flash > 0) {
        p.circle(cx, cy, radius);
        p.fill(kWhite.withAlpha(0.35 * flash));
    }
}

void drawWheelEject(Pen& p, int, int) {
    ejectWheel(p, kRim, 0);
}

// The spring: the launcher swells past its rim and snaps back. Each frame is as wide as the spring is
// at that moment (the game reads the width as the radius), so the disc fills its frame.
void drawWheelEjectSpring(Pen& p, int, int) {
    const double radius = p.width() / 2 - kWheelOutline;
    const double k = std::clamp((radius - kRim) / 20.0, 0.0, 1.0);
    ejectWheel(p, radius, k);
    const double cx = p.width() / 2, cy = p.height() / 2;
    cairo_new_path(p.cr());
    cairo_arc(p.cr(), cx, cy, radius * 0.74, 0, 2 * kPi);
    p.stroke(kWhite.withAlpha(0.8 * k), 4.0);
}

// The axis arrow: from the wheel's centre toward the rim, pointing right.
void drawEjectArrow(Pen& p, int, int) {
    const double cy = p.height() / 2, x0 = p.width() / 2 + 16, x1 = p.width() - 3;
    const double hw = cy - 4;
    const double xy[] = {x0, cy - 6,  x1 - 22, cy - 6,  x1 - 24, cy - hw, x1,
                         cy, x1 - 24, cy + hw, x1 - 22, cy + 6,  x0,      cy + 6};
    p.roundedPolygon(xy, 7, 3.0);
    p.shape(kSpark);
}

void drawBumperWheel(Pen& p, int, int) {
    const double cx = p.width() / 2, cy = p.height() / 2;
    p.circle(cx, cy, kRim);
    p.shape(kBumperDark, kWheelOutline);
    p.circle(cx, cy, kRim * 0.78);
    p.shape(kBumper, kWheelOutline);
    // Rubber lights around the rim.
    for (int k = 0; k < 12; ++k) {
        const double a = k * kPi / 6;
        p.circle(cx + std::cos(a) * kRim * 0.89, cy + std::sin(a) * kRim * 0.89, 4);
        p.flat(k % 2 == 0 ? kWhite : kSpark, 1.5);
    }
    // Rings toward the centre.
    cairo_new_path(p.cr());
    cairo_arc(p.cr(), cx, cy, kRim * 0.58, 0, 2 * kPi);
    p.stroke(kBumperDark.withAlpha(0.5), 4);
}

void drawBumperMiddle(Pen& p, int, int) {
    const double c = p.width() / 2;
    p.circle(c, c, c - 3);
    p.shape(kCream, kWheelOutline);
    p.star(c, c + 1, c * 0.66, c * 0.32, 5);
    p.shape(kBumper, 2.5);
}

// --- the bomb -------------------------------------------------------------------------------------

// The round bomb in the middle of the wheel; `fear` 0..1 opens its eyes wider and makes it sweat.
void bombFace(Pen& p, double cx, double cy, double fear, bool asleep) {
    cairo_t* cr = p.cr();
    // Fuse cap.
    p.roundedRect(cx + 10, cy - 32, 16, 12, 3);
    p.flat(kOutline.lighter(0.25), 2.0);
    p.circle(cx, cy, 28);
    p.shape(kOutline.lighter(0.2), kWheelOutline);
    if (asleep) {
        for (int i : {-1, 1}) {
            cairo_new_path(cr);
            cairo_arc_negative(cr, cx + i * 10, cy - 2, 5, kPi, 0);
            p.stroke(kWhite, 2.5);
        }
    } else {
        const double er = 6.5 + 1.5 * fear;
        p.eye(cx - 10, cy - 3, er, 0, -0.2 * fear);
        p.eye(cx + 10, cy - 3, er, 0, -0.2 * fear);
    }
    if (asleep) {
        p.smile(cx, cy + 12, 10, 4);
    } else {
        p.ellipse(cx, cy + 14, 4 + 2 * fear, 3 + 2 * fear);
        p.flat(kOutline, 1.5);
    }
    p.circle(cx - 14, cy - 15, 4.5);
    p.fill(kWhite.withAlpha(0.35));
    if (fear > 0.3) {
        p.circle(cx + 21, cy - 12, 3.2);
        p.flat(kSkyTop, 1.5);
    }
}

// Hazard ring around the rim; `fuse` 0..1 is the share of the fuse left, starting at the top and
// burning counter-clockwise toward it.
void bombWheel(Pen& p, double fuse, double flash, double fear, bool asleep) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2, cy = p.height() / 2;
    p.circle(cx, cy, kRim);
    p.shape(flash > 0 ? kDanger.lighter(0.3 * flash) : kDanger, kWheelOutline);
    p.circle(cx, cy, kRim * 0.62);
    p.flat(kDangerDark, 2.5);
    const double fr = kRim * 0.8;
    const double start = -kPi / 2, end = start + 2 * kPi * fuse;
    if (fuse > 0.005) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, fr, start, end);
        p.strokeIcon(5, kCream, 2.0);
        // Rope twists.
        const int marks = std::max(1, static_cast<int>(24 * fuse));
        for (int i = 0; i < marks; ++i) {
            const double a = start + (i + 0.5) * (end - start) / marks;
            cairo_new_path(cr);
            cairo_move_to(cr, cx + std::cos(a) * (fr - 2.5), cy + std::sin(a) * (fr - 2.5));
            cairo_line_to(cr, cx + std::cos(a + 0.05) * (fr + 2.5), cy + std::sin(a + 0.05) * (fr + 2.5));
            p.stroke(kWoodRing, 1.2);
        }
    }
    if (!asleep) {
        // The spark at the burning end.
        const double sx = cx + std::cos(end) * fr, sy = cy + std::sin(end) * fr;
        p.circle(sx, sy, 9);
        p.fill(kFlameRim.withAlpha(0.5));
        p.star(sx, sy, 9, 4, 8, end);
        p.flat(kSpark, 1.5);
        p.circle(sx, sy, 3);
        p.fill(kWhite);
    }
    bombFace(p, cx, cy + 4, fear, asleep);
}

void drawWheelTNT(Pen& p, int, int) {
    bombWheel(p, 1.0, 0, 0, true);
}

// The fuse burns down around the rim; the wheel blinks faster as the end nears.
void drawWheelTNTBurn(Pen& p, int frame, int count) {
    const double t = static_cast<double>(frame) / std::max(1, count - 1);
    const double left = 1.0 - static_cast<double>(frame + 1) / count;
    const bool blink = (t > 0.5 && frame % 2 == 1) || (t > 0.8);
    bombWheel(p, left, blink ? 0.8 : 0.0, t, false);
}

// One flame tongue: a drop whose round base sits at (x, base) and whose tip reaches `height` above it.
void tongue(Pen& p, double x, double base, double w, double height, double lean, const Color& c,
            double outline) {
    cairo_t* cr = p.cr();
    const double r = w / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, x + lean, base - height);
    cairo_curve_to(cr, x + r * 0.9 + lean * 0.3, base - height * 0.55, x + r * 1.1, base - r * 0.6, x + r,
                   base);
    cairo_arc(cr, x, base, r, 0, kPi);
    cairo_curve_to(cr, x - r * 1.1, base - r * 0.6, x - r * 0.9 + lean * 0.3, base - height * 0.55, x + lean,
                   base - height);
    cairo_close_path(cr);
    if (outline > 0) {
        p.flat(c, outline);
    } else {
        p.fill(c);
    }
}

// Flames rising from the middle of the wheel (the pivot, at 0.69 of the height) up past its top.
void drawFireTNT(Pen& p, int frame, int count) {
    const double w = p.width(), h = p.height();
    const double cx = w / 2, base = h * 0.69;
    const double a = 2 * kPi * phase(frame, count);
    struct T {
        double dx, width, height, ph;
    };
    const T ts[] = {
        {-42, 46, 86, 0.0}, {40, 46, 92, 2.1}, {-18, 56, 120, 4.2}, {16, 58, 128, 1.1}, {0, 64, 104, 3.0}};
    const Color layers[] = {kFlameTip, kFlameRim, kFlameBody, kFlameCore};
    const double shrink[] = {1.0, 0.78, 0.56, 0.32};
    for (int l = 0; l < 4; ++l) {
        cairo_push_group(p.cr());
        for (const auto& t : ts) {
            const double hh = (t.height + 10 * std::sin(a + t.ph)) * shrink[l];
            const double lean = 8 * std::sin(a * 1 + t.ph + 1);
            tongue(p, cx + t.dx * (l == 0 ? 1.0 : 0.9), base, t.width * shrink[l] * 1.02, hh + t.width * 0.1,
                   lean, layers[l], l == 0 ? kOutlineWidth : 0);
        }
        cairo_pop_group_to_source(p.cr());
        cairo_paint(p.cr());
    }
    // Embers.
    for (int i = 0; i < 4; ++i) {
        const double k = std::fmod(phase(frame, count) + i * 0.25, 1.0);
        const double x = cx + (i - 1.5) * 22 + 6 * std::sin(a + i);
        const double y = base - 60 - k * 45;
        p.circle(x, y, 3.5 * (1 - k) + 0.5);
        p.fill(kSpark.withAlpha(1 - k));
    }
}

// A cartoon blast: a flash, a star of fire, a ring of round puffs, then smoke drifting away.
void drawWheelTNTExplose(Pen& p, int frame, int count) {
    cairo_t* cr = p.cr();
    const double c = p.width() / 2;
    const double t = static_cast<double>(frame) / std::max(1, count - 1);
    const double reach = c - 8;
    // Flash and fire star in the first frames.
    if (t < 0.45) {
        const double k = t / 0.45;
        p.star(c, c, reach * (0.45 + 0.5 * k), reach * (0.25 + 0.3 * k), 10, k * 0.5);
        p.shape(kFlameRim, kWheelOutline);
        p.star(c, c, reach * (0.33 + 0.4 * k), reach * (0.18 + 0.24 * k), 10, k * 0.5 + 0.3);
        p.fill(kFlameBody);
        p.circle(c, c, reach * (0.22 + 0.2 * k));
        p.fill(kFlameCore);
        if (frame == 0) {
            p.circle(c, c, reach * 0.3);
            p.fill(kWhite.withAlpha(0.85));
        }
    }
    // A ring of round puffs flying out, warm turning to a pale grey, swelling as they fade.
    if (t > 0.1) {
        const double k = (t - 0.1) / 0.9;
        const int n = 9;
        const Color col = kFlameRim.mix(kStone.lighter(0.45), std::min(1.0, k * 1.5));
        cairo_push_group(cr);
        for (int i = 0; i < n; ++i) {
            const double a = 2 * kPi * i / n + 0.3;
            const double d = reach * (0.3 + 0.42 * (1 - (1 - k) * (1 - k)));
            const double r = reach * (0.2 + 0.12 * k) * (i % 2 == 0 ? 1.0 : 0.85);
            p.circle(c + std::cos(a) * d, c + std::sin(a) * d, r);
        }
        if (k < 0.5) {
            p.circle(c, c, reach * (0.35 - 0.2 * k));
        }
        p.shape(col, kWheelOutline);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, std::max(0.0, 1 - k * k * 0.9));
    }
    // Sparkles.
    for (int i = 0; i < 6; ++i) {
        const double a = 2 * kPi * i / 6 + 0.8;
        const double d = reach * (0.5 + 0.45 * t);
        const double s = 9 * (1 - t);
        if (s > 0.5) {
            p.star(c + std::cos(a) * d, c + std::sin(a) * d, s, s * 0.4, 4, a);
            p.flat(kSpark, 1.5);
        }
    }
    cairo_new_path(cr);
}

const ArtRegistry::Registrar registrar({
    {"wheelJump", drawWheelJump},
    {"wheelJumpStick", drawWheelJumpStick},
    {"wheelJumpSpring", drawWheelJumpSpring},
    {"wheelEject", drawWheelEject},
    {"ejectArrow", drawEjectArrow},
    {"wheelEjectSpring", drawWheelEjectSpring},
    {"bumperWheel", drawBumperWheel},
    {"bumperWheel_middle", drawBumperMiddle},
    {"wheelTNT", drawWheelTNT},
    {"wheelTNTBurn", drawWheelTNTBurn},
    {"fireTNT", drawFireTNT},
    {"wheelTNTExplose", drawWheelTNTExplose},
});

}  // namespace
}  // namespace zindo::tools
